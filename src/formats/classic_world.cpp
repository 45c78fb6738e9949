/*
 * Reads and writes ClassicWorld NBT files, whose cells are one BlockArray byte array standing
 * between the bytes before and after it. ReadClassicWorld walks the root compound's tags with a
 * BoundedReader, keeping the sizes, the spawn, where LastModified's eight bytes lie and where the
 * blocks start. FindClassicWorld turns that into a FoundLevel, taking the world's Y as the height
 * and its Z as the length. NewClassicWorld builds the bytes around the cells of a new file, and
 * NewClassicWorldParts gives it a spawn from SpawnToWrite, along with any note about it.
 */
#include "formats/classic_world.h"

#include <algorithm>
#include <random>
#include <string_view>

#include "formats/bounded_reader.h"
#include "formats/nbt.h"
#include "platform/text/utf8.h"

namespace terrafix {

namespace {

constexpr std::string_view RootName = "ClassicWorld";
// A new world's Name is cut by CutAtCharacter to at most this many bytes.
constexpr size_t MaxNameBytes = 64;

// The Spawn compound's X, Y (up) and Z, and its heading and pitch.
std::optional<LevelSpawn> ReadSpawn(BoundedReader& r) {
  LevelSpawn spawn;
  bool placed[3] = {false, false, false};
  for (;;) {
    const uint8_t tag = static_cast<uint8_t>(r.Number(1));
    if (r.Failed || tag == TagEnd) break;
    const std::string_view name = r.ShortText();
    if (tag == TagShort && (name == "X" || name == "Y" || name == "Z")) {
      // Shorts are signed: 0xFFFF reads as -1.
      const int32_t value = static_cast<int16_t>(r.Number(2));
      const int axis = name == "X" ? 0 : name == "Y" ? 1 : 2;
      (axis == 0 ? spawn.X : axis == 1 ? spawn.Z : spawn.Y) = value;
      placed[axis] = true;
    } else if (tag == TagByte && (name == "H" || name == "P")) {
      (name == "H" ? spawn.Heading : spawn.Pitch) = static_cast<uint8_t>(r.Number(1));
    } else {
      // Any other tag, including a known name of another type, is skipped whole.
      SkipNbtPayload(r, tag, 2);
    }
  }
  // A spawn missing any of X, Y and Z counts as none, as does one cut short.
  if (r.Failed || !placed[0] || !placed[1] || !placed[2]) return std::nullopt;
  return spawn;
}

}  // namespace

ClassicWorld ReadClassicWorld(std::span<const uint8_t> file) {
  BoundedReader r{file};
  // Anything but a root compound named ClassicWorld gives an empty world, whose Found is false.
  if (r.Number(1) != TagCompound || r.ShortText() != RootName || r.Failed) return {};
  ClassicWorld world;
  bool sized[3] = {false, false, false};
  bool blocks = false;
  for (;;) {
    const uint8_t tag = static_cast<uint8_t>(r.Number(1));
    if (r.Failed) break;  // cut short: what was found so far counts
    if (tag == TagEnd) break;
    const std::string_view name = r.ShortText();
    if (tag == TagShort && (name == "X" || name == "Y" || name == "Z")) {
      const int32_t value = static_cast<int16_t>(r.Number(2));
      const int axis = name == "X" ? 0 : name == "Y" ? 1 : 2;
      (axis == 0 ? world.X : axis == 1 ? world.Y : world.Z) = value;
      sized[axis] = true;
      continue;
    }
    if (tag == TagCompound && name == "Spawn") {
      world.Spawn = ReadSpawn(r);
      continue;
    }
    // There is no continue here, so the long is still skipped below. Only where its payload starts
    // is kept, so that a save can stamp the time there.
    if (tag == TagLong && name == "LastModified" && r.Has(8)) world.LastModifiedOffset = r.At;
    if (tag == TagByteArray && name == "BlockArray2") world.WideBlocks = true;
    // Only the first BlockArray counts; a later one is skipped like any other tag.
    if (tag == TagByteArray && name == "BlockArray" && !blocks) {
      const uint64_t count = r.Number(4);
      // A count past 2,147,483,647 refuses the file, as a signed 32-bit length can hold no more.
      if (r.Failed || count > 0x7FFFFFFF) return {};
      blocks = true;
      world.BlocksOffset = r.At;
      world.BlockCount = count;
      world.BlocksWhole = r.Has(count);
      // Blocks cut short end the walk: nothing after them can be read.
      if (!world.BlocksWhole) break;
      r.Skip(count);
      continue;
    }
    SkipNbtPayload(r, tag, 1);
  }
  // For example, X=64, Y=32, Z=64 needs a BlockCount of 131,072. Each size is at most 32,767, so
  // the 64-bit product cannot overflow.
  world.Found = blocks && sized[0] && sized[1] && sized[2] && world.X > 0 && world.Y > 0 && world.Z > 0 &&
                uint64_t(world.X) * uint64_t(world.Y) * uint64_t(world.Z) == world.BlockCount;
  if (!world.Found) return {};
  // A whole world ends where its compound does; one cut short is known by its start only.
  if (world.BlocksWhole && r.Failed) world.BlocksWhole = false;
  return world;
}

void NewClassicWorld(const Level& level, const std::string& name, int64_t now, const LevelSpawn& spawn,
                     std::vector<uint8_t>& before, std::vector<uint8_t>& after, size_t& lastModifiedOffset) {
  before.clear();
  after.clear();
  NbtWriter w{before};
  w.Tag(TagCompound, RootName);
  w.Byte("FormatVersion", 1);
  w.String("Name", CutAtCharacter(name, MaxNameBytes));
  w.Tag(TagByteArray, "UUID");
  w.Number(16, 4);
  std::random_device random;
  const size_t uuid = before.size();
  for (int i = 0; i < 16; ++i) before.push_back(static_cast<uint8_t>(random()));
  before[uuid + 6] = static_cast<uint8_t>((before[uuid + 6] & 0x0F) | 0x40);  // a random UUID: version 4,
  before[uuid + 8] = static_cast<uint8_t>((before[uuid + 8] & 0x3F) | 0x80);  // variant 1
  // X is the level's x, Y its height, Z its y.
  w.Short("X", level.Width);
  w.Short("Y", level.Height);
  w.Short("Z", level.Length);
  w.Tag(TagCompound, "CreatedBy");
  w.String("Service", "Terrafix");
  w.String("Username", "");
  before.push_back(TagEnd);
  w.Long("TimeCreated", now);
  w.Long("LastAccessed", now);
  w.Long("LastModified", now);
  // The payload of LastModified is the last eight bytes written so far.
  lastModifiedOffset = before.size() - 8;
  // The spawn in the game's coordinates: x, then the height, then the editor's y.
  w.Tag(TagCompound, "Spawn");
  w.Short("X", spawn.X);
  w.Short("Y", spawn.Z);
  w.Short("Z", spawn.Y);
  w.Byte("H", spawn.Heading);
  w.Byte("P", spawn.Pitch);
  before.push_back(TagEnd);
  w.Tag(TagByteArray, "BlockArray");
  // The array's 4-byte length is the cell count, and the cells themselves follow in the file.
  w.Number(level.Cells.size(), 4);
  NbtWriter a{after};
  a.Tag(TagCompound, "Metadata");
  after.push_back(TagEnd);
  // The first end closes Metadata; the second closes the root, the same as the walk's TagEnd.
  after.push_back(TagEnd);  // the end of ClassicWorld
}

// A world's X is x, Z is y and Y is up.
FoundLevel FindClassicWorld(std::span<const uint8_t> file) {
  const ClassicWorld world = ReadClassicWorld(file);
  if (!world.Found) return {};
  FoundLevel found;
  found.Level = true;
  found.Whole = world.BlocksWhole;
  // X is the width, Z the length and Y the height.
  found.Width = world.X, found.Length = world.Z, found.Height = world.Y;
  found.CellsOffset = world.BlocksOffset;
  found.CellCount = world.BlockCount;
  found.TimeOffset = world.LastModifiedOffset;
  found.WideBlocks = world.WideBlocks;
  found.Spawn = world.Spawn;
  return found;
}

// The spawn may be moved into the level; parts.Note says so when it is.
FileParts NewClassicWorldParts(const Level& level, const NewFileFacts& facts) {
  FileParts parts;
  const LevelSpawn spawn = SpawnToWrite(level, facts.Spawn, parts.Note);
  NewClassicWorld(level, facts.Name, facts.Now, spawn, parts.Before, parts.After, parts.TimeOffset);
  return parts;
}

}  // namespace terrafix
