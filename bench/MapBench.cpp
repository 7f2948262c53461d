// Tile maps on a started headless engine: drawing a 64 x 64 map (straight and isometric) as one
// frame's map step, and finding the tile under view points on a 64 x 64 and a 256 x 256 map.
// Each TileAt benchmark makes one call per iteration, so its time is the cost of one call.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"
#include "map/Vorn2dMap.h"
#include "platform/host/HeadlessHost.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/StripFiles.h"

namespace {

// A tile picture: a filled diamond on the black key colour.
void WriteTile(const std::string& name, int width, int height, TColor colour) {
  test_support::WriteStrip(name, width, height, pf24bit, [=](int x, int y) {
    const int dx = std::abs(2 * x - width + 1) * height, dy = std::abs(2 * y - height + 1) * width;
    const bool inside = dx + dy < width * height;
    return inside && !(x == 0 && y == 0) ? colour : clBlack;
  });
}

// The headless host, the application and a started engine, made once for all benchmarks; the
// pictures stay in the folder.
struct Scene : test_support::HeadlessEngine {
  Scene() : HeadlessEngine("korvane-map-bench", test_support::WorkFolder::Kept) {
    Vorn2dMapInitialization();
    Start({.caption = "", .panelVisible = true, .showFPS = false});
    WriteTile("square.bmp", 32, 32, clGreen);
    WriteTile("diamond.bmp", 40, 20, RGB(128, 128, 0));
    RegisterTileType("square.bmp", 0, 0);
    RegisterTileType("diamond.bmp", 1, 0);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// A built map in a world whose camera looks at the middle of it. Only the first tile type
// (straight) or only the second (isometric) is used.
struct MapInWorld {
  MapInWorld(int32_t size, bool isometric) : world(0, &TheScene().Engine(), 0, 0, 1, 1) {
    TVorn2dEngine& engine = TheScene().Engine();
    if (isometric) {
      TileRecs[0].FileName = "diamond.bmp";
    } else {
      TileRecs[0].FileName = "square.bmp";
    }
    TileTypeCount = 1;
    map.SizeX = map.SizeY = size;
    map.IsIsometric = isometric;
    map.Theta = isometric ? 1.25f : 1.0f;
    engine.SetMap(&map);
    engine.SetWorld(&world);
    const int32_t midX =
        (map.GetTileX(size / 2, size / 2) + map.GetTileX(size / 2 + 1, size / 2)) / 2;
    const int32_t midY =
        (map.GetTileY(size / 2, size / 2) + map.GetTileY(size / 2, size / 2 + 1)) / 2;
    world.CameraX = midX - 400;
    world.CameraY = midY - 300;
  }
  ~MapInWorld() {
    TVorn2dEngine& engine = TheScene().Engine();
    engine.SetMap(nullptr);
    engine.SetWorld(nullptr);
  }
  TVornGameWorld world;
  TVornRectMap map{nullptr};
};

void BM_MapDraw64(benchmark::State& state) {
  const bool isometric = state.range(0) != 0;
  MapInWorld scene(64, isometric);
  TDisplay& display = *TheScene().Engine().FDisplay;
  for (auto _ : state) {
    (void)display.Clear(0);
    scene.map.Draw(-scene.world.CameraX, -scene.world.CameraY);
  }
  state.SetLabel(isometric ? "isometric 40x20 tiles" : "straight 32x32 tiles");
  state.counters["tiles_drawn"] = 64.0 * 63.0;
}
BENCHMARK(BM_MapDraw64)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Points on a 20-pixel grid over the whole 800 x 600 view, one per iteration.
void TileAtAcrossView(benchmark::State& state, int32_t size) {
  const bool isometric = state.range(0) != 0;
  MapInWorld scene(size, isometric);
  int x = 0, y = 0;
  int64_t found = 0;
  for (auto _ : state) {
    const TVornTile* tile = scene.map.TileAt(x, y);
    benchmark::DoNotOptimize(tile);
    found += tile != nullptr;
    x += 20;
    if (x >= 800) {
      x = 0;
      y = y + 20 >= 600 ? 0 : y + 20;
    }
  }
  state.SetLabel(isometric ? "isometric" : "straight");
  state.counters["hit_share"] =
      static_cast<double>(found) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_TileAtAcrossView64(benchmark::State& state) {
  TileAtAcrossView(state, 64);
}
BENCHMARK(BM_TileAtAcrossView64)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TileAtAcrossView256(benchmark::State& state) {
  TileAtAcrossView(state, 256);
}
BENCHMARK(BM_TileAtAcrossView256)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A point off the map: nothing is found, however the search goes.
void BM_TileAtMiss256(benchmark::State& state) {
  MapInWorld scene(256, state.range(0) != 0);
  scene.world.CameraX = scene.world.CameraY = -100000;
  for (auto _ : state) benchmark::DoNotOptimize(scene.map.TileAt(400, 300));
}
BENCHMARK(BM_TileAtMiss256)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
