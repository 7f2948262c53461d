// Screenshots of tile maps drawn under a world by the engine on the headless host: a 12 x 12
// isometric map turned by Phi 0 and by Phi 30, and a 12 x 12 straight map with borders, each with
// a few figures standing on tiles. The tile pictures are drawn here and written as BMP files to
// a scratch folder; the PNGs go to the folder given as the argument (default /tmp/mapshots).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Vorn2dEngine.h"
#include "map/Vorn2dMap.h"
#include "platform/host/HeadlessHost.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/StripFiles.h"

namespace {

TColor Darker(TColor c) {
  return RGB(static_cast<BYTE>(GetRValue(c) / 2), static_cast<BYTE>(GetGValue(c) / 2),
             static_cast<BYTE>(GetBValue(c) / 2));
}

// An isometric tile of height h with A = 1.25 h, B = 0.75 h: the parallelogram whose top edge
// runs from B to A + B and whose bottom edge from 0 to A, filled, with a darker outline, on the
// black key colour.
void WriteIsoTile(const std::string& name, int h, TColor fill) {
  const double a = 1.25 * h, b = 0.75 * h;
  const int width = static_cast<int>(std::lround(a + b));
  test_support::WriteStrip(name, width, h, pf24bit, [=](int x, int y) -> TColor {
    const double left = b * (1.0 - (y + 0.5) / h);
    const double px = x + 0.5;
    if (px < left || px >= left + a) return RGB(0, 0, 0);
    const bool edge = y == 0 || y == h - 1 || px < left + 1.5 || px >= left + a - 1.5;
    return edge ? Darker(fill) : fill;
  });
}

void WriteSquareTile(const std::string& name, int size, TColor fill) {
  test_support::WriteStrip(name, size, size, pf24bit, [=](int x, int y) -> TColor {
    if (x == 0 && y == 0) return RGB(0, 0, 0);
    const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
    return edge ? Darker(fill) : fill;
  });
}

// A small figure: a head over a body, on the black key colour.
void WriteFigure(const std::string& name, TColor body) {
  test_support::WriteStrip(name, 12, 18, pf24bit, [=](int x, int y) -> TColor {
    const int dx = 2 * x - 11;
    if (y < 6) {
      const int dy = 2 * y - 5;
      return dx * dx + dy * dy <= 26 ? RGB(240, 200, 160) : RGB(0, 0, 0);
    }
    return std::abs(dx) <= 2 + (y - 6) / 2 ? body : RGB(0, 0, 0);
  });
}

struct Shot {
  const char* file;
  bool isometric;
  int32_t phi;
  TVornTileBorderStyle style;
};

class Shooter {
 public:
  // The tile pictures stay in the scratch folder.
  explicit Shooter(std::string outFolder)
      : out_(std::move(outFolder)), engine_("korvane-map-shots", test_support::WorkFolder::Kept) {
    std::filesystem::create_directories(out_);
    Vorn2dMapInitialization();
    engine_.Start({.caption = "Map shots", .backColour = RGB(16, 16, 40), .showFPS = false});
    WriteIsoTile("grass.bmp", 20, RGB(70, 160, 60));
    WriteIsoTile("water.bmp", 20, RGB(50, 100, 200));
    WriteIsoTile("sand.bmp", 20, RGB(210, 190, 110));
    WriteSquareTile("stone.bmp", 32, RGB(150, 150, 150));
    WriteSquareTile("moss.bmp", 32, RGB(90, 140, 90));
    WriteSquareTile("brick.bmp", 32, RGB(170, 80, 60));
    WriteFigure("red.bmp", RGB(220, 40, 40));
    WriteFigure("blue.bmp", RGB(40, 80, 240));
    WriteFigure("gold.bmp", RGB(250, 210, 0));
  }

  void Take(const Shot& shot) {
    TVorn2dEngine& engine = engine_.Engine();
    TileRecs.clear();
    if (shot.isometric) {
      RegisterTileType("grass.bmp", 0, 0);
      RegisterTileType("water.bmp", 1, 0);
      RegisterTileType("sand.bmp", 2, 0);
    } else {
      RegisterTileType("stone.bmp", 0, 0);
      RegisterTileType("moss.bmp", 1, 0);
      RegisterTileType("brick.bmp", 2, 0);
    }
    TVornGameWorld world(GetTickCount(), &engine, -2000, -2000, 2000, 2000);
    world.AddSprite("red.bmp", 1, false, 10);
    world.AddSprite("blue.bmp", 1, false, 10);
    world.AddSprite("gold.bmp", 1, false, 10);
    TVornRectMap map(nullptr);
    map.SizeX = map.SizeY = 12;
    map.IsIsometric = shot.isometric;
    map.Phi = shot.phi;
    map.Theta = shot.isometric ? 1.25f : 1.0f;
    map.TileBorderStyle = shot.style;
    map.TileBorderColor = RGB(40, 40, 48);
    engine.SetMap(&map);
    engine.SetWorld(&world);
    // A pond and a sand path across the grass (or moss and bricks among the stones).
    for (int32_t col = 1; col <= 12; ++col) {
      for (int32_t row = 1; row <= 12; ++row) {
        const int dc = col - 8, dr = row - 4;
        int type = 0;
        if (dc * dc + dr * dr <= 5) type = 1;
        if (row == 9 || col == 3) type = 2;
        if (type != 0)
          map.SetTile(col, row, TVornTile::CreateFrom(*map.FTileTypes[type], col, row));
      }
    }
    // Figures on tiles: X is the column, Y the row.
    const int32_t figures[][3] = {{2, 2, 0},  {5, 5, 1},  {6, 9, 2}, {10, 10, 0},
                                  {3, 11, 1}, {11, 3, 2}, {1, 1, 1}};
    for (const auto& [col, row, sprite] : figures) {
      world.AddObj(true, 1, col, row, 0, sprite, 1, -1, 0);
      (void)map.GetTile(col, row)->AddObject(world.Objects.back().get());
    }
    // The camera centres the anchors' box in the view.
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (int32_t col = 1; col <= 13; ++col) {
      for (int32_t row = 1; row <= 13; ++row) {
        minX = std::min(minX, map.GetTileX(col, row));
        maxX = std::max(maxX, map.GetTileX(col, row));
        minY = std::min(minY, map.GetTileY(col, row));
        maxY = std::max(maxY, map.GetTileY(col, row));
      }
    }
    world.CameraX = (minX + maxX) / 2 - 400;
    world.CameraY = (minY + maxY) / 2 - 300;
    for (int i = 0; i < 2; ++i) engine_.Scene().Frame(engine_.Host());
    const std::string path = out_ + "/" + shot.file;
    const bool saved = engine_.Host().SaveScreenshot(engine_.Host().WindowIds().front(), path);
    std::printf("%s %s: %dx%d map, span %d, step %d, camera (%d, %d)\n", saved ? "wrote" : "FAILED",
                path.c_str(), map.SizeX, map.SizeY, map.FTileSpan, map.FTileStep, world.CameraX,
                world.CameraY);
    const TVornTile* middle = map.TileAt(400, 300);
    if (middle != nullptr) {
      std::printf("  tile under the view's centre: (%d, %d)\n", middle->FCol, middle->FRow);
    }
    engine.SetMap(nullptr);
    engine.SetWorld(nullptr);
    ok_ = ok_ && saved;
  }
  bool ok() const { return ok_; }

 private:
  std::string out_;
  test_support::HeadlessEngine engine_;
  bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  try {
    Shooter shooter(argc > 1 ? argv[1] : "/tmp/mapshots");
    shooter.Take({"iso_phi0.png", true, 0, tileStraight});
    shooter.Take({"iso_phi30.png", true, 30, tileStraight});
    shooter.Take({"straight_border.png", false, 0, tileBorder});
    return shooter.ok() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "map_shots: %s\n", e.what());
    return 1;
  }
}
