// Load and Save through the real program in a terminal, against everything
// that used to lose a level or leave the folder in a state the next command
// misread: files left by the game or by an earlier editor, limits, kills,
// broken and hostile files, a level folder's own programs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "console_editor.h"
#include "files/levels_folder.h"
#include "files/load_save_commands.h"
#include "formats/header_template.h"
#include "memory_screen.h"

namespace terrafix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ConsoleEditor;
using testing::ConsoleStart;
using testing::Gunzip;
using testing::MenuLine;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

// The uncompressed level file of an all-air level with one cell set, as the
// editor saves it with the project's headers.dat (an all-air level: value 0).
std::string LevelFile(int value) {
  // Headers.dat is copied by a relative name and ReadHeaderTemplate takes no path, so both depend
  // on the current folder while scratch lives.
  testing::WorkingFolder scratch;
  fs::copy_file(fs::path(TERRAFIX_DATA) / "headers.dat", "headers.dat");
  HeaderTemplate header;
  ReadHeaderTemplate(header);
  auto grid = std::make_unique<Level>();
  // One cell at 7, 8, 9 gets the value; with value 0 nothing differs from air, which gives the
  // blank level a fresh editor saves.
  WriteCell(*grid, 7, 8, 9, value);
  return testing::LevelFileOf(*grid, header);
}

using testing::WriteGzipped;

// Scripts stand in for gzip.exe in a level folder: they record that they ran, then delay, hang or
// hand over to the system's gzip.
void MakeScript(const fs::path& file, const std::string& body) {
  WriteWholeFile(file, "#!/bin/sh\n" + body + "\n");
  // Mode 0755 makes the script runnable, so the editor's lookup of gzip.exe finds a program and
  // not a plain file.
  chmod(file.c_str(), 0755);
}

// The names in a folder, headers.dat aside.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    // Headers.dat is left out because most cases copy it in before starting, and only the editor's
    // own leftovers matter.
    if (e.path().filename() != "headers.dat") names.insert(e.path().filename().string());
  }
  return names;
}

// Castle and Village differ only in that one cell (5 against 12), so comparing contents tells
// which level ended up in which file.
const std::string Castle = LevelFile(5), Village = LevelFile(12);
const std::string SavedWorld = "File saved as 'world'";
// Screens and loads are matched against this 60-character prefix of the failure message rather
// than the whole text.
const std::string Failed(CompressorFailureMessage.substr(0, 60));

// Each case runs in a folder of its own: Prepare, then the editor starts and shows its banner,
// then Act, then Check.
struct Case {
  const char* What;
  ConsoleStart Start;
  std::function<void(const fs::path&)> Prepare;  // the folder, before the editor starts
  std::function<void(ConsoleEditor&)> Act;       // asserts what the editor shows
  std::function<void(ConsoleEditor&)> Check;     // asserts the files afterwards
};

TEST(FileSafety, EachWayALevelUsedToBeLost) {
  // Used by reference in two cases below; with ".dat" added the file name is 254 characters long.
  const std::string longName(250, 'n');
  const Case cases[] = {
      {"a load leaves name.dat for the game, so a later save asks before replacing it", {},
       [](const fs::path& f) { WriteGzipped(f / "castle.dat", Castle), WriteGzipped(f / "village.dat", Village); },
       [](ConsoleEditor& e) {
         // Both loads must leave only castle.dat and village.dat, as the check shows, and
         // castle.dat still exists when the Save comes.
         ASSERT_TRUE(e.Load("castle", MenuLine));
         ASSERT_TRUE(e.Load("village", MenuLine));
         // Saving under a name that was just loaded still asks the question, because castle.dat is
         // on disk.
         ASSERT_TRUE(e.Save("castle", ReplaceQuestion("castle")));
         // Answering n must return to the menu with castle.dat untouched, even though the editor
         // now holds Village.
         e.Type("n"), e.Enter();
         ASSERT_TRUE(e.Shows(1, 40, MenuLine));
       },
       [](ConsoleEditor& e) {
         EXPECT_TRUE(Gunzip(e.Path() / "castle.dat") == Castle);
         EXPECT_TRUE(Gunzip(e.Path() / "village.dat") == Village);
         EXPECT_EQ(FilesIn(e.Path()), (std::set<std::string>{"castle.dat", "village.dat"}));
       }},
      {"a level kept aside by an earlier editor comes back where name.dat is missing", {},
       [](const fs::path& f) {
         // World.dat is missing, so loading world must put the kept copy back under world.dat.
         WriteGzipped(f / "world.dat.terrafix-kept", Castle);
         // Other.dat exists, so its kept copy must be left as it is.
         WriteGzipped(f / "other.dat", Village), WriteGzipped(f / "other.dat.terrafix-kept", Castle);
       },
       [](ConsoleEditor& e) { ASSERT_TRUE(e.Load("world", MenuLine)); },
       [](ConsoleEditor& e) {
         EXPECT_TRUE(Gunzip(e.Path() / "world.dat") == Castle);
         EXPECT_TRUE(Gunzip(e.Path() / "other.dat") == Village);
         EXPECT_TRUE(Gunzip(e.Path() / "other.dat.terrafix-kept") == Castle);
         EXPECT_EQ(FilesIn(e.Path()), (std::set<std::string>{"world.dat", "other.dat", "other.dat.terrafix-kept"}));
       }},
      {"a limit on file sizes fails the save and ends nothing", {.Before = "ulimit -f 2000"},
       [](const fs::path& f) { WriteGzipped(f / "world.dat", Castle); },
       [](ConsoleEditor& e) {
         ASSERT_TRUE(e.Save("world", ReplaceQuestion("world")));
         // The replace is accepted; the write then runs into the shell's file size limit set by
         // Before.
         e.Type("y"), e.Enter();
         ASSERT_TRUE(e.Shows(1, 40, Failed));
         e.Type(" ");  // (the key that answers the message does nothing else)
         ASSERT_TRUE(e.Shows(1, 40, MenuLine));
         // On the screen, j moves x from 0 to 1, which only an editor that is still taking keys
         // can show.
         e.Type("j");
         ASSERT_TRUE(e.Shows(2, 40, "   x: 1 "));  // still running
       },
       [](ConsoleEditor& e) {
         EXPECT_TRUE(Gunzip(e.Path() / "world.dat") == Castle);
         EXPECT_EQ(FilesIn(e.Path()), std::set<std::string>{"world.dat"});
         // The errors file lives beside the folder, in Side(); its line names the command, the
         // level and the system's reason.
         EXPECT_NE(ReadWholeFile(e.Side() / "errors").find("terrafix: save world: write: File too large"),
                   std::string::npos);
       }},
      {"levels of a wrong length load and their names stay free", {},
       [](const fs::path& f) {
         // Three lengths: one byte short, one byte over, and cut to the first 1000 bytes.
         WriteGzipped(f / "short.dat", Castle.substr(0, Castle.size() - 1));
         WriteGzipped(f / "long.dat", Castle + "x");
         WriteGzipped(f / "cut.dat", Castle.substr(0, 1000));
       },
       [](ConsoleEditor& e) {
         // Each level is loaded and then saved under its own name, so each Save meets an existing
         // file and is answered y.
         for (const char* name : {"short", "long", "cut"}) {
           ASSERT_TRUE(e.Load(name, MenuLine)) << name;
           ASSERT_TRUE(e.Save(name, ReplaceQuestion(name))) << name;
           e.Type("y"), e.Enter();
           ASSERT_TRUE(e.Shows(1, 40, "File saved as '" + std::string(name) + "'")) << name;
           e.Type(" ");
         }
       },
       [](ConsoleEditor& e) {
         EXPECT_TRUE(Gunzip(e.Path() / "short.dat") == Castle);  // the missing trailer byte from the template
         // The extra byte is dropped, so the saved file is a level of the right length again.
         EXPECT_TRUE(Gunzip(e.Path() / "long.dat") == Castle);
         EXPECT_TRUE(Gunzip(e.Path() / "cut.dat") == LevelFile(0));  // its cell was in the missing part
         EXPECT_EQ(FilesIn(e.Path()), (std::set<std::string>{"short.dat", "long.dat", "cut.dat"}));
       }},
      {"a small file that decompresses into a gigabyte is refused", {},
       [](const fs::path& f) {
         // One gigabyte of zeros compresses to a small file, so only the decompressed size can
         // show the problem.
         std::system(("head -c 1073741824 /dev/zero | gzip -c > '" + (f / "bomb.dat").string() + "'").c_str());
       },
       [](ConsoleEditor& e) { ASSERT_TRUE(e.Load("bomb", Failed)); },
       [](ConsoleEditor& e) {
         EXPECT_EQ(FilesIn(e.Path()), std::set<std::string>{"bomb.dat"});
         // The load stops once gzip's output passes the size of a level, and bomb.dat stays as the
         // only file.
         EXPECT_NE(ReadWholeFile(e.Side() / "errors").find("terrafix: load bomb: gzip wrote more than a level holds"),
                   std::string::npos);
       }},
      {"gzip's warning about trailing garbage fails the load and changes nothing", {},
       [](const fs::path& f) {
         WriteGzipped(f / "world.dat", Castle);
         // Bytes are appended after a whole gzip stream, so decompression gives the level but also
         // a warning.
         WriteWholeFile(f / "world.dat", ReadWholeFile(f / "world.dat") + "garbage");
       },
       [](ConsoleEditor& e) {
         ASSERT_TRUE(e.Load("world", Failed));
         e.Type(" ");
         // After the message is answered the menu is back, and the position line still reads zero.
         ASSERT_TRUE(e.Shows(3, 40, "   mx:"));
         EXPECT_EQ(e.At(2, 40, 36), "   x: 0          y: 0          z: 0 ");
       },
       [](ConsoleEditor& e) {
         EXPECT_EQ(FilesIn(e.Path()), std::set<std::string>{"world.dat"});
         // A warning makes gzip exit with status 2, and the editor treats that as a failed load.
         EXPECT_NE(ReadWholeFile(e.Side() / "errors").find("terrafix: load world: gzip exited 2"), std::string::npos);
       }},
      {"started from the menu, a level folder's gzip.exe is never run",
       {.Environment = "HOME=home", .Arguments = "--desktop", .CopyTemplate = false},
       [](const fs::path& f) {
         // With HOME=home and --desktop the levels folder is home/Terrafix, and the template is
         // copied there by hand because CopyTemplate is false.
         fs::create_directories(f / "home/Terrafix");
         fs::copy_file(fs::path(TERRAFIX_DATA) / "headers.dat", f / "home/Terrafix/headers.dat");
         // The script would leave a file named ran before handing over to the system's gzip.
         MakeScript(f / "home/Terrafix/gzip.exe", "touch ran; exec gzip \"$@\"");
       },
       [](ConsoleEditor& e) { ASSERT_TRUE(e.Save("world", SavedWorld)); },
       [](ConsoleEditor& e) {
         EXPECT_TRUE(Gunzip(e.Path() / "home/Terrafix/world.dat") == LevelFile(0));
         // No ran file means the folder's gzip.exe was passed over, while world.dat still got
         // compressed.
         EXPECT_FALSE(fs::exists(e.Path() / "home/Terrafix/ran"));
       }},
      {"started from a shell there, the folder's gzip.exe is run", {},
       [](const fs::path& f) { MakeScript(f / "gzip.exe", "touch ran; exec gzip \"$@\""); },
       [](ConsoleEditor& e) { ASSERT_TRUE(e.Save("world", SavedWorld)); },
       [](ConsoleEditor& e) {
         EXPECT_TRUE(Gunzip(e.Path() / "world.dat") == LevelFile(0));
         // The same script started from a shell in the folder does run, and the level it hands on
         // is still correct.
         EXPECT_TRUE(fs::exists(e.Path() / "ran"));
       }},
      {"a gzip.exe that is not a program gives way to the system's", {},
       [](const fs::path& f) { WriteWholeFile(f / "gzip.exe", "MZ not for this system"); },
       [](ConsoleEditor& e) { ASSERT_TRUE(e.Save("world", SavedWorld)); },
       [](ConsoleEditor& e) { EXPECT_TRUE(Gunzip(e.Path() / "world.dat") == LevelFile(0)); }},
      {"Esc stops a gzip.exe that never ends", {},
       [](const fs::path& f) {
         WriteGzipped(f / "world.dat", Castle);
         // The script marks that it started and then sleeps for ten minutes, so only Escape can
         // end the save.
         MakeScript(f / "gzip.exe", "touch running; exec sleep 600");
       },
       [](ConsoleEditor& e) {
         ASSERT_TRUE(e.Save("world", ReplaceQuestion("world")));
         e.Type("y"), e.Enter();
         // This waits up to 10 s, in 100 ms steps, so that Escape arrives while gzip.exe is
         // running.
         for (int i = 0; i < 100 && !fs::exists(e.Path() / "running"); ++i) std::this_thread::sleep_for(100ms);
         e.Key("Escape");
         ASSERT_TRUE(e.Shows(1, 40, Failed));
       },
       [](ConsoleEditor& e) {
         EXPECT_TRUE(Gunzip(e.Path() / "world.dat") == Castle);
         // Gzip.exe and running are the test's own files, so no temporary or kept copy may remain.
         EXPECT_EQ(FilesIn(e.Path()), (std::set<std::string>{"world.dat", "gzip.exe", "running"}));
         EXPECT_NE(ReadWholeFile(e.Side() / "errors").find("terrafix: save world: gzip.exe stopped"), std::string::npos);
       }},
      {"a name of 250 characters is replaced like any other", {}, [](const fs::path&) {},
       [&](ConsoleEditor& e) {
         // The first Save makes the file; only the first 20 characters of the name are matched on
         // the screen.
         ASSERT_TRUE(e.Save(longName, "File saved as '" + longName.substr(0, 20)));
         e.Type(" ");
         // The second Save of the same name must ask the replace question, found here by the
         // name's first 20 characters.
         ASSERT_TRUE(e.Save(longName, longName.substr(0, 20)));
         e.Type("y"), e.Enter();
         ASSERT_TRUE(e.Shows(1, 40, "File saved as '" + longName.substr(0, 20)));
       },
       [&](ConsoleEditor& e) { EXPECT_EQ(FilesIn(e.Path()), std::set<std::string>{longName + ".dat"}); }},
      {"a replaced level keeps its mode", {},
       [](const fs::path& f) {
         WriteGzipped(f / "world.dat", Castle);
         // Mode 0640 differs from what a newly made file would usually get, so keeping it is
         // visible in the check.
         chmod((f / "world.dat").c_str(), 0640);
       },
       [](ConsoleEditor& e) {
         ASSERT_TRUE(e.Save("world", ReplaceQuestion("world")));
         e.Type("y"), e.Enter();
         ASSERT_TRUE(e.Shows(1, 40, SavedWorld));
       },
       [](ConsoleEditor& e) {
         struct stat info;
         ASSERT_EQ(stat((e.Path() / "world.dat").c_str(), &info), 0);
         // Masking with 07777 keeps the permission and special bits and drops the file type bits.
         EXPECT_EQ(info.st_mode & 07777, 0640u);
         EXPECT_TRUE(Gunzip(e.Path() / "world.dat") == LevelFile(0));
       }},
      {"with no compressor to run, the whole level stays uncompressed", {.Environment = "PATH=/nonexistent"},
       [](const fs::path&) {}, [](ConsoleEditor& e) { ASSERT_TRUE(e.Save("world", Failed)); },
       [](ConsoleEditor& e) {
         // With no gzip on PATH the level is written uncompressed under the bare name, without
         // .dat, and it holds the whole level.
         EXPECT_TRUE(ReadWholeFile(e.Path() / "world") == LevelFile(0));
         EXPECT_EQ(FilesIn(e.Path()), std::set<std::string>{"world"});
         EXPECT_NE(ReadWholeFile(e.Side() / "errors").find("terrafix: save world: cannot run"), std::string::npos);
       }},
      {"the editor removes only its own temporaries, never a user's file of a like name", {},
       [](const fs::path& f) {
         // The first two names only share the prefix; the third has the editor's own form of name
         // but holds a user's notes.
         WriteWholeFile(f / ".terrafix-notes1", "my notes");
         WriteWholeFile(f / ".terrafix-ABCDEF", "more notes");
         WriteWholeFile(f / ".terrafix-temporary-abcdefghijkl", "notes under a name like the editor's own");
         // The only file the check expects to disappear after the Save and Load below.
         WriteWholeFile(f / ".terrafix-temporary-mnopqrstuvwx", std::string("\x1f\x8b\x08\0", 4));  // abandoned
       },
       [](ConsoleEditor& e) {
         ASSERT_TRUE(e.Save("world", SavedWorld));
         e.Type(" ");
         ASSERT_TRUE(e.Load("world", MenuLine));
       },
       [](ConsoleEditor& e) {
         EXPECT_EQ(ReadWholeFile(e.Path() / ".terrafix-notes1"), "my notes");
         EXPECT_EQ(ReadWholeFile(e.Path() / ".terrafix-ABCDEF"), "more notes");
         EXPECT_EQ(ReadWholeFile(e.Path() / ".terrafix-temporary-abcdefghijkl"),
                   "notes under a name like the editor's own");
         // The abandoned temporary is the one name missing from this set.
         EXPECT_EQ(FilesIn(e.Path()), (std::set<std::string>{".terrafix-notes1", ".terrafix-ABCDEF",
                                                              ".terrafix-temporary-abcdefghijkl", "world.dat"}));
       }},
      {"a folder with no headers.dat saves with the game's template and makes none", {.CopyTemplate = false},
       [](const fs::path&) {}, [](ConsoleEditor& e) { ASSERT_TRUE(e.Save("world", SavedWorld)); },
       [](ConsoleEditor& e) {
         // Without CopyTemplate there is no headers.dat, and the Save must not create one.
         EXPECT_FALSE(fs::exists(e.Path() / "headers.dat"));
         EXPECT_TRUE(Gunzip(e.Path() / "world.dat") == LevelFile(0));
         // The game's own reader takes it.
         const std::string java = TERRAFIX_JAVA_SOURCES, folder = e.Path().string();
         // The game's reader is compiled into classes/ and world.dat is unpacked into world.raw,
         // all in one shell, so status 0 means every step worked.
         ASSERT_EQ(std::system(("javac -d '" + folder + "/classes' " + java + "/Level.java " + java +
                                "/ReadLevel.java && gzip -dc '" + folder + "/world.dat' > '" + folder + "/world.raw'")
                                   .c_str()),
                   0);
         const std::string fields = testing::CommandOutput("cd '" + folder +
                                                           "' && java -cp classes com.mojang.minecraft.level.ReadLevel "
                                                           "world.raw blocks.bin");
         // The output is compared up to "creator", so any text from that word onward is left out
         // of the comparison.
         EXPECT_EQ(fields.substr(0, fields.find("creator")),
                   "magic=271bb788 version=2\nwidth=256 height=256 depth=64\nblocks=4194304\n");
       }},
      {"a levels folder that cannot be made is said, and no empty template is made",
       {.Environment = "HOME=home", .Arguments = "--desktop", .CopyTemplate = false},
       [](const fs::path& f) { WriteWholeFile(f / "home", "a file where the home folder should be"); },
       [](ConsoleEditor& e) { ASSERT_TRUE(e.Shows(1, 40, std::string(NoLevelsFolderMessage))); },
       [](ConsoleEditor& e) {
         // Home is a plain file, so home/Terrafix cannot be made, and nothing else may appear in
         // the folder.
         EXPECT_EQ(FilesIn(e.Path()), std::set<std::string>{"home"});
         EXPECT_NE(ReadWholeFile(e.Side() / "errors").find("terrafix: cannot make home/Terrafix"), std::string::npos);
       }},
  };
  for (const Case& c : cases) {
    // Every failure, including those inside the lambdas, is labelled with the case's description.
    SCOPED_TRACE(c.What);
    testing::WorkingFolder folder;
    c.Prepare(folder.Path());
    ConsoleEditor editor(folder.Path(), c.Start);
    ASSERT_TRUE(editor.Shows(1, 1, "Terrafix v0.5"));
    // An ASSERT inside Act returns only from that lambda, so Check still runs and reports on the
    // files.
    c.Act(editor);
    c.Check(editor);
  }
}

// SIGKILL at instants all through a save and a load: a fresh editor then
// loads the old level or the new one, whole, and nothing of the editor's own
// is left once it has.
TEST(FileSafety, KilledAtAnyInstantOfASaveOrALoad) {
  testing::WorkingFolder folder;
  const fs::path world = folder.Path() / "world.dat";
  // Every kill starts from Castle; the folder is shared by all the runs, so a level that was
  // replaced stays replaced for the later ones.
  WriteGzipped(world, Castle);
  // gzip a little late, so that kills land before it, while it runs and after it.
  MakeScript(folder.Path() / "gzip.exe", "sleep 0.1; exec gzip \"$@\"");
  std::set<std::string> outcomes;
  // Sixteen delays, 0 to 600 ms in steps of 40.
  for (int delay = 0; delay <= 600; delay += 40) {
    SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
    {
      ConsoleEditor editor(folder.Path(), {});
      ASSERT_TRUE(editor.Shows(1, 1, "Terrafix v0.5"));
      // Multiples of 80 (0, 80 … 560) save and the other eight (40 … 600) load, so both commands
      // are killed at spread-out instants.
      const bool save = delay % 80 == 0;
      if (save) {
        ASSERT_TRUE(editor.Save("world", ReplaceQuestion("world")));
        editor.Type("y"), editor.Enter();
      } else {
        // The prompt is opened and answered directly rather than through Load, which would wait
        // for the load to finish.
        ASSERT_TRUE(editor.Click(1, 46, std::string(LoadPrompt)));
        editor.Type("world"), editor.Enter();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      const int pid = editor.EditorPid();
      ASSERT_GT(pid, 0);
      // SIGKILL cannot be caught, so the editor gets no chance to clean up; what is left on disk
      // is whatever the command had reached.
      kill(pid, SIGKILL);
      ASSERT_TRUE(editor.Ended());
    }
    // The fresh editor must clean up after the killed one as part of its load.
    ConsoleEditor fresh(folder.Path(), {});
    ASSERT_TRUE(fresh.Shows(1, 1, "Terrafix v0.5"));
    ASSERT_TRUE(fresh.Load("world", MenuLine));
    const std::string level = Gunzip(world);
    // Castle is the old level and LevelFile(0) the new one, since a newly started editor saves a
    // blank level.
    EXPECT_TRUE(level == Castle || level == LevelFile(0)) << level.size() << " bytes";
    outcomes.insert(level == Castle ? "old" : "new");
    // Only the test's two files may remain: no temporaries and no kept copies.
    EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"world.dat", "gzip.exe"}));
  }
  EXPECT_EQ(outcomes.size(), 2u);  // some kills came before the rename, some after
}

// A name with a folder on another file system (a tmpfs mounted here, as a
// USB stick would be) saves there: the temporaries are made beside the file
// they replace, never in the working folder.
TEST(FileSafety, ASaveToAnotherFileSystem) {
  testing::WorkingFolder folder;
  fs::create_directory("stick");
  // Mounting needs privileges; without them the test is skipped instead of failing.
  if (std::system("mount -t tmpfs -o size=16m tmpfs stick 2>/dev/null") != 0) {
    GTEST_SKIP() << "no rights to mount a tmpfs here";
  }
  {
    ConsoleEditor editor(folder.Path(), {});
    ASSERT_TRUE(editor.Shows(1, 1, "Terrafix v0.5"));
    ASSERT_TRUE(editor.Save("stick/world", "File saved as 'stick/world'"));
    EXPECT_TRUE(Gunzip(folder.Path() / "stick/world.dat") == LevelFile(0));
    // The level directly and only on the tmpfs, so the temporaries were made beside it.
    EXPECT_EQ(FilesIn(folder.Path() / "stick"), std::set<std::string>{"world.dat"});
    // The working folder gains nothing but the mount point.
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{"stick"});
  }
  std::system("umount stick");
}

// An ending signal while the compressor runs a Save ends the compressor and
// everything it started (here a program that holds the temporary and
// ignores SIGTERM), removes the command's temporaries and ends the editor as
// the signal would; the level there is the one that was.
TEST(FileSafety, AnEndingSignalDuringASaveLeavesNothingBehind) {
  // Each of the three signals gets a new folder and editor.
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    testing::WorkingFolder folder;
    WriteGzipped(folder.Path() / "world.dat", Castle);
    // The script starts a sleep that ignores SIGTERM, writes that sleep's pid into child, marks
    // that it is running, then waits.
    MakeScript(folder.Path() / "gzip.exe", "(trap '' TERM; exec sleep 600) & echo $! > child; touch running; wait");
    ConsoleEditor editor(folder.Path(), {});
    ASSERT_TRUE(editor.Shows(1, 1, "Terrafix v0.5"));
    ASSERT_TRUE(editor.Save("world", ReplaceQuestion("world")));
    editor.Type("y"), editor.Enter();
    for (int i = 0; i < 100 && !fs::exists(folder.Path() / "running"); ++i) std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::exists(folder.Path() / "running"));
    // The signal goes to the editor, not to the compressor; the editor must pass the end on to
    // what it started.
    kill(editor.EditorPid(), signal);
    ASSERT_TRUE(editor.Ended());
    // The status file must read 128 plus the signal number, as for a process ended by that signal;
    // for SIGTERM (15) that is 143.
    EXPECT_EQ(ReadWholeFile(editor.Side() / "status"), std::to_string(128 + signal) + "\n");
    // The program that held the temporary is gone (or a zombie no one has reaped yet).
    const std::string child = ReadWholeFile(folder.Path() / "child");
    // The first line of child is the sleep's pid, used to read its /proc entry.
    const std::string stat = ReadWholeFile("/proc/" + child.substr(0, child.find('\n')) + "/stat");
    // An empty read means the process is gone; otherwise the state after the command name must be
    // Z.
    EXPECT_TRUE(stat.empty() || stat.find(") Z ") != std::string::npos) << stat;
    EXPECT_TRUE(Gunzip(folder.Path() / "world.dat") == Castle);
    // Of the editor's own files nothing is left; the rest are the script and its two marker files.
    EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"world.dat", "gzip.exe", "running", "child"}));
  }
}

}  // namespace
}  // namespace terrafix
