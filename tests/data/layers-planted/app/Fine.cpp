// Planted: a library of another layer through its macro.
#include "map/Vorn2dMap.h"
  #  include FT_FREETYPE_H
