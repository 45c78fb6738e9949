/*
 * Keeps the unsaved level as the editor ends, and finds it again at a later start. KeepWork first
 * writes the level uncompressed to a temporary file. A second temporary then gets a text note, a
 * NUL byte and the compressor's output, and is put in place as unsaved-<time>-<process>.kept in
 * the first state folder that works. FindKeptWork scans each distinct state folder, adopting an
 * earlier version's recovery.dat first, and lists the kept files newest first, each with the
 * offset where its compressed level starts. A caller opens one with TakeKeptWork and reads it with
 * ReadKeptWork; declining, setting aside, removing or releasing it each close its descriptor.
 */
#include "files/kept_work.h"

#include <unistd.h>  // the user's and the process's numbers

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>

#include "files/compressor.h"
#include "files/level_decompression.h"
#include "formats/level_file.h"
#include "platform/files/byte_files.h"
#include "platform/files/file_system.h"
#include "platform/files/temporary_files.h"
#include "platform/programs/run_program.h"

namespace terrafix {

namespace {

namespace fs = std::filesystem;

// The note's first line; FindIn counts a file as kept work only when the file starts with it.
constexpr std::string_view NoteTitle = "Terrafix kept work";
constexpr std::string_view NamePrefix = "unsaved-";
constexpr std::string_view OfferedEnding = ".kept";        // not offered yet
constexpr std::string_view DeclinedEnding = ".declined";   // offered once, declined
// FindIn lists only the two endings above, so a file renamed to this one is never offered again.
constexpr std::string_view AsideEnding = ".unreadable";    // not a level: the user's to look at
// What an earlier version of the editor kept: one level for all editors.
constexpr const char* OldLevelFile = "recovery.dat";
constexpr const char* OldNoteFile = "recovery.txt";
constexpr int KeepSlot = 3;  // not a command's: the editor may be ending in the middle of one
// FindIn reads at most this many bytes when looking for the NUL that ends the note, so a longer
// note makes the file not count as kept work; an old note is read up to this too.
constexpr size_t LargestNote = 64 * 1024;
// Read and write for the owner alone.
constexpr unsigned PrivateFileMode = 0600;

// The state folders, in the order they are tried.
std::vector<std::string> StateFolders() {
  // A folder whose variable is unset or not an absolute path is left out. The last folder, under
  // TMPDIR or /tmp and named by the user's number, is always added, so the list is never empty:
  // uid 1000 with no TMPDIR gives /tmp/terrafix-1000.
  std::vector<std::string> folders;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && *state == '/') folders.push_back(std::string(state) + "/terrafix");
  const char* home = std::getenv("HOME");
  if (home && *home == '/') folders.push_back(std::string(home) + "/.local/state/terrafix");
  const char* temporary = std::getenv("TMPDIR");
  const std::string base = temporary && *temporary == '/' ? temporary : "/tmp";
  folders.push_back(base + "/terrafix-" + std::to_string(getuid()));
  return folders;
}

std::string NoteText(const KeptWork& work) {
  std::ostringstream text;
  // One key, a blank and its value on each line after the title, the form ReadNote parses back.
  text << NoteTitle << "\ntime " << work.Time << "\nfolder " << work.Folder << "\nlevel " << work.Level << "\n";
  return text.str();
}

// The lines of a note: "time", "folder", "level" (and "declined", in an
// earlier version's note).
void ReadNote(std::string_view text, KeptWork& work) {
  // Each line splits at its first blank, so a folder with blanks keeps its whole value; a line
  // with no blank gets an empty value, and the title line's key matches none.
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    const size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank), value = blank == std::string::npos ? "" : line.substr(blank + 1);
    // strtoll gives 0 for a value that is not a number.
    if (key == "time") work.Time = std::strtoll(value.c_str(), nullptr, 10);
    if (key == "folder") work.Folder = value;
    if (key == "level") work.Level = value;
    if (key == "declined") work.Declined = value == "1";
  }
}

// Folder /s, time 100, process 42 and .kept give /s/unsaved-100-42.kept, so two editors ending in
// the same second get different names.
std::string KeptName(const std::string& folder, int64_t time, long process, std::string_view ending) {
  return folder + "/" + std::string(NamePrefix) + std::to_string(time) + "-" + std::to_string(process) +
         std::string(ending);
}

// The note, its end, then the compressed level, into a temporary of
// `folder` that becomes the kept file.
bool KeepIn(const std::string& folder, const Level& level, const HeaderTemplate& header, const KeptWork& note,
            std::string& where, std::string& why) {
  // Clears what an earlier keep killed midway left, before new temporaries are made in this
  // folder.
  RemoveAbandonedTemporaries(folder);
  TemporaryFile uncompressed, kept;
  // WriteLevelFile writes to a slot rather than a descriptor, so the temporary is opened on
  // KeepSlot; a failed close is reported from errno.
  bool done = MakeTemporary(uncompressed, why, folder) && OpenByteFile(uncompressed.Name, KeepSlot);
  if (done) {
    WriteLevelFile(KeepSlot, level, header);
    done = CloseFile(KeepSlot);
    if (!done) why = std::string("write: ") + std::strerror(errno);
  }
  // Each step runs only if every step before it succeeded, so `why` keeps the first failure's
  // reason.
  done = done && MakeTemporary(kept, why, folder);
  // The NUL ends the note; FindIn looks for it to learn where the compressed level begins.
  if (done && !WriteWhole(kept.Fd, NoteText(note) + '\0')) {
    why = std::string("write: ") + std::strerror(errno);
    done = false;
  }
  if (done) {
    // The compressor writes on from where the note ends.
    const int result = CompressInto(uncompressed.Name, kept.Fd, false, Compression::Kept);
    if (result != 0) why = DescribeProgramResult(CompressingProgram(), result);
    where = KeptName(folder, note.Time, static_cast<long>(getpid()), OfferedEnding);
    // The file is put in place, private to the user, only when the compressor exits with 0.
    done = result == 0 && PutTemporaryInPlace(kept, where, why, PrivateFileMode);
  }
  // Both temporaries go through RemoveTemporary on every path, whether the keep was done or not.
  RemoveTemporary(kept);
  RemoveTemporary(uncompressed);
  return done;
}

// What an earlier version kept (recovery.dat and its note) becomes kept work
// of today's form, so that it is offered as before.
void AdoptOldKeptWork(const std::string& folder) {
  const std::string level = folder + "/" + OldLevelFile, noteFile = folder + "/" + OldNoteFile;
  // When recovery.dat cannot be opened there is nothing to adopt.
  const int fd = OpenAlone(level);
  if (fd < 0) return;
  std::vector<uint8_t> compressed, note;
  std::string why;
  KeptWork work;
  // The old level's change time stands for when it was kept, unless its note has a time line.
  work.Time = ChangedTime(fd);
  // The note is optional; without it, folder and level stay empty.
  if (ReadFileStart(noteFile, note, LargestNote, why)) ReadNote({reinterpret_cast<const char*>(note.data()), note.size()}, work);
  TemporaryFile kept;
  // The old compressed bytes are copied as they are, after a note and its NUL, the layout KeepIn
  // writes, with no compressor run. Process number 0 goes into the name, and the old note's
  // declined line picks the ending.
  const bool adopted = ReadFileStart(level, compressed, LargestLevelFile, why) && MakeTemporary(kept, why, folder) &&
                       WriteWhole(kept.Fd, NoteText(work) + '\0') &&
                       WriteWhole(kept.Fd, {reinterpret_cast<const char*>(compressed.data()), compressed.size()}) &&
                       PutTemporaryInPlace(kept, KeptName(folder, work.Time, 0, work.Declined ? DeclinedEnding
                                                                                              : OfferedEnding),
                                           why, PrivateFileMode);
  RemoveTemporary(kept);
  // The old files are removed only once the new one is in place, so a failed adoption is tried
  // again at the next start.
  if (adopted) {
    RemoveFile(level);
    RemoveFile(noteFile);
  }
  CloseDescriptor(fd);
}

// The kept work of one folder.
void FindIn(const std::string& folder, std::vector<KeptWork>& found) {
  for (const std::string& entry : NamesIn(folder)) {
    const std::string_view name = entry;
    const bool declined = name.ends_with(DeclinedEnding);
    // Only unsaved-*.kept and unsaved-*.declined are looked at; .unreadable files and other names
    // are passed over.
    if (!name.starts_with(NamePrefix) || !(declined || name.ends_with(OfferedEnding))) continue;
    KeptWork work;
    work.File = folder + "/" + std::string(name);
    std::vector<uint8_t> start;
    std::string why;
    // A link or other non-regular file is skipped before anything of it is read.
    if (KindOfFile(work.File) != FileKind::Regular || !ReadFileStart(work.File, start, LargestNote, why)) continue;
    const std::string_view text(reinterpret_cast<const char*>(start.data()), start.size());
    const size_t end = text.find('\0');
    if (end == std::string_view::npos || !text.starts_with(NoteTitle)) continue;  // not kept work
    ReadNote(text.substr(0, end), work);
    // The file's ending decides, overriding any declined line in the note.
    work.Declined = declined;
    // The compressed level starts just after the NUL: a NUL at offset 60 puts it at 61.
    work.LevelOffset = end + 1;
    found.push_back(std::move(work));
  }
}

// `work` under a name with another ending (its folder and time kept).
void Rename(const KeptWork& work, std::string_view ending) {
  // Cuts at the last dot, which is the ending's since every kept name ends in one:
  // unsaved-100-42.kept becomes unsaved-100-42.declined.
  const size_t dot = work.File.find_last_of('.');
  const std::string renamed = work.File.substr(0, dot) + std::string(ending);
  MoveFile(work.File, renamed);
}

}  // namespace

bool KeepWork(const Level& level, const HeaderTemplate& header, std::string& where, std::string& why) {
  KeptWork note;
  // Seconds since the epoch, which both KeptName and KeptTimeText take.
  note.Time = static_cast<int64_t>(std::time(nullptr));
  note.Folder = CurrentFolder();
  note.Level = level.Name;
  // This stays the reason only when no folder gets as far as KeepIn; otherwise the last folder's
  // failure is reported.
  why = "no state folder can be made";
  for (const std::string& folder : StateFolders()) {
    // The first folder that can be made and takes the keep wins; a later folder is tried only
    // after a failure.
    if (MakePrivateFolder(folder) && KeepIn(folder, level, header, note, where, why)) return true;
  }
  return false;
}

std::vector<KeptWork> FindKeptWork() {
  std::vector<KeptWork> found;
  std::set<fs::path> seen;  // two names of one folder (a link, or XDG_STATE_HOME at ~/.local/state)
  for (const std::string& folder : StateFolders()) {
    std::error_code error;
    // canonical fails for a folder that does not exist, so such a folder is skipped as well.
    const fs::path real = fs::canonical(folder, error);
    if (error || !seen.insert(real).second) continue;
    RemoveAbandonedTemporaries(folder);  // what an editor killed while keeping its work left
    AdoptOldKeptWork(folder);
    FindIn(folder, found);
  }
  // Newest first; the stable sort keeps work of equal times in folder order.
  std::stable_sort(found.begin(), found.end(), [](const KeptWork& a, const KeptWork& b) { return a.Time > b.Time; });
  return found;
}

bool TakeKeptWork(KeptWork& work) {
  work.Fd = OpenAlone(work.File);
  return work.Fd >= 0;
}

bool ReadKeptWork(const KeptWork& work, Level& read, const HeaderTemplate& header, std::string& why) {
  std::vector<uint8_t> file;
  const Decompressor fromTheKeptFile = [&](std::vector<uint8_t>& bytes, size_t limit, const OutputStart& start,
                                           std::string& errors) {
    // Seeking on every call starts each run of the compressor at the level, past the note.
    if (!SeekTo(work.Fd, static_cast<int64_t>(work.LevelOffset))) return ProgramCannotStart;
    return DecompressFrom(work.Fd, bytes, limit, start, &errors);
  };
  LevelReading reading = DecompressLevel(fromTheKeptFile, header, file);
  // The format found from the level's start is passed on, so the whole is read as that format.
  if (reading.Refusal == LevelRefusal::None) reading = ReadLevelBytes(file, header, read, reading.Format);
  why = reading.Why;
  return reading.Refusal == LevelRefusal::None;
}

void DeclineKeptWork(KeptWork& work) {
  // Work already declined once is removed when declined again.
  if (work.Declined) return RemoveKeptWork(work);
  Rename(work, DeclinedEnding);
  ReleaseKeptWork(work);
}

void SetKeptWorkAside(KeptWork& work) {
  Rename(work, AsideEnding);
  ReleaseKeptWork(work);
}

void RemoveKeptWork(KeptWork& work) {
  RemoveFile(work.File);
  ReleaseKeptWork(work);
}

void ReleaseKeptWork(KeptWork& work) {
  CloseDescriptor(work.Fd);
  // -1 marks that no file is held open.
  work.Fd = -1;
}

std::string KeptTimeText(int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&t, &local);
  // "YYYY-MM-DD HH:MM" is 16 characters plus the NUL.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace terrafix
