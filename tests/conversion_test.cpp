// Levels go from format to format and back with every cell kept: the game's
// level (written and read by the JDK) to a schematic and a ClassicWorld
// (read by prismarine-nbt) to a server map, a schematic again and back to
// the game's level, through `terrafix --convert` and through Load and Save
// in the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console_editor.h"
#include "files/load_save_commands.h"

namespace terrafix {
namespace {

namespace fs = std::filesystem;
using testing::CommandOutput;
using testing::ConsoleEditor;
using testing::ConsoleStart;
using testing::Gunzip;

const std::string Binary = TERRAFIX_BINARY;
const std::string Java = TERRAFIX_JAVA_SOURCES;

struct Size {
  int Width, Length, Height;  // the game's width, height and depth
  std::string Text() const {
    return std::to_string(Width) + " " + std::to_string(Length) + " " + std::to_string(Height);
  }
};
const Size Sizes[] = {{64, 64, 64}, {256, 256, 64}, {512, 128, 512}};

// The JDK's level of that size as name.dat (its cells i % 47); the cells as
// the JDK reads them back are in name.cells.
void WriteJavaLevel(const std::string& name, const Size& size) {
  if (!fs::exists("classes")) {
    ASSERT_EQ(std::system(("javac -d classes " + Java + "/Level.java " + Java + "/LevelTool.java " + Java +
                           "/ReadLevel.java").c_str()),
              0);
  }
  ASSERT_EQ(std::system(("java -cp classes com.mojang.minecraft.level.LevelTool write " + name + ".raw " +
                         size.Text() + " && gzip -n " + name + ".raw && mv " + name + ".raw.gz " + name + ".dat")
                            .c_str()),
            0);
}

// What the JDK reads of a .dat: its cells, whatever the rest is.
std::string JavaCells(const std::string& name) {
  const std::string command = "gzip -dc " + name + ".dat > " + name + ".check && java -cp classes " +
                              "com.mojang.minecraft.level.ReadLevel " + name + ".check " + name + ".cells >/dev/null";
  if (std::system(command.c_str()) != 0) return "the JDK could not read " + name + ".dat";
  return testing::ReadWholeFile(name + ".cells");
}

// What prismarine-nbt reads of a world: its size and the cells at a few places.
std::string NodeWorld(const std::string& file, size_t cells) {
  return CommandOutput("NODE_PATH='" TERRAFIX_NODE_MODULES "' node '" TERRAFIX_NODE_SOURCES
                       "/classic_world.js' read " + file + " 0 1 " + std::to_string(cells / 3) + " " +
                       std::to_string(cells - 1) + " | sed -n 2p");
}

// The same of a schematic, with its Data.
std::string NodeSchematic(const std::string& file, size_t cells) {
  return CommandOutput("NODE_PATH='" TERRAFIX_NODE_MODULES "' node '" TERRAFIX_NODE_SOURCES
                       "/schematic.js' read " + file + " 0 1 " + std::to_string(cells / 3) + " " +
                       std::to_string(cells - 1) + " | sed -n 2,3p");
}

std::string ExpectedWorld(size_t cells) {
  std::string text = "blocks=" + std::to_string(cells) + " at=";
  for (size_t i : {size_t{0}, size_t{1}, cells / 3, cells - 1}) text += std::to_string(i % 47) + (i + 1 < cells ? "," : "");
  return text + "\n";
}

// The map's header: the identifier and the size, little-endian.
std::string MapSize(const std::string& file) {
  const std::string map = Gunzip(file);
  std::string size;
  for (int i = 0; i < 4; ++i) size += std::to_string(uint8_t(map[2 * i]) | uint8_t(map[2 * i + 1]) << 8) + " ";
  return size + std::to_string(map.size());
}

std::string ExpectedMapSize(const Size& s) {
  const size_t cells = size_t(s.Width) * s.Length * s.Height;
  return "1874 " + s.Text() + " " + std::to_string(18 + cells);
}

TEST(Conversion, EveryFormatToTheNextAndBackKeepsEveryCell) {
  testing::WorkingFolder folder;
  fs::copy_file(fs::path(TERRAFIX_DATA) / "headers.dat", "headers.dat");
  for (const Size& size : Sizes) {
    SCOPED_TRACE(size.Text());
    const size_t cells = size_t(size.Width) * size.Length * size.Height;
    WriteJavaLevel("level", size);
    const std::string original = JavaCells("level");
    ASSERT_EQ(original.size(), cells);
    ASSERT_EQ(std::system((Binary + " --convert level.dat build.schematic build.schematic world.cw world.cw map.lvl "
                                    "map.lvl again.schematic")
                               .c_str()),
              0);
    const std::string schematic = ExpectedWorld(cells) + "data=" + std::to_string(cells) + " nonzero=0\n";
    EXPECT_EQ(NodeSchematic("build.schematic", cells), schematic);
    EXPECT_EQ(NodeWorld("world.cw", cells), ExpectedWorld(cells));
    EXPECT_EQ(MapSize("map.lvl"), ExpectedMapSize(size));
    EXPECT_EQ(NodeSchematic("again.schematic", cells), schematic);
    ASSERT_EQ(std::system((Binary + " --convert again.schematic back.dat").c_str()), 0);
    EXPECT_TRUE(JavaCells("back") == original);
    for (const char* file : {"level.dat", "build.schematic", "world.cw", "map.lvl", "again.schematic", "back.dat"}) {
      fs::remove(file);
    }
  }
}

// The spawn as each format keeps it, in the game's axes (y up), read by
// readers the editor did not write: the JDK, prismarine-nbt, and the map's
// header read here as the format lays it out (x, z, y, heading, pitch).
std::string JavaSpawn(const std::string& name) {
  return CommandOutput("gzip -dc " + name + " > spawn.raw && java -cp classes com.mojang.minecraft.level.ReadLevel "
                       "spawn.raw spawn.cells | grep spawn=");
}
std::string NodeSpawn(const std::string& name) {
  return CommandOutput("NODE_PATH='" TERRAFIX_NODE_MODULES "' node '" TERRAFIX_NODE_SOURCES "/classic_world.js' spawn " +
                       name);
}
std::string MapSpawn(const std::string& name) {
  const std::string map = Gunzip(name);
  auto number = [&](size_t at) { return std::to_string(uint8_t(map[at]) | uint8_t(map[at + 1]) << 8); };
  return number(8) + "," + number(12) + "," + number(10) + "," + std::to_string(int(map[14])) + "," +
         std::to_string(int(map[15])) + "\n";
}

// What --convert says, and its status, but for the progress lines.
std::string Converted(const std::string& arguments) {
  return CommandOutput("{ " + Binary + " --convert " + arguments + "; echo $?; } 2>&1 | grep -v ' -> '");
}

// The spawn goes with the level from format to format, its heading and
// pitch where both formats keep them (the game's level keeps neither as a
// byte). One outside the level (a cut level's) moves to the middle, on the
// first air above what is highest there, and the run says so. A level of no
// spawn of its own (a schematic) gets that place without a word, never the
// template's.
TEST(Conversion, TheSpawnGoesWithTheLevel) {
  testing::WorkingFolder folder;
  fs::copy_file(fs::path(TERRAFIX_DATA) / "headers.dat", "headers.dat");
  ASSERT_EQ(std::system("NODE_PATH='" TERRAFIX_NODE_MODULES "' node '" TERRAFIX_NODE_SOURCES
                        "/classic_world.js' write world.cw 32 16 32"),
            0);  // Spawn X 5, Y 6, Z 7, H 1, P 2
  ASSERT_EQ(NodeSpawn("world.cw"), "5,6,7,1,2\n");
  EXPECT_EQ(Converted("world.cw map.lvl map.lvl level.dat level.dat back.cw map.lvl direct.cw"), "0\n");
  EXPECT_EQ(MapSpawn("map.lvl"), "5,6,7,1,2\n");
  WriteJavaLevel("cut", {64, 64, 64});  // (compiles the JDK's classes; its spawn fields are past 1000)
  EXPECT_EQ(JavaSpawn("level.dat"), "spawn=5,6,7\n");
  EXPECT_EQ(NodeSpawn("back.cw"), "5,6,7,0,0\n");
  EXPECT_EQ(NodeSpawn("direct.cw"), "5,6,7,1,2\n");

  // The cells are i % 47: the column (32, 32) of the 64 x 64 x 64 level has
  // its highest block at 63, the top, where the spawn stands.
  const std::string cut = JavaSpawn("cut.dat");
  ASSERT_EQ(cut.rfind("spawn=10", 0), 0u) << cut;
  const std::string x = cut.substr(6, 4), y = cut.substr(11, 4), z = cut.substr(16, 4);
  EXPECT_EQ(Converted("cut.dat cut.cw"),
            "terrafix: cut.cw: the spawn (" + x + ", " + z + ", " + y + ") lay outside the level: moved to (32, 32, 63)\n0\n");
  EXPECT_EQ(NodeSpawn("cut.cw"), "32,63,32,0,0\n");
  EXPECT_EQ(Converted("world.cw small.schematic small.schematic small.dat"), "0\n");
  EXPECT_EQ(JavaSpawn("small.dat"), "spawn=16,15,16\n");
}

// --new writes a level as New makes it, of any size, in the format its
// name's ending names: of 256 x 256 x 64, the template's header, stone up to
// 25, dirt 26..30, grass at 31 and the template's trailer; of other sizes
// the ground's top halfway up, read back by readers the editor did not
// write. Bad sides and names are refused with why, and nothing is written.
TEST(NewLevel, OfAnySizeFromTheCommandLine) {
  testing::WorkingFolder folder;
  fs::copy_file(fs::path(TERRAFIX_DATA) / "headers.dat", "headers.dat");
  auto run = [](const std::string& arguments) {
    // What it says first (a refusal's usage text after it left out), and its status.
    return CommandOutput("out=$(" + Binary + " --new " + arguments +
                         " 2>&1); status=$?; [ -z \"$out\" ] || printf '%s\\n' \"$out\" | head -n 1; echo $status");
  };
  EXPECT_EQ(run("256 256 64 new.dat"), "0\n");
  const std::string headers = testing::ReadWholeFile("headers.dat");
  std::string cells(size_t{256} * 256 * 64, '\0');
  for (size_t z = 0; z < 32; ++z) std::fill_n(cells.begin() + z * 65536, 65536, z < 26 ? '\1' : z < 31 ? '\3' : '\2');
  EXPECT_TRUE(Gunzip("new.dat") == headers.substr(0, 319) + cells + headers.substr(319, 75));

  EXPECT_EQ(run("64 32 16 small.cw"), "0\n");
  // Grass at 7, dirt 2..6, stone 0..1: cells 0 (stone), 6 x 2048 (dirt), 7 x 2048 (grass), 8 x 2048 (air).
  EXPECT_EQ(CommandOutput("NODE_PATH='" TERRAFIX_NODE_MODULES "' node '" TERRAFIX_NODE_SOURCES
                          "/classic_world.js' read small.cw 0 12288 14336 16384 | sed -n 2p"),
            "blocks=32768 at=1,3,2,0\n");
  EXPECT_EQ(NodeSpawn("small.cw"), "32,8,16,0,0\n");  // the middle, on the grass
  EXPECT_EQ(run("1 1 1 one.lvl"), "0\n");
  EXPECT_EQ(MapSize("one.lvl"), "1874 1 1 1 19");
  EXPECT_EQ(Gunzip("one.lvl")[18], '\2');

  const std::pair<std::string, std::string> refused[] = {
      {"0 1 1 x.dat", "terrafix: '0' is no side of a level: each side is 1 to 32767\n2\n"},
      {"32768 1 1 x.dat", "terrafix: '32768' is no side of a level: each side is 1 to 32767\n2\n"},
      {"abc 1 1 x.dat", "terrafix: 'abc' is no side of a level: each side is 1 to 32767\n2\n"},
      {"1 -5 1 x.dat", "terrafix: '-5' is no side of a level: each side is 1 to 32767\n2\n"},
      {"1 1 x.dat", "terrafix: --new takes WIDTH LENGTH HEIGHT NAME\n2\n"},
      {"1 1 1 x.png", "terrafix: the name to write x.png has no ending of a level (.dat, .cw, .lvl or .schematic)\n2\n"},
      {"2 2 2 small.cw", "terrafix: small.cw: it exists (--force replaces it)\n1\n"},
      {"30000 30000 30000 huge.lvl", "terrafix: huge.lvl: a level of 30000 x 30000 x 30000 needs 25147 GiB, more than "
                                     "this machine has\n1\n"},
  };
  for (const auto& [arguments, said] : refused) EXPECT_EQ(run(arguments), said) << arguments;
  EXPECT_FALSE(fs::exists("x.dat") || fs::exists("x.png") || fs::exists("huge.lvl"));
  EXPECT_EQ(NodeSpawn("small.cw"), "32,8,16,0,0\n") << "kept";
  EXPECT_EQ(run("--force 2 2 2 small.cw"), "0\n");
  EXPECT_EQ(NodeSpawn("small.cw"), "1,1,1,0,0\n");  // grass at 0, the spawn on it
}

// A schematic of the later game's numbering converts with its blocks mapped,
// and says so on standard error as Load says it on row 1.
TEST(Conversion, AnAlphaSchematicConvertsMappedAndSaysSo) {
  testing::WorkingFolder folder;
  fs::copy_file(fs::path(TERRAFIX_DATA) / "headers.dat", "headers.dat");
  ASSERT_EQ(std::system("NODE_PATH='" TERRAFIX_NODE_MODULES "' node '" TERRAFIX_NODE_SOURCES
                        "/schematic.js' write later.schematic 5 7 11 alpha"),
            0);
  EXPECT_EQ(CommandOutput(Binary + " --convert later.schematic later.lvl 2>&1; echo $?"),
            "terrafix: later.schematic: Mapped 273 cells of 10 kinds the game lacks; 54 became stone; saves as "
            "Classic\n0\n");
  const std::string map = Gunzip("later.lvl");
  ASSERT_EQ(map.size(), 18u + 385u);
  EXPECT_EQ(int(uint8_t(map[18 + 1])), 22) << "orange wool as orange cloth";
}

// Several levels at once with --to: a progress line for each, one line for
// each that fails, the others converted, and the status says not all were;
// an existing output is kept unless --force.
TEST(Conversion, ManyLevelsWithFailuresProgressAndForce) {
  testing::WorkingFolder folder;
  fs::copy_file(fs::path(TERRAFIX_DATA) / "headers.dat", "headers.dat");
  WriteJavaLevel("one", Sizes[0]);
  ASSERT_EQ(std::system((Binary + " --convert one.dat two.lvl").c_str()), 0);
  testing::WriteGzipped("notes.dat", "a text, not a level");
  testing::WriteWholeFile("kept.cw", "the user's own file");
  const std::string run = Binary + " --convert one.dat notes.dat missing.lvl two.lvl --to cw 2>errors; echo $?";
  EXPECT_EQ(CommandOutput(run), "1\n");
  const std::string errors = testing::ReadWholeFile("errors");
  for (const char* line : {"terrafix: [1/4] one.dat -> one.cw\n", "terrafix: [4/4] two.lvl -> two.cw\n",
                           "terrafix: notes.dat: not a level of any format the editor knows",
                           "terrafix: missing.lvl: there is no missing.lvl\n", "terrafix: 2 of 4 levels not converted\n"}) {
    EXPECT_NE(errors.find(line), std::string::npos) << line << " in\n" << errors;
  }
  EXPECT_TRUE(fs::exists("one.cw") && fs::exists("two.cw"));
  EXPECT_FALSE(fs::exists("notes.cw") || fs::exists("missing.cw"));

  EXPECT_EQ(CommandOutput(Binary + " --convert one.dat kept.cw 2>errors; echo $?"), "1\n");
  EXPECT_EQ(testing::ReadWholeFile("errors"), "terrafix: one.dat: kept.cw exists (--force replaces it)\n");
  EXPECT_EQ(testing::ReadWholeFile("kept.cw"), "the user's own file");
  EXPECT_EQ(CommandOutput(Binary + " --convert --force one.dat kept.cw 2>errors; echo $?"), "0\n");
  EXPECT_EQ(NodeWorld("kept.cw", 64 * 64 * 64), ExpectedWorld(64 * 64 * 64));
  EXPECT_EQ(CommandOutput(Binary + " --convert one.dat 2>/dev/null; echo $?"), "2\n");
  EXPECT_EQ(CommandOutput(Binary + " --convert one.dat out.png 2>&1; echo $?"),
            "terrafix: one.dat: the name to write out.png has no ending of a level (.dat, .cw, .lvl or .schematic)\n1\n");
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".terrafix-temporary-")) << "left behind";
  }
}

// The same round trip through Load and Save in the real program.
TEST(Conversion, LoadAndSaveInTheProgramKeepEveryCell) {
  testing::WorkingFolder folder;
  for (const Size& size : Sizes) {
    SCOPED_TRACE(size.Text());
    const size_t cells = size_t(size.Width) * size.Length * size.Height;
    WriteJavaLevel("level", size);
    const std::string original = JavaCells("level");
    ConsoleEditor editor(folder.Path(), ConsoleStart{});
    ASSERT_TRUE(editor.Shows(1, 40, testing::MenuLine));
    ASSERT_TRUE(editor.Load("level", testing::MenuLine));
    const auto save = [&](const std::string& name) {
      // (Saved under another format's ending, the message names the file with it.)
      ASSERT_TRUE(editor.Save(name, "File saved as '" + name + "'"));
      editor.Type("k");
      ASSERT_TRUE(editor.Shows(1, 40, testing::MenuLine));
    };
    // The JDK's level has its spawn fields past 1000, outside the level: the
    // new world's spawn stands in the middle, on the first air above the
    // highest of the cells (i % 47) there, and row 1 says so first.
    const std::string spawn = JavaSpawn("level.dat");
    ASSERT_EQ(spawn.rfind("spawn=10", 0), 0u) << spawn;
    const int x = size.Width / 2, y = size.Length / 2;
    int top = size.Height - 1;
    while (top > 0 && (size_t(top * size.Length + y) * size.Width + x) % 47 == 0) --top;
    const std::string moved = "The spawn (" + spawn.substr(6, 4) + ", " + spawn.substr(16, 4) + ", " + spawn.substr(11, 4) +
                              ") lay outside the level: moved to (" + std::to_string(x) + ", " + std::to_string(y) +
                              ", " + std::to_string(std::min(top + 1, size.Height - 1)) + ")";
    ASSERT_TRUE(editor.Save("world.cw", moved));
    editor.Type("k");
    ASSERT_TRUE(editor.Shows(1, 40, "File saved as 'world.cw'"));
    editor.Type("k");
    ASSERT_TRUE(editor.Shows(1, 40, testing::MenuLine));
    ASSERT_TRUE(editor.Load("world.cw", testing::MenuLine));
    save("map.lvl");
    ASSERT_TRUE(editor.Load("map.lvl", testing::MenuLine));
    save("back");
    EXPECT_EQ(NodeWorld("world.cw", cells), ExpectedWorld(cells));
    EXPECT_EQ(MapSize("map.lvl"), ExpectedMapSize(size));
    EXPECT_TRUE(JavaCells("back") == original);
    editor.Key("q");
    for (const char* file : {"level.dat", "world.cw", "map.lvl", "back.dat"}) fs::remove(file);
  }
}

}  // namespace
}  // namespace terrafix
