/*
 * Gives the built-in block numbers the names that messages show.
 */
#include "level/block_names.h"

#include <array>
#include <string_view>

namespace terrafix {

namespace {

// The built-in blocks 0-49 of the classic game and 50-65 of its extension.
constexpr std::array<std::string_view, 66> Names = {{
    "Air", "Stone", "Grass", "Dirt", "Cobblestone", "Wood", "Sapling", "Bedrock", "Water", "Still water", "Lava",
    "Still lava", "Sand", "Gravel", "Gold ore", "Iron ore", "Coal ore", "Log", "Leaves", "Sponge", "Glass", "Red",
    "Orange", "Yellow", "Lime", "Green", "Teal", "Aqua", "Cyan", "Blue", "Indigo", "Violet", "Magenta", "Pink",
    "Black", "Gray", "White", "Dandelion", "Rose", "Brown mushroom", "Red mushroom", "Gold", "Iron", "Double slab",
    "Slab", "Brick", "TNT", "Bookshelf", "Mossy rocks", "Obsidian", "Cobblestone slab", "Rope", "Sandstone", "Snow",
    "Fire", "Light pink", "Forest green", "Brown", "Deep blue", "Turquoise", "Ice", "Ceramic tile", "Magma", "Pillar",
    "Crate", "Stone brick",
}};

}  // namespace

// Numbers 0 to 65 get their names; any other number, negative or past the table, is shown by its
// number, so 70 gives "block 70".
std::string BlockName(TileId tile) {
  if (tile >= 0 && static_cast<size_t>(tile) < Names.size()) return std::string(Names[static_cast<size_t>(tile)]);
  return "block " + std::to_string(tile);
}

}  // namespace terrafix
