/*
 * Checks, reads and lays out levels. Typed sizes are split into sides, and each side is read as
 * digits. New terrain is laid as runs of whole layers. A spawn that stands outside the level is
 * moved to the level's middle, and a note says so.
 */
#include "level/level.h"

#include <algorithm>

namespace terrafix {

namespace {

constexpr TileId Stone = 1, Grass = 2, Dirt = 3;

// A layer of z is one unbroken run of PlanCells bytes, so a range of layers is one fill. Starts
// below 0 are raised to 0, and zLast < zFirst fills nothing.
void FillLayers(Level& level, int32_t zFirst, int32_t zLast, TileId tile) {
  zFirst = std::max(zFirst, 0);
  if (zLast < zFirst) return;
  std::fill(level.Cells.begin() + static_cast<std::ptrdiff_t>(zFirst * PlanCells(level)),
            level.Cells.begin() + static_cast<std::ptrdiff_t>((zLast + 1) * PlanCells(level)),
            static_cast<uint8_t>(tile));
}

}  // namespace

bool IsLevelSize(int64_t width, int64_t length, int64_t height) {
  auto side = [](int64_t n) { return n >= 1 && n <= LargestSide; };
  return side(width) && side(length) && side(height);
}

uint64_t LevelMemory(int64_t width, int64_t length, int64_t height) {
  // The height + 1 counts the top plane. For 256 x 256 x 64 that is 256 * 256 * 65 = 4,259,840
  // bytes. Widening before multiplying keeps 32767 cubed from overflowing.
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(length) * static_cast<uint64_t>(height + 1);
}

bool ReadLevelSide(std::string_view text, int32_t& side) {
  constexpr size_t MostDigits = 5;  // LargestSide's
  if (text.empty() || text.size() > MostDigits || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  // With at most five digits the value stays below 100000, so it cannot overflow before the range
  // check.
  int32_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  if (value < 1 || value > LargestSide) return false;
  side = value;
  return true;
}

bool ReadLevelSize(std::string_view text, int32_t& width, int32_t& length, int32_t& height) {
  int32_t* sides[] = {&width, &length, &height};
  size_t found = 0;
  // Any run of blanks, tabs, x or X separates sides, and leading ones are skipped. A fourth side
  // fails.
  for (size_t at = 0; at < text.size();) {
    const size_t start = text.find_first_not_of(" \txX", at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(text.find_first_of(" \txX", start), text.size());
    if (found == 3 || !ReadLevelSide(text.substr(start, end - start), *sides[found])) return false;
    ++found;
    at = end;
  }
  return found == 3;
}

void LayNewTerrain(Level& level) { LayNewTerrain(level, NewLevelWidth, NewLevelLength, NewLevelHeight); }

void LayNewTerrain(Level& level, int32_t width, int32_t length, int32_t height) {
  const bool samePlan = level.Width == width && level.Length == length;
  level.Width = width;
  level.Length = length;
  level.Height = height;
  // Cells start as 0 before the layers are filled. The top plane's size depends only on the plan,
  // so it is reassigned only when the plan changes.
  level.Cells.assign(PlanCells(level) * static_cast<size_t>(height), 0);
  if (!samePlan) level.TopPlane.assign(PlanCells(level), 0);
  // The ground's top halfway up: of 64 layers, stone 0..25, dirt 26..30, grass 31.
  const int32_t grass = std::max(0, height / 2 - 1);
  // For height 4, grass = 1, stone covers no layers and dirt clamps to layer 0.
  FillLayers(level, 0, grass - 6, Stone);
  FillLayers(level, grass - 5, grass - 1, Dirt);
  FillLayers(level, grass, grass, Grass);
  level.Form = {};
  level.Name.clear();
}

LevelSpawn SpawnToWrite(const Level& level, const std::optional<LevelSpawn>& wanted, std::string& note) {
  if (!wanted) return MiddleSpawn(level);
  if (SpawnInside(level, *wanted)) return *wanted;
  LevelSpawn middle = MiddleSpawn(level);
  // The moved spawn keeps the wanted heading and pitch.
  middle.Heading = wanted->Heading, middle.Pitch = wanted->Pitch;
  // x, y and the height, as the readouts give a place.
  auto place = [](const LevelSpawn& s) {
    std::string text = "(";
    for (const int32_t n : {s.X, s.Y, s.Z}) {
      if (text.size() > 1) text += ", ";
      text += std::to_string(n);
    }
    return text + ")";
  };
  note = "the spawn " + place(*wanted) + " lay outside the level: moved to " + place(middle);
  return middle;
}

}  // namespace terrafix
