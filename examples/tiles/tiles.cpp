// tiles: a 16 x 16 isometric map of grass, sand and water; a unit walks tile by tile to the
// tile clicked, leaving a puff of dust at each step; the tile under the mouse is outlined; an
// edit box holds the unit's name and a line tells its tile; S saves the game, L loads it.
// Every picture is drawn in code. Takes --frames N, --record/--replay FILE, --shot FILE (the
// last frame as a PNG) and --save FILE (where S and L keep the game; tiles.sav by default).
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "../Pictures.h"
#include "engine/Particles.h"
#include "engine/Vorn2dApp.h"
#include "map/Vorn2dMap.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
// A map of SizeY rows shows SizeY - 1 of them: 17 rows give 16 shown ones.
constexpr int kColumns = 16, kRows = 17;
// The tile pictures: parallelograms H high with their top edge A wide, slanted by B; the map's
// Theta is A / H.
constexpr int kH = 16, kA = 20, kB = 12;
enum TileType { kGrass, kSand, kWater };
constexpr int kUnitKind = 1;

std::string Argument(int argc, char** argv, const std::string& Name, const std::string& Default) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (argv[i] == Name) return argv[i + 1];
  }
  return Default;
}

// A parallelogram tile: its top edge from x = B to A + B, its bottom edge from 0 to A.
void WriteTile(const std::string& Name, TColor Colour, TColor Edge) {
  examples::WritePicture(Name, kA + kB, kH, [=](int x, int y) {
    const double left = kB * (1.0 - (y + 0.5) / kH);
    if (x + 0.5 < left || x + 0.5 > left + kA) return clBlack;
    return x + 0.5 < left + 1.5 || y == 0 ? Edge : Colour;
  });
}

void DrawPictures() {
  WriteTile("grass.bmp", 0x30A030, 0x208020);
  WriteTile("sand.bmp", 0x70C8E0, 0x50A8C0);
  WriteTile("water.bmp", 0xC06020, 0xA04010);
  examples::WritePicture("unit.bmp", 24, 24, [](int x, int y) {  // two frames: a bobbing figure
    const int bob = x / 12, cx = x % 12;
    const double dx = cx + 0.5 - 6.0, head = (y + bob + 0.5 - 5.0);
    if (dx * dx + head * head <= 9.0) return TColor{0x80C0F0};
    return std::abs(dx) <= 3.0 && y >= 8 + bob && y < 23 ? TColor{clRed} : TColor{clBlack};
  });
  examples::WriteDisc("dust.bmp", 8, 0xA0C0D0);
}

class TTilesWorld : public TVornGameWorld {
 public:
  TTilesWorld(TVorn2dEngine* AEngine, TVorn2dApp& AApp, TVornRectMap& AMap, TVornEdit& AName,
              std::string ASave)
      : TVornGameWorld(GetTickCount(), AEngine, -200, -100, 800, 600),
        App(AApp), Map(AMap), Name(AName), SaveFile(std::move(ASave)) {
    AddSprite("unit.bmp", 2, false, 10);
    AddSprite("dust.bmp", 1, false, 10);
    // The map spans x from -15 B to 15 A + A + B and y from 0 to 16 H: in the middle of the view.
    CameraX = (15 * kA + kA + kB - 15 * kB) / 2 - kWidth / 2;
    CameraY = 16 * kH / 2 - kHeight / 2;
  }

  // Called once the engine has the world and has built the map: the terrain and the unit.
  void Populate() {
    for (int col = 1; col <= kColumns; ++col) {
      for (int row = 1; row <= kRows; ++row) {
        const int lake = (col - 11) * (col - 11) + (row - 5) * (row - 5);
        if (lake < 9) Map.SetTileType(col, row, kWater);
        else if (lake < 16 || (col + 2 * row) % 11 == 0) Map.SetTileType(col, row, kSand);
      }
    }
    AddObj({.Kind = kUnitKind, .X = 3, .Y = 12, .Sprite = 0});  // X, Y are column and row
    Stand(*Objects.back());
  }

  bool UpdateFrame(uint32_t Now) override {
    Engine->ReadKeyboard();
    if (App.KeyDown(DIK_ESCAPE)) App.Quit();
    TVornTile* hovered = Map.TileAt(App.MouseX(), App.MouseY());
    if (App.MousePressed() && hovered != nullptr) TargetCol = hovered->FCol, TargetRow = hovered->FRow;
    if (App.KeyPressed(DIK_S)) Say(App.SaveGame(SaveFile, Error) && SaveName() ? "saved" : Error);
    if (App.KeyPressed(DIK_L)) Load();
    Walk(Now);
    TVornGameObject* unit = Unit();
    const bool ok = TVornGameWorld::UpdateFrame(Now);
    if (hovered != nullptr) Outline(hovered->FCol, hovered->FRow, clYellow);
    if (unit != nullptr) {
      App.Draw().DrawText(10, 450, Name.Text + " stands on tile (" + std::to_string(unit->X) +
                                      ", " + std::to_string(unit->Y) + ")", clWhite);
    }
    if (Now - Said < 1000 || Said == 0) App.Draw().DrawText(10, 40, Message, clSilver);
    return ok;
  }

 private:
  TVornGameObject* Unit() {
    const auto& units = ObjectsOfKind(kUnitKind);
    return units.empty() ? nullptr : units.front();
  }

  // The object list of the tile it stands on, which the map file keeps.
  void Stand(TVornGameObject& Unit) {
    if (TVornTile* tile = Map.GetTile(Unit.X, Unit.Y)) tile->AddObject(&Unit);
  }

  // One tile every 150 ms toward the target, column first, then row; water cannot be crossed.
  void Walk(uint32_t Now) {
    TVornGameObject* unit = Unit();
    if (unit == nullptr || TargetCol == 0 || Now - LastStep < 150) return;
    const int col = unit->X + (TargetCol > unit->X) - (TargetCol < unit->X);
    const int row = col != unit->X ? unit->Y : unit->Y + (TargetRow > unit->Y) - (TargetRow < unit->Y);
    if ((col == unit->X && row == unit->Y) || Map.TileType(col, row) == kWater) {
      TargetCol = TargetRow = 0;
      return;
    }
    LastStep = Now;
    Map.RemoveFromTile(unit);
    unit->X = col, unit->Y = row;
    Stand(*unit);
    // The puff: particles on a map stand on tiles too, so they are placed by column and row.
    EmitParticles(this, 3, nullptr, ParticleDisc, 0, 1, 0, Sprites[1].get(), col, row, 0,
                  static_cast<int32_t>(Now + 300), 0, 1000);
  }

  // The tile's parallelogram, from the corners Draw places it by.
  void Outline(int Col, int Row, TColor Colour) {
    int32_t x = 0, y = 0;
    if (!Map.TileScreenPos(Col, Row, x, y)) return;
    const int tx = x + kB, bx = x, by = y + kH;  // top-left corner, bottom-left corner
    App.Draw().DrawLine(tx, y, tx + kA, y, Colour);
    App.Draw().DrawLine(tx + kA, y, bx + kA, by, Colour);
    App.Draw().DrawLine(bx + kA, by, bx, by, Colour);
    App.Draw().DrawLine(bx, by, tx, y, Colour);
  }

  // The unit's name is the game's, not the world's: it is kept beside the map file.
  bool SaveName() {
    std::ofstream(SaveFile + ".name") << Name.Text;
    return true;
  }

  void Load() {
    if (!App.LoadGame(SaveFile, Error)) return Say(Error);
    std::ifstream named(SaveFile + ".name");
    std::getline(named, Name.Text);
    Name.FCaretPos = static_cast<int32_t>(Name.Text.size());
    TargetCol = TargetRow = 0;
    Say("loaded");
  }

  // A message shows for a second (the first one until something else is said).
  void Say(const std::string& Text) {
    Message = Text;
    Said = GetTickCount();
  }

  TVorn2dApp& App;
  TVornRectMap& Map;
  TVornEdit& Name;
  std::string SaveFile, Error, Message = "Click a tile to walk there; S saves, L loads";
  int TargetCol = 0, TargetRow = 0;
  uint32_t LastStep = 0, Said = 0;
};

}  // namespace

int main(int argc, char** argv) {
  DrawPictures();
  Vorn2dMapInitialization();
  RegisterTileType("grass.bmp", kGrass, 0);  // Attr1 tells the types apart in the map file
  RegisterTileType("sand.bmp", kSand, 0);
  RegisterTileType("water.bmp", kWater, 0);
  TFont font;  // the edit box's glyph font, registered before the engine starts
  font.Name = "Arial";
  font.Height = -16;
  font.Color = clWhite;
  RegisterFont(1, &font);
  TVorn2dApp app(argc, argv, "Tiles", kWidth, kHeight);
  app.Background = 0x402010;
  const std::string shot = Argument(argc, argv, "--shot", "");
  const std::string save = Argument(argc, argv, "--save", "tiles.sav");
  app.OnLastFrame = [shot](TVorn2dApp& a) {
    if (!shot.empty()) a.Engine().SaveScreenshot(shot);
  };
  return app.Run([&save](TVorn2dApp& a) {
    auto* map = CreateComponent<TVornRectMap>(&a.Form());
    map->SizeX = kColumns;
    map->SizeY = kRows;
    map->IsIsometric = true;
    map->Theta = static_cast<float>(kA) / kH;
    a.Engine().SetMap(map);
    auto* name = CreateComponent<TVornEdit>(&a.Form());
    name->SetBounds(10, 10, 200, 22);
    name->Font = 1;
    name->Text = "Ada";
    name->Transparent = true;
    name->IsVisible = true;
    name->TypedInput = true;  // every key press, none lost; clicked anywhere in its box
    name->SetParent(&a.Engine());
    a.MakeWorld<TTilesWorld>(a, *map, *name, save).Populate();
  });
}
