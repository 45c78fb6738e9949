// Saves, conversions and loads tried as a hostile user would, through the
// real program: no compressor to run, a compressor that ends well writing
// something else, schematics whose tags come in any order or that are cut
// short, several conversions at once that read what others replace, and
// messages that say what happened.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console_editor.h"

namespace terrafix {
namespace {

namespace fs = std::filesystem;
using testing::CommandOutput;
using testing::ConsoleEditor;
using testing::ReadWholeFile;

const std::string Binary = TERRAFIX_BINARY;

// The exit status of a command line run in the working folder (after the
// environment words `environment`), its standard error in the file errors.
int RunProgram(const std::string& arguments, const std::string& environment = "") {
  return std::stoi(CommandOutput(environment + " " + Binary + " " + arguments + " 2>errors; echo $?"));
}

std::string Little(int number) { return {static_cast<char>(number & 0xFF), static_cast<char>(number >> 8)}; }

// A server map of that size whose cells are `cells`.
std::string MapBytes(int width, int length, int height, const std::string& cells) {
  std::string map;
  for (int number : {1874, width, length, height, 0, 0, 0}) map += Little(number);
  return map + std::string(4, '\0') + cells;
}

// Cells of that count, each told from its neighbours.
std::string Cells(size_t count, int seed) {
  std::string cells(count, '\0');
  for (size_t i = 0; i < count; ++i) cells[i] = static_cast<char>((i * 7 + i / 13 + static_cast<size_t>(seed)) % 50);
  return cells;
}

bool TemporariesIn(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".terrafix-temporary-")) return true;
  }
  return false;
}

// --- No compressor: nothing of the user's is touched ---

TEST(HostileSaves, NoCompressorToRunLeavesTheUsersFilesAsTheyWere) {
  testing::WorkingFolder folder;
  // An uncompressed level of the game's format loads with no compressor.
  testing::WriteGzipped("a.lvl", MapBytes(8, 8, 8, Cells(512, 1)));
  ASSERT_EQ(RunProgram("--convert a.lvl w.dat"), 0);
  testing::WriteWholeFile("world", testing::Gunzip("w.dat"));
  fs::remove("w.dat");

  struct Case {
    const char* Environment;
    const char* Named;  // in the failure
  };
  const Case cases[] = {
      {"TERRAFIX_COMPRESSOR=/nowhere/pigz", "cannot run /nowhere/pigz"},
      {"PATH=/nowhere", "cannot run gzip: there is none on the search path"},
  };
  for (const Case& c : cases) {
    for (const std::string ending : {".lvl", ".cw", ".schematic"}) {
      SCOPED_TRACE(std::string(c.Environment) + " " + ending);
      testing::WriteWholeFile("notes", "my notes\n");
      EXPECT_EQ(RunProgram("--convert world.dat notes" + ending, c.Environment), 1);
      EXPECT_EQ(ReadWholeFile("notes"), "my notes\n");
      EXPECT_FALSE(fs::exists("notes" + ending));
      EXPECT_NE(ReadWholeFile("errors").find(c.Named), std::string::npos) << ReadWholeFile("errors");
      EXPECT_FALSE(TemporariesIn("."));
    }
    // A level of the game's format stays uncompressed beside its name, as
    // ever, where no file of the user's is there.
    SCOPED_TRACE(c.Environment);
    fs::remove("kept");
    EXPECT_EQ(RunProgram("--convert world.dat kept.dat", c.Environment), 1);
    EXPECT_EQ(ReadWholeFile("kept"), ReadWholeFile("world"));
    EXPECT_FALSE(TemporariesIn("."));
  }
}

// The same in the editor: a Save and an export (e) under another format's
// ending touch no file of the user's, and row 1 names the program.
TEST(HostileSaves, NoCompressorToRunInTheEditorSaysWhichAndTouchesNothing) {
  testing::WorkingFolder folder;
  testing::WriteWholeFile("notes", "my notes\n");
  ConsoleEditor editor(folder.Path(), {.Environment = "TERRAFIX_COMPRESSOR=/nowhere/pigz"});
  ASSERT_TRUE(editor.Shows(1, 40, testing::MenuLine));
  ASSERT_TRUE(editor.Save("notes.lvl", "Failed to save notes.lvl: cannot run /nowhere/pigz, press any key..."));
  editor.Type(" ");
  editor.Type("a");
  ASSERT_TRUE(editor.Shows(3, 66, "box 0..255 x 0..255 x 0..63"));
  editor.Type("e");
  ASSERT_TRUE(editor.Shows(1, 40, "Type filename to export"));
  editor.Type("notes");
  editor.Enter();
  ASSERT_TRUE(editor.Shows(1, 40, "Failed to export notes.schematic: cannot run /nowhere/pigz, press any key..."));
  editor.Type(" ");
  EXPECT_EQ(ReadWholeFile("notes"), "my notes\n");
  EXPECT_FALSE(fs::exists("notes.lvl") || fs::exists("notes.schematic"));
  EXPECT_FALSE(TemporariesIn("."));
}

// --- A compressor that ends well having written something else ---

TEST(HostileSaves, ACompressorThatWritesSomethingElseReplacesNoLevel) {
  testing::WorkingFolder folder;
  testing::WriteGzipped("good.lvl", MapBytes(16, 16, 16, Cells(4096, 2)));
  testing::WriteGzipped("new.lvl", MapBytes(16, 16, 16, Cells(4096, 3)));
  const std::string good = ReadWholeFile("good.lvl");
  // Each stand-in decompresses as gzip does and exits 0 on a compression.
  const std::pair<const char*, const char*> writers[] = {
      {"garbage", "printf '\\037\\213\\010\\000garbage'"},
      {"another level", "gzip -c -n good.lvl"},
      {"cut short", "gzip -c -n \"$3\" | head -c 40"},
      {"the level twice", "gzip -c -n \"$3\"; gzip -c -n \"$3\""},
  };
  for (const auto& [what, writes] : writers) {
    SCOPED_TRACE(what);
    testing::WriteWholeFile("stand-in", std::string("#!/bin/sh\ncase \"$1\" in -d) exec gzip \"$@\";; esac\n") + writes +
                                            "\nexit 0\n");
    fs::permissions("stand-in", fs::perms::owner_all);
    EXPECT_EQ(RunProgram("--convert --force new.lvl good.lvl", "TERRAFIX_COMPRESSOR=./stand-in"), 1);
    EXPECT_EQ(ReadWholeFile("good.lvl"), good);
    EXPECT_NE(ReadWholeFile("errors").find("good.lvl: what "), std::string::npos) << ReadWholeFile("errors");
    EXPECT_FALSE(TemporariesIn("."));
  }
}

// --- Schematics in any order of tags, cut anywhere ---

struct Nbt {
  std::string Bytes;
  Nbt& Tag(char type, const std::string& name) {
    Bytes += type;
    Bytes += static_cast<char>(name.size() >> 8);
    Bytes += static_cast<char>(name.size());
    Bytes += name;
    return *this;
  }
  Nbt& Number(uint64_t value, int n) {
    for (int i = n; i-- > 0;) Bytes += static_cast<char>(value >> (8 * i));
    return *this;
  }
  Nbt& Short(const std::string& name, int value) { return Tag(2, name).Number(static_cast<uint16_t>(value), 2); }
  Nbt& Array(const std::string& name, const std::string& bytes) {
    Tag(7, name).Number(bytes.size(), 4);
    Bytes += bytes;
    return *this;
  }
  Nbt& String(const std::string& name, const std::string& text) {
    Tag(8, name).Number(text.size(), 2);
    Bytes += text;
    return *this;
  }
};

// 80 x 30 x 40 (x, up, y): 96,000 cells, more than a load's first look.
constexpr int SchematicWidth = 80, SchematicHeight = 30, SchematicLength = 40;
const std::string SchematicCells = Cells(96'000, 4);

// A schematic whose tags come in `order`: S for the sizes, B Blocks, D Data,
// M Materials, E the compound's end.
std::string Schematic(const std::string& order, const std::string& blocks = SchematicCells) {
  Nbt nbt;
  nbt.Tag(10, "Schematic");
  for (char part : order) {
    switch (part) {
      case 'S':
        nbt.Short("Width", SchematicWidth).Short("Height", SchematicHeight).Short("Length", SchematicLength);
        break;
      case 'B': nbt.Array("Blocks", blocks); break;
      case 'D': nbt.Array("Data", std::string(blocks.size(), '\0')); break;
      case 'M': nbt.String("Materials", "Classic"); break;
      case 'E': nbt.Bytes += '\0'; break;
    }
  }
  return nbt.Bytes;
}

TEST(HostileSaves, SchematicsLoadInAnyOrderOfTagsAndAreRefusedAsCutWhereverTheyAreCut) {
  testing::WorkingFolder folder;
  for (const std::string order : {"MSBDE", "BSMDE", "DBSME", "DSBE", "BDSE", "MDBSE"}) {
    SCOPED_TRACE(order);
    testing::WriteGzipped("s.schematic", Schematic(order));
    ASSERT_EQ(RunProgram("--convert --force s.schematic s.lvl"), 0) << ReadWholeFile("errors");
    const std::string map = testing::Gunzip("s.lvl");
    EXPECT_EQ(map.substr(2, 6), Little(SchematicWidth) + Little(SchematicLength) + Little(SchematicHeight));
    EXPECT_TRUE(map.substr(18) == SchematicCells) << "the cells, in the same order";
  }

  const std::string whole = Schematic("MSBDE");
  const size_t dataAt = whole.size() - 1 - SchematicCells.size();
  struct Refused {
    const char* What;
    std::string Bytes;
    const char* Why;
  };
  const Refused refusals[] = {
      {"cut inside Data", whole.substr(0, dataAt + 5000), "cut short after its cells: the file ends inside its Data"},
      {"cut before its end", whole.substr(0, whole.size() - 1),
       "cut short after its cells: the file ends before the end of its tags"},
      {"cut inside Blocks", whole.substr(0, dataAt - 5000), "cut short"},
      {"cut inside Blocks, sizes after them", Schematic("BSDE").substr(0, 50'000), "cut short"},
      {"two Blocks", Schematic("MSBBDE").substr(0), "a schematic with two tags named Blocks"},
      {"a list of negative length", Schematic("MS") + Nbt().Tag(9, "Entities").Number(10, 1).Number(0xFFFFFFFF, 4).Bytes,
       "a schematic with a list or an array of a negative length"},
  };
  for (const Refused& refused : refusals) {
    SCOPED_TRACE(refused.What);
    fs::remove("r.lvl");
    testing::WriteGzipped("r.schematic", refused.Bytes);
    EXPECT_EQ(RunProgram("--convert r.schematic r.lvl"), 1);
    EXPECT_NE(ReadWholeFile("errors").find(refused.Why), std::string::npos) << ReadWholeFile("errors");
    EXPECT_FALSE(fs::exists("r.lvl"));
  }
}

// A gzip'd text passes for no level, however its first bytes read as sizes.
TEST(HostileSaves, AGzippedTextIsNoLevel) {
  testing::WorkingFolder folder;
  testing::WriteGzipped("notes.lvl", "abcdefaaaaaaaa are my notes, not a map\n");
  EXPECT_EQ(RunProgram("--convert notes.lvl notes.cw"), 1);
  EXPECT_NE(ReadWholeFile("errors").find("not a level of any format the editor knows"), std::string::npos)
      << ReadWholeFile("errors");
}

// --- Several conversions at once give what one at a time gives ---

// 200 levels: conversions, chains (a level converted, then its output
// converted on), replacements (a copy kept, then the level replaced by
// another) and failures (no such level), in one folder.
std::vector<std::string> JobArguments() {
  std::vector<std::string> arguments;
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0: arguments.insert(arguments.end(), {"m" + n + ".lvl", "c" + n + ".schematic", "c" + n + ".schematic", "d" + n + ".lvl"}); break;
      case 1: arguments.insert(arguments.end(), {"m" + n + ".lvl", "copy" + n + ".lvl", "m" + std::to_string(i + 1) + ".lvl", "m" + n + ".lvl"}); break;
      case 2: arguments.insert(arguments.end(), {"missing" + n + ".lvl", "x" + n + ".lvl"}); break;
      default: arguments.insert(arguments.end(), {"m" + n + ".lvl", "o" + n + ".schematic"}); break;
    }
  }
  return arguments;
}

TEST(HostileSaves, AnyNumberOfJobsGivesTheFilesErrorsAndStatusOfOne) {
  struct Run {
    int Status = 0;
    std::string Errors;
    std::map<std::string, std::string> Files;
  };
  std::string arguments;
  for (const std::string& argument : JobArguments()) arguments += " " + argument;
  auto run = [&](int jobs) {
    testing::WorkingFolder folder;
    for (int i = 0; i <= 200; ++i) {
      // Levels of several sizes, larger ones first: replacements race reads.
      const int side = 8 + (200 - i) % 24;
      testing::WriteGzipped("m" + std::to_string(i) + ".lvl", MapBytes(side, side, 8, Cells(size_t(side) * side * 8, i)));
    }
    Run result;
    result.Status = RunProgram("--convert --force --jobs " + std::to_string(jobs) + arguments);
    result.Errors = ReadWholeFile("errors");
    // Each copy holds the level it copied, not the one that replaced it.
    for (int i = 1; i < 200; i += 5) {
      const int side = 8 + (200 - i) % 24;
      EXPECT_TRUE(testing::Gunzip("copy" + std::to_string(i) + ".lvl").substr(18) == Cells(size_t(side) * side * 8, i))
          << "copy" << i << ".lvl";
    }
    fs::remove("errors");
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
      result.Files[entry.path().filename().string()] = ReadWholeFile(entry.path());
    }
    return result;
  };
  const Run one = run(1);
  EXPECT_EQ(one.Status, 1);
  EXPECT_NE(one.Errors.find("terrafix: 40 of 280 levels not converted\n"), std::string::npos) << one.Errors;
  for (int jobs : {2, 8, 64}) {
    SCOPED_TRACE(jobs);
    const Run many = run(jobs);
    EXPECT_EQ(many.Status, one.Status);
    EXPECT_EQ(many.Errors, one.Errors);
    EXPECT_EQ(many.Files.size(), one.Files.size());
    for (const auto& [name, bytes] : one.Files) {
      const auto found = many.Files.find(name);
      EXPECT_TRUE(found != many.Files.end() && found->second == bytes) << name;
    }
  }
}

// A folder of maps spread over machines by GNU parallel, each level one
// --convert (here ':' is this machine, where parallel moves no file): the
// files of one run with --jobs 1.
TEST(HostileSaves, GnuParallelGivesTheFilesOfOneRun) {
  testing::WorkingFolder folder;
  fs::create_directories("spread/maps");
  fs::create_directories("alone/maps");
  for (int i = 0; i < 12; ++i) {
    const std::string map = MapBytes(8 + i, 9, 10, Cells(size_t(8 + i) * 90, i));
    testing::WriteGzipped("spread/maps/m" + std::to_string(i) + ".lvl", map);
    testing::WriteGzipped("alone/maps/m" + std::to_string(i) + ".lvl", map);
  }
  ASSERT_EQ(std::system(("cd spread && parallel --will-cite -S : --trc {.}.schematic " + Binary +
                         " --convert {} {.}.schematic ::: maps/*.lvl 2>/dev/null")
                            .c_str()),
            0);
  ASSERT_EQ(std::system(("cd alone && " + Binary + " --convert --jobs 1 maps/*.lvl --to schematic 2>/dev/null").c_str()),
            0);
  for (int i = 0; i < 12; ++i) {
    const std::string name = "maps/m" + std::to_string(i) + ".schematic";
    EXPECT_EQ(ReadWholeFile("spread/" + name), ReadWholeFile("alone/" + name)) << name;
    EXPECT_FALSE(ReadWholeFile("alone/" + name).empty()) << name;
  }
}

// --- Through the editor in a terminal ---

// The key that answers "press any key" is taken: a z does not undo what was
// just saved, and a second save writes the same level.
TEST(HostileSaves, TheKeyThatAnswersAMessageDoesNothingElse) {
  ConsoleEditor editor;
  ASSERT_TRUE(editor.Shows(1, 1, "Terrafix v0.5"));
  editor.Type("a");
  ASSERT_TRUE(editor.Shows(3, 66, "box 0..255 x 0..255 x 0..63"));
  ASSERT_TRUE(editor.Click(testing::StoneRow, testing::PaletteColumn));
  editor.Type("f");
  ASSERT_TRUE(editor.Shows(1, 40, "Filled 4,194,304 cells "));
  ASSERT_TRUE(editor.Save("s", "File saved as 's'"));
  editor.Type("z");
  ASSERT_TRUE(editor.Shows(1, 40, testing::MenuLine));
  const std::string first = testing::Gunzip(editor.Path() / "s.dat");
  ASSERT_TRUE(editor.Save("t", "File saved as 't'"));
  editor.Type(" ");
  EXPECT_TRUE(testing::Gunzip(editor.Path() / "t.dat") == first) << "the level as it was saved";
  EXPECT_EQ(first.substr(319, 4), std::string(4, '\1'));
}

TEST(HostileSaves, MessagesSayWhatHappened) {
  testing::WorkingFolder folder;
  // A map with a wrong check sum: gzip's reason, on row 1.
  testing::WriteGzipped("bad.lvl", MapBytes(8, 8, 8, Cells(512, 5)));
  std::string bad = ReadWholeFile("bad.lvl");
  bad[bad.size() - 8] ^= 0x55;
  testing::WriteWholeFile("bad.lvl", bad);
  testing::WriteGzipped("village.lvl", MapBytes(8, 8, 8, Cells(512, 6)));

  ConsoleEditor editor(folder.Path(), {});
  ASSERT_TRUE(editor.Shows(1, 1, "Terrafix v0.5"));
  ASSERT_TRUE(editor.Load("bad.lvl", "Failed to decompress bad.lvl: invalid compressed data--crc error, press any key..."));
  editor.Type(" ");
  // A name without an ending stands for the one level of that name.
  ASSERT_TRUE(editor.Load("village", testing::MenuLine));
  // Saved under another format's ending, the message names that file.
  ASSERT_TRUE(editor.Save("copy.lvl", "File saved as 'copy.lvl', press any key to continue..."));
  editor.Type(" ");
  EXPECT_TRUE(testing::Gunzip("copy.lvl").substr(18) == Cells(512, 6)) << "village.lvl was loaded";
  fs::copy_file("copy.lvl", "village.cw");
  ASSERT_TRUE(editor.Load("village", "Several levels have that name (village.cw, village.lvl): type one with its ending"));
  editor.Type(" ");
}

}  // namespace
}  // namespace terrafix
