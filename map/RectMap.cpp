// The rectangular and isometric tile map: its grids, building, layout, drawing and hit-testing.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"
#include "engine/WorldArithmetic.h"
#include "map/Vorn2dMap.h"

// The map's geometry is rounded to whole pixels, halves to even, held within the 32-bit range so
// that no layout value can overflow a cell.
using world_arithmetic::Round;

// --- Grids ------------------------------------------------------------------------------------

bool TVornTileMap::TileAnchor(int32_t Col, int32_t Row, int32_t& X, int32_t& Y) const {
  if (FTileX.empty() || Col < 1 || Col > SizeX + 1 || Row < 1 || Row > SizeY + 1) return false;
  X = GetTileX(Col, Row);
  Y = GetTileY(Col, Row);
  return true;
}

TVornRectMap::~TVornRectMap() {
  ReleaseTiles();
}

void TVornRectMap::ReleaseTiles() {
  FBuilt = false;
  FTiles.clear();
  FTileTypes.clear();
  FTileX.clear();
  FTileY.clear();
}

int64_t TVornRectMap::TileEntry(int32_t Col, int32_t Row) const {
  if (Col < 1 || Col > SizeX || Row < 1 || Row > SizeY) return -1;
  const int64_t entry = Col + int64_t{Row - 1} * SizeX;
  return entry < static_cast<int64_t>(FTiles.size()) ? entry : -1;
}

// The anchor grids run one column further than the tiles, so that column SizeX + 1 has cells of
// its own instead of sharing them with column 1 of the next row.
int64_t TVornRectMap::AnchorEntry(int32_t Col, int32_t Row) const {
  if (Col < 1 || Col > SizeX + 1 || Row < 1 || Row > SizeY + 1) return -1;
  const int64_t entry = Col + int64_t{Row - 1} * (int64_t{SizeX} + 1);
  return entry < static_cast<int64_t>(FTileX.size()) ? entry : -1;
}

void TVornRectMap::SetTile(int32_t Col, int32_t Row, std::unique_ptr<TVornTile> Tile) {
  const int64_t entry = TileEntry(Col, Row);
  if (entry < 0 || Tile == nullptr) return;  // a cell, once filled, always holds a tile
  std::unique_ptr<TVornTile>& cell = FTiles[static_cast<size_t>(entry)];
  const bool replacing = cell != nullptr;
  cell = std::move(Tile);
  if (!replacing) return;
  // The tiles around knew the one replaced: they look again, and so does the new one.
  cell->FindNeighbours();
  for (int32_t row = Row - 1; row <= Row + 1; ++row) {
    for (int32_t col = Col - 1; col <= Col + 1; ++col) {
      TVornTile* around = GetTile(col, row);
      if (around != nullptr && around != cell.get()) around->FindNeighbours();
    }
  }
}

TVornTile* TVornRectMap::GetTile(int32_t Col, int32_t Row) const {
  const int64_t entry = TileEntry(Col, Row);
  return entry < 0 ? nullptr : FTiles[static_cast<size_t>(entry)].get();
}

void TVornRectMap::SetTileX(int32_t Col, int32_t Row, int32_t Value) {
  const int64_t entry = AnchorEntry(Col, Row);
  if (entry >= 0) FTileX[static_cast<size_t>(entry)] = Value;
}

int32_t TVornRectMap::GetTileX(int32_t Col, int32_t Row) const {
  const int64_t entry = AnchorEntry(Col, Row);
  return entry < 0 ? 0 : FTileX[static_cast<size_t>(entry)];
}

void TVornRectMap::SetTileY(int32_t Col, int32_t Row, int32_t Value) {
  const int64_t entry = AnchorEntry(Col, Row);
  if (entry >= 0) FTileY[static_cast<size_t>(entry)] = Value;
}

int32_t TVornRectMap::GetTileY(int32_t Col, int32_t Row) const {
  const int64_t entry = AnchorEntry(Col, Row);
  return entry < 0 ? 0 : FTileY[static_cast<size_t>(entry)];
}

// --- Building ---------------------------------------------------------------------------------

void TVornRectMap::BuildMap() {
  ReleaseTiles();
  if (SizeX < 0 || SizeY < 0) {
    throw std::runtime_error("BuildMap: the map's size " + std::to_string(SizeX) + " x " +
                             std::to_string(SizeY) + " is negative");
  }
  try {
    const size_t columns = static_cast<size_t>(SizeX), rows = static_cast<size_t>(SizeY);
    FTiles.resize((columns + 1) * rows + 1);
    FTileX.assign((columns + 2) * (rows + 2) + 1, 0);
    FTileY.assign(FTileX.size(), 0);
    ReadTiles();
    for (int32_t col = 1; col <= SizeX; ++col) {
      for (int32_t row = 1; row <= SizeY; ++row) {
        SetTile(col, row, TVornTile::CreateFrom(*FTileTypes.front(), col, row));
      }
    }
    RestoreKeptTypes();
    PlaceTiles();
    for (int32_t col = 1; col <= SizeX; ++col) {
      for (int32_t row = 1; row <= SizeY; ++row) GetTile(col, row)->FindNeighbours();
    }
  } catch (...) {
    ReleaseTiles();
    throw;
  }
  FBuilt = true;
}

void TVornRectMap::PlaceTiles() {
  // Checked before any square root: below 1 the slant A * A - H * H has no root.
  if (!(Theta >= 1.0f) || std::isinf(Theta)) {
    std::ostringstream text;
    text << "PlaceTiles: Theta must be a finite value of at least 1, not " << Theta;
    throw std::runtime_error(text.str());
  }
  if (FTileTypes.empty()) TVorn2dEngine::RaiseDDError(0, "ReadTiles");
  const bool border = TileBorderStyle == tileBorder;
  const int32_t bx = border ? 2 : 0, by = border ? 1 : 0;
  const float h = static_cast<float>(FTileTypes.front()->FSprite->FHeight);
  const float a = h * Theta;
  const float b = std::sqrt(a * a - h * h);
  FTileSpan = Round(a + b);
  // Phi outside the tables' 0..360 is the same turn brought into a whole circle.
  const int32_t phi = Phi >= 0 && Phi <= 360 ? Phi : world_arithmetic::NormalisedAngle(Phi);
  const double c = CosTable[static_cast<size_t>(phi)], s = SinTable[static_cast<size_t>(phi)];
  // One column and one row past the last tile too: the lower and right edges of the last tiles.
  for (int32_t col = 1; col <= SizeX + 1; ++col) {
    for (int32_t row = 1; row <= SizeY + 1; ++row) {
      if (IsIsometric) {
        const float px = static_cast<float>(col - 1) * a + static_cast<float>((col - 1) * bx) -
                         static_cast<float>(row - 1) * b;
        float py = static_cast<float>(row - 1) * h + static_cast<float>((row - 1) * by);
        if (row == 1) py -= 1.0f;
        SetTileX(col, row, Round(double{px} * c + double{py} * s));
        SetTileY(col, row, Round(-double{px} * s + double{py} * c));
      } else {
        // In doubles: a large map's far anchors must not overflow the 32-bit product.
        const double step = FTileStep;
        SetTileX(col, row, Round(static_cast<double>(col - 1) * (step + bx)));
        SetTileY(col, row, Round(static_cast<double>(row - 1) * (step + by)));
      }
    }
  }
}

// --- Drawing and hit-testing ------------------------------------------------------------------

void TVornRectMap::Draw(int32_t DX, int32_t DY) {
  if (!FBuilt || Engine == nullptr || !Engine->FDisplay) return;
  if (TileBorderStyle == tileBorder) (void)Engine->FDisplay->Clear(SwapRB(TileBorderColor));
  // The x of a tile comes from the row below: for an isometric tile that is the left edge of
  // its parallelogram's box. The last row only gives the lower edge of the one above.
  for (int32_t row = 1; row <= SizeY - 1; ++row) {
    for (int32_t col = 1; col <= SizeX; ++col) {
      TVornTile* tile = GetTile(col, row);
      if (tile == nullptr) continue;
      // A shift from a camera far out puts the tile off the panel, not past the 32-bit range.
      tile->Draw(world_arithmetic::Saturated(int64_t{GetTileX(col, row + 1)} + DX),
                 world_arithmetic::Saturated(int64_t{GetTileY(col, row)} + DY));
    }
  }
}

TVornTile* TVornRectMap::TileAt(int32_t X, int32_t Y) const {
  if (!FBuilt) return nullptr;
  const int64_t px = int64_t{X} + (World != nullptr ? World->CameraX : 0);
  const int64_t py = int64_t{Y} + (World != nullptr ? World->CameraY : 0);
  const int64_t r = 2 * int64_t{FTileStep};
  for (int32_t col = 1; col <= SizeX; ++col) {
    for (int32_t row = 1; row <= SizeY; ++row) {
      if (std::llabs(GetTileX(col, row) - px) >= r || std::llabs(GetTileY(col, row) - py) >= r) {
        continue;
      }
      const TPoint corners[4] = {{GetTileX(col, row), GetTileY(col, row)},
                                 {GetTileX(col + 1, row), GetTileY(col + 1, row)},
                                 {GetTileX(col + 1, row + 1), GetTileY(col + 1, row + 1)},
                                 {GetTileX(col, row + 1), GetTileY(col, row + 1)}};
      if (PointInPolygon({static_cast<LONG>(px), static_cast<LONG>(py)}, corners)) {
        return GetTile(col, row);
      }
    }
  }
  return nullptr;
}

bool PointInPolygon(TPoint P, std::span<const TPoint> Corners) {
  for (size_t i = 0; i < Corners.size(); ++i) {
    const TPoint& a = Corners[i];
    const TPoint& q = Corners[(i + 1) % Corners.size()];
    // In 64 bits: world coordinates of a large map would overflow the products in 32.
    const int64_t cross =
        (int64_t{q.x} - a.x) * (int64_t{P.y} - a.y) - (int64_t{q.y} - a.y) * (int64_t{P.x} - a.x);
    if (cross < 0) return false;
  }
  return true;
}

void TVornRectMap::RemoveFromTile(const TVornGameObject* Object) {
  if (Object == nullptr) return;
  TVornTile* tile = GetTile(Object->X, Object->Y);  // none off the map
  if (tile == nullptr) return;
  for (int32_t i = 0; i < tile->ObjectCount(); ++i) {
    if (tile->FObjects[static_cast<size_t>(i)] == Object) {
      tile->RemoveObject(i);
      return;
    }
  }
}
