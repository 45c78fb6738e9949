// The game's names of its blocks, as messages and readouts name them.
#pragma once

#include <string>

#include "level/level.h"

namespace terrafix {

// "Stone", "Still water", ...; a block past the game's own, "block 163".
std::string BlockName(TileId tile);

}  // namespace terrafix
