/*
 * Maps a 24-bit colour to the 256-colour palette by comparing its nearest cube entry with its
 * nearest grey.
 */
#include "platform/terminal/palette_colours.h"

#include <algorithm>

namespace terrafix {

int NearestPaletteEntry(uint32_t colour) {
  const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  // Channel to cube level 0-5; e.g. 200 gives (200-35)/40 = 4, shown as 55+40*4 = 215.
  auto level = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
  auto value = [](int l) { return l == 0 ? 0 : 55 + 40 * l; };
  const int lr = level(r), lg = level(g), lb = level(b);
  auto distance = [&](int cr, int cg, int cb) { return (r - cr) * (r - cr) + (g - cg) * (g - cg) + (b - cb) * (b - cb); };
  const int grey = std::clamp(((r + g + b) / 3 - 8 + 5) / 10, 0, 23);
  const int greyValue = 8 + 10 * grey;
  // Grey wins only when strictly closer; e.g. 0x808080: cube level 2 shows 135, grey 12 shows 128,
  // so entry 244.
  if (distance(greyValue, greyValue, greyValue) < distance(value(lr), value(lg), value(lb))) return 232 + grey;
  return 16 + 36 * lr + 6 * lg + lb;
}

}  // namespace terrafix
