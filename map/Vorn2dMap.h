// Vorn2dMap: tile maps under the engine's world. A grid of SizeX columns by SizeY rows of tiles,
// laid out straight (with an optional border gap) or isometric (parallelograms turned by Phi),
// drawn each frame, hit-tested at view points, with the neighbours of each tile, the objects
// standing on it, and a map file written to the object stream.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/BasaltBase.h"
#include "engine/EngineClasses.h"
#include "engine/Sprite.h"
#include "platform/forms/Graphics.h"
#include "platform/forms/SysUtils.h"

class TVornRectMap;

// Only tileBorder changes anything; tileMasked draws as tileStraight.
enum TVornTileBorderStyle : uint8_t { tileStraight = 0, tileBorder = 1, tileMasked = 2 };

// --- The tile-type table --------------------------------------------------------------------

// One tile type: the bitmap of its sprite and two integers carried with its tiles.
struct TTileRec {
  std::string FileName;
  int32_t Attr1 = 0;
  int32_t Attr2 = 0;
};

// The records BuildMap turns into tile types, in order; the first one is every new tile's type.
extern std::vector<TTileRec> TileRecs;
// How many of TileRecs become tile types (never more than there are records).
extern int32_t TileTypeCount;

// Appends a tile type to the table and counts it.
void RegisterTileType(const std::string& FileName, int32_t Attr1, int32_t Attr2);
// The unit's initialisation and finalisation: the table is emptied.
void Vorn2dMapInitialization();
void Vorn2dMapFinalization();

// --- Tiles ----------------------------------------------------------------------------------

// A tile type (column and row 0, owning its sprite) or a tile of the map (sharing the sprite of
// the type it was made from).
class TVornTile : public TBasaltObject {
 public:
  static constexpr int32_t kTypeId = 3;
  static constexpr int32_t kMaxNeighbours = 8;

  // A tile type: takes the sprite over.
  TVornTile(TVornRectMap* Map, std::unique_ptr<TVornSprite> Sprite, int32_t Col, int32_t Row,
            int32_t Attr1, int32_t Attr2);
  // A tile of the map made from TileType: its sprite, map and attributes, at (Col, Row).
  static std::unique_ptr<TVornTile> CreateFrom(const TVornTile& TileType, int32_t Col, int32_t Row);
  // A tile type destroys its sprite; a tile leaves the shared one alone.
  ~TVornTile() override;

  // Draws frame 1 of the sprite with its top-left corner at panel point (X, Y).
  void Draw(int32_t X, int32_t Y);
  // The existing tiles around this one, in the order left, upper left, up, upper right, right,
  // lower right, down, lower left.
  void FindNeighbours();
  // Puts Object on the tile. Only objects of the world's moving layer stand on tiles (the map
  // file names them by their index there); others are refused.
  bool AddObject(TVornGameObject* Object);
  // Takes entry Index (0-based) out of FObjects; an index outside the list does nothing.
  void RemoveObject(int32_t Index);
  // The tile record: header, Attr1, Attr2, Col, Row, the object count, and per object its index
  // in the world's moving layer (-1 for one that is not there).
  void SaveToStream();

  int32_t ObjectCount() const { return static_cast<int32_t>(FObjects.size()); }
  int32_t NeighbourCount() const { return FNeighbourCount; }
  // Neighbour N (1 .. NeighbourCount()); none for any other N.
  TVornTile* Neighbour(int32_t N) const {
    return N >= 1 && N <= FNeighbourCount ? FNeighbours[static_cast<size_t>(N - 1)] : nullptr;
  }

  TVornSprite* FSprite = nullptr;  // owned by the tile type
  int32_t FCol = 0;
  int32_t FRow = 0;
  int32_t FAttr1 = 0;
  int32_t FAttr2 = 0;
  TVornRectMap* FMap = nullptr;
  std::array<TVornTile*, kMaxNeighbours> FNeighbours{};
  std::vector<TVornGameObject*> FObjects;  // not owned; never read through, only compared
  int32_t FNeighbourCount = 0;

 private:
  TVornTile() = default;
  std::unique_ptr<TVornSprite> FOwnSprite;  // a tile type's sprite
};

// --- Maps -----------------------------------------------------------------------------------

// The tile grid with its layout properties. The anchor grids hold one column and one row more
// than the tiles: their last column and row are the right and lower edges of the last tiles.
class TVornTileMap : public TVornMap {
 public:
  explicit TVornTileMap(TComponent* AOwner) : TVornMap(AOwner) {}

  // The cell accessors: Get answers none / 0 and Set does nothing for a cell outside the grid.
  // Tiles are cells 1..SizeX by 1..SizeY; anchors go one further each way.
  virtual void SetTile(int32_t Col, int32_t Row, std::unique_ptr<TVornTile> Tile) = 0;
  virtual TVornTile* GetTile(int32_t Col, int32_t Row) const = 0;
  virtual void SetTileX(int32_t Col, int32_t Row, int32_t Value) = 0;
  virtual int32_t GetTileX(int32_t Col, int32_t Row) const = 0;
  virtual void SetTileY(int32_t Col, int32_t Row, int32_t Value) = 0;
  virtual int32_t GetTileY(int32_t Col, int32_t Row) const = 0;
  // Fills the anchor grids and FTileSpan from the layout properties.
  virtual void PlaceTiles() = 0;
  // Makes the tile types from the tile-type table.
  virtual void ReadTiles() = 0;
  // The tile under panel point (X, Y), or none.
  virtual TVornTile* TileAt(int32_t X, int32_t Y) const = 0;

  bool IsTileMap() const override { return true; }
  bool TileAnchor(int32_t Col, int32_t Row, int32_t& X, int32_t& Y) const override;
  int32_t TileSpan() const override { return FTileSpan; }

  // --- Published properties ---
  bool IsIsometric = false;
  int32_t Phi = 0;     // degrees the isometric layout is turned by, 0..360
  float Theta = 0.0f;  // a tile's step is its sprite's height times Theta; at least 1
  TVornTileBorderStyle TileBorderStyle = tileStraight;
  TColor TileBorderColor = 0;

  std::vector<std::unique_ptr<TVornTile>> FTiles;  // entry Col + (Row - 1) * SizeX
  std::vector<int32_t> FTileX;  // entry Col + (Row - 1) * (SizeX + 1), Col and Row up to Size + 1
  std::vector<int32_t> FTileY;
  int32_t FTileStep = 0;
  int32_t FTileSpan = 0;
  std::vector<std::unique_ptr<TVornTile>> FTileTypes;
  int32_t FTileTypeCount = 0;
};

// The rectangular and isometric tile map.
class TVornRectMap : public TVornTileMap {
 public:
  explicit TVornRectMap(TComponent* AOwner) : TVornTileMap(AOwner) {}
  // Tiles go before the tile types whose sprites they show.
  ~TVornRectMap() override;

  // Any earlier tiles and types are released first. On a failure (no tile types, a tile bitmap
  // that cannot be loaded, Theta below 1, a negative size) the map is left unbuilt: it draws
  // nothing and has no tiles. Every tile starts as the first tile type; the types set with
  // SetTileType are then given back to their cells.
  void BuildMap() override;
  // Draws rows 1 .. SizeY - 1: row SizeY only gives the lower edge of the row above, so a map of
  // SizeY rows shows SizeY - 1 of them (TileAt still finds the last row, and objects stand on
  // it). Give a map one row more than it shows.
  void Draw(int32_t DX, int32_t DY) override;
  // Without a world an empty world record stands in its place, so the file keeps its layout.
  // An unbuilt map cannot be written.
  void SaveToFile(const std::string& FileName) override;

  // Puts Tile in its cell. A tile replaced there is released, with the objects it listed, and
  // the tiles around, as well as the new one, find their neighbours again.
  void SetTile(int32_t Col, int32_t Row, std::unique_ptr<TVornTile> Tile) override;
  TVornTile* GetTile(int32_t Col, int32_t Row) const override;
  void SetTileX(int32_t Col, int32_t Row, int32_t Value) override;
  int32_t GetTileX(int32_t Col, int32_t Row) const override;
  void SetTileY(int32_t Col, int32_t Row, int32_t Value) override;
  int32_t GetTileY(int32_t Col, int32_t Row) const override;
  void PlaceTiles() override;
  void ReadTiles() override;
  TVornTile* TileAt(int32_t X, int32_t Y) const override;
  void RemoveFromTile(const TVornGameObject* Object) override;

  bool Built() const { return FBuilt; }

  // --- Maps as data ---
  // Gives the tile at (Col, Row) tile type Type (0 .. FTileTypeCount - 1): its picture and
  // attributes; the tile keeps its place, neighbours and objects. Kept for the cell when the
  // map is built again (SetWorld builds it). False for a cell or type that is not there.
  bool SetTileType(int32_t Col, int32_t Row, int32_t Type);
  // The tile type of the tile at (Col, Row): the first one whose picture it shows; -1 off the
  // map or before it is built.
  int32_t TileType(int32_t Col, int32_t Row) const;
  // The panel point where the tile at (Col, Row) is drawn (the top-left corner of its picture,
  // with the world's camera), as Draw places it; False off the map or before it is built.
  bool TileScreenPos(int32_t Col, int32_t Row, int32_t& X, int32_t& Y) const;
  // Reads a map file that SaveToFile wrote: the world's sprites, objects, bounds and camera go
  // to the attached world, each tile gets the tile type whose Attr1 and Attr2 its record holds
  // (so give every tile type its own pair), and the objects standing on tiles come back. A
  // file that cannot be opened, is damaged, is of another size or names a type the map does not
  // have changes nothing: False, with "<file>: <reason>" in Error.
  bool LoadFromFile(const std::string& FileName, std::string& Error) override;

 private:
  void ReleaseTiles();
  // Cell by cell (Col + (Row - 1) * SizeX), the tile type SetTileType gave it; -1 for none.
  std::vector<int32_t> FKeptTypes;
  // The kept types back on the new tiles; forgotten when the map's size changed.
  void RestoreKeptTypes();
  // Entry of cell (Col, Row) of the tile grid or an anchor grid; -1 outside it.
  int64_t TileEntry(int32_t Col, int32_t Row) const;
  int64_t AnchorEntry(int32_t Col, int32_t Row) const;
  bool FBuilt = false;
};

// True when P lies inside or on the edge of the polygon whose corners run clockwise on the
// screen (y downwards); an empty corner list holds every point.
bool PointInPolygon(TPoint P, std::span<const TPoint> Corners);
