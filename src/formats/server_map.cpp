#include "formats/server_map.h"

#include <algorithm>

namespace terrafix {

namespace {

constexpr uint16_t Identifier = 1874;
constexpr size_t MapHeaderLength = 18, OldMapHeaderLength = 14;
// The first byte of each section after the cells.
constexpr uint8_t CustomBlocksSection = 0xBD, PhysicsSection = 0xFC, ZonesSection = 0x51;
constexpr size_t LargestServerMapExtra = 1024 * 1024;

uint16_t NumberAt(std::span<const uint8_t> file, size_t at) {
  return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

bool IsTextByte(uint8_t byte) { return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r'; }

void PutNumber(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

ServerMap ReadServerMap(std::span<const uint8_t> file) {
  if (file.size() < OldMapHeaderLength) return {};
  const bool old = NumberAt(file, 0) != Identifier;
  const size_t first = old ? 0 : 2;  // where the size begins
  if (!old && file.size() < MapHeaderLength) return {};
  ServerMap map;
  // The file tells width, length (the plan's other axis) and height (up).
  map.Width = NumberAt(file, first);
  map.Length = NumberAt(file, first + 2);
  map.Height = NumberAt(file, first + 4);
  if (!IsLevelSize(map.Width, map.Length, map.Height)) return {};
  map.CellsOffset = old ? OldMapHeaderLength : MapHeaderLength;
  map.CellCount = static_cast<size_t>(map.Width) * static_cast<size_t>(map.Length) * static_cast<size_t>(map.Height);
  map.CellsWhole = file.size() - map.CellsOffset >= map.CellCount;
  // The spawn, x, then the plan's other axis, then up; its heading and pitch.
  const size_t spawnAt = first + 6;
  map.Spawn = {NumberAt(file, spawnAt), NumberAt(file, spawnAt + 2), NumberAt(file, spawnAt + 4),
               file[spawnAt + 6], file[spawnAt + 7]};
  if (old) {
    // An older map has no identifier to tell it by; a text (a gzip'd note)
    // can pass for its sizes and spawn, but never has a byte of a map's
    // header outside printable text.
    if (std::all_of(file.begin(), file.begin() + OldMapHeaderLength, IsTextByte)) return {};
    if (map.Spawn.X >= map.Width || map.Spawn.Y >= map.Length || map.Spawn.Z > map.Height) return {};
    const size_t after = map.CellsOffset + map.CellCount;
    if (map.CellsWhole && after < file.size() && file[after] != CustomBlocksSection &&
        file[after] != PhysicsSection && file[after] != ZonesSection) {
      return {};
    }
  }
  map.Found = true;
  return map;
}

size_t LargestServerMapTrailer(size_t cellCount) { return 2 * cellCount + LargestServerMapExtra; }

std::vector<uint8_t> NewServerMapHeader(const Level& level, const LevelSpawn& spawn) {
  std::vector<uint8_t> header;
  for (int32_t number : {int32_t{Identifier}, level.Width, level.Length, level.Height, spawn.X, spawn.Y, spawn.Z}) {
    PutNumber(header, static_cast<uint16_t>(number));
  }
  header.insert(header.end(), {spawn.Heading, spawn.Pitch, 0, 0});  // then the visit and build permissions
  return header;
}

FoundLevel FindServerMap(std::span<const uint8_t> file) {
  const ServerMap map = ReadServerMap(file);
  if (!map.Found) return {};
  FoundLevel found;
  found.Level = true;
  found.Whole = map.CellsWhole;
  found.Width = map.Width, found.Length = map.Length, found.Height = map.Height;
  found.CellsOffset = map.CellsOffset;
  found.CellCount = map.CellCount;
  found.LargestTrailer = LargestServerMapTrailer(map.CellCount);
  found.Spawn = map.Spawn;
  return found;
}

FileParts NewServerMapParts(const Level& level, const NewFileFacts& facts) {
  FileParts parts;
  parts.Before = NewServerMapHeader(level, SpawnToWrite(level, facts.Spawn, parts.Note));
  return parts;
}

}  // namespace terrafix
