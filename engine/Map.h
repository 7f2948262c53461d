// TVornMap: the base of the tile maps the engine panel draws under its world. The engine and the
// world only know this class; the tile maps themselves (unit Vorn2dMap, map/) derive from it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/Classes.h"

class TVorn2dEngine;
class TVornGameObject;
class TVornGameWorld;

// A component, so a map can be placed on a form and given to the engine's Map at design time.
// The engine sets Engine when the map becomes its Map, and World and Engine again when it takes
// a world, just before BuildMap.
class TVornMap : public TComponent {
 public:
  explicit TVornMap(TComponent* AOwner) : TComponent(AOwner) {}
  // Releases the grids and the map; a derived map releases what it built.
  ~TVornMap() override = default;

  // Builds the grids, the tile types, the tiles, their positions and neighbours.
  virtual void BuildMap() = 0;
  // Draws the tiles with the world shifted by (DX, DY) onto the back buffer.
  virtual void Draw(int32_t DX, int32_t DY) = 0;
  // Writes the map with its world and tiles to a new object-stream file.
  virtual void SaveToFile(const std::string& FileName) = 0;

  // A game's save and load of the map file. SaveGameFile is SaveToFile that reports a failure
  // to its caller ("<file>: <reason>" in Error, False) instead of ending the program.
  // LoadFromFile reads such a file back into the map's world and tiles; a file that cannot be
  // read, is damaged or is of another map's size changes nothing and gives False with the
  // reason. The defaults are those of a map that cannot read files.
  virtual bool SaveGameFile(const std::string& FileName, std::string& Error);
  virtual bool LoadFromFile(const std::string& FileName, std::string& Error) {
    Error = FileName + ": this map cannot read map files";
    return false;
  }

  // What the world and its objects need of a tile map, which lives in a layer above the engine.
  // The defaults are those of a map without tiles.
  //
  // True when the objects of the world stand on tiles: their X and Y are column and row.
  virtual bool IsTileMap() const { return false; }
  // The world position of the anchor of cell (Col, Row); False for a cell the map has not
  // placed.
  virtual bool TileAnchor(int32_t Col, int32_t Row, int32_t& X, int32_t& Y) const {
    (void)Col, (void)Row, (void)X, (void)Y;
    return false;
  }
  // The width of one tile's picture area, which centres the objects on it.
  virtual int32_t TileSpan() const { return 0; }
  // Takes Object out of the object list of the tile at its column and row, if it is there.
  virtual void RemoveFromTile(const TVornGameObject* Object) { (void)Object; }

  // --- Published properties ---
  int32_t SizeX = 0;  // columns
  int32_t SizeY = 0;  // rows; the last one is not drawn, so a map shows SizeY - 1 of them

  TVorn2dEngine* Engine = nullptr;
  TVornGameWorld* World = nullptr;
};
