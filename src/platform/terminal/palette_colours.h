// Colours for a terminal that has the 256-colour palette and no more.
#pragma once

#include <cstdint>

namespace terrafix {

// The entry of the palette nearest to `colour` (0xAARRGGBB): of its
// 6 x 6 x 6 cube (16-231) or its 24 greys (232-255).
int NearestPaletteEntry(uint32_t colour);

}  // namespace terrafix
