// One world frame on a started headless engine against the empty engine frame in the same run:
// 1701 background objects over the 15000 x 3000 field (about 18 in view), 10 moving objects, one
// of them followed by the camera, and 640 wandering particles.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/EngineClasses.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"
#include "platform/host/HeadlessHost.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/StripFiles.h"

namespace {

// A sprite picture: a filled ellipse on the black key colour.
void WriteSprite(const std::string& name, int width, int height, TColor colour) {
  test_support::WriteStrip(name, width, height, pf24bit, [=](int x, int y) {
    const int dx = 2 * x - width + 1, dy = 2 * y - height + 1;
    const bool inside = dx * dx + dy * dy < width * height;
    return inside && !(x == 0 && y == 0) ? colour : clBlack;
  });
}

// The headless host, the application and a started engine, made once for all benchmarks; the
// pictures stay in the folder.
struct Scene : test_support::HeadlessEngine {
  Scene() : HeadlessEngine("korvane-world-bench", test_support::WorkFolder::Kept) {
    RandSeed(1);
    Start({.caption = "", .panelVisible = true, .showFPS = false});
    WriteSprite("star.bmp", 5, 5, clWhite);
    WriteSprite("ship.bmp", 150, 110, clAqua);
    WriteSprite("spark.bmp", 4, 4, clYellow);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void Advance(TVorn2dEngine& engine) {
  static_cast<host::HeadlessHost&>(host::CurrentHost()).AdvanceTicks(1);
  engine.FLastTick = GetTickCount();
}

void BM_EmptyEngineFrame(benchmark::State& state) {
  TVorn2dEngine& engine = TheScene().Engine();
  engine.SetWorld(nullptr);
  for (auto _ : state) {
    Advance(engine);
    if (engine.DrawFrame() != S_OK) state.SkipWithError("frame failed");
  }
}
BENCHMARK(BM_EmptyEngineFrame);

void BM_WorldFrame(benchmark::State& state) {
  TVorn2dEngine& engine = TheScene().Engine();
  TVornGameWorld world(GetTickCount(), &engine, 0, 0, 15000, 3000);
  world.AddSprite("star.bmp", 1, false, 10);
  world.AddSprite("ship.bmp", 1, true, 5);
  world.AddSprite("spark.bmp", 1, false, 10);
  for (int i = 0; i < 1701; ++i) world.AddObj(false, 5, Random(15000), Random(3000), 0, 0, 1, -1, 0);
  for (int i = 0; i < 10; ++i) {
    world.AddObj(true, 1, 1000 + 60 * i, 1200 + 20 * i, 30, 1, 50, -1, 0);
    world.SetHeading(i, 90, false);
    world.MoveForward(i, 12000);
  }
  world.Objects[0]->FollowCamera = true;
  for (int burst = 0; burst < 4; ++burst) {
    EmitParticles(&world, 160, WanderParticle, burst % 2 == 0 ? 0 : 1, 90, 50, 20,
                  world.Sprites[2].get(), 1300 + 100 * burst, 1400, 40, 0, 0, 50);
  }
  engine.SetWorld(&world);
  int drawnBackground = 0;
  for (auto _ : state) {
    Advance(engine);
    if (engine.DrawFrame() != S_OK) state.SkipWithError("frame failed");
  }
  for (const auto& o : world.BackObjects) {
    drawnBackground += o->X >= world.CameraX - 5 && o->X < world.CameraX + 800 &&
                       o->Y >= world.CameraY - 5 && o->Y < world.CameraY + 600;
  }
  state.counters["objects"] = static_cast<double>(world.ObjectCount() + world.BackCount());
  state.counters["background_in_view"] = drawnBackground;
  engine.SetWorld(nullptr);
}
BENCHMARK(BM_WorldFrame);

}  // namespace

BENCHMARK_MAIN();
