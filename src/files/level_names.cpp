/*
 * Turns a typed or given name into a LevelName and decides which names a command must refuse.
 * Endings are matched against the level formats' rows in any letter case and taken off the name,
 * together with the spelling the name used; the rest of a typed name goes from code page 437 into
 * UTF-8 for the file system. When a name read has no ending and its default file is missing, a
 * file of the same name with another known ending is looked for. RefusalOf checks for the template
 * first, then for special files, then for an uncompressed file beside a .dat level that is neither
 * empty nor the size of a level.
 */
#include "files/level_names.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "formats/header_template.h"
#include "platform/files/file_system.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace terrafix {

namespace {

// Whether `name` ends in `ending`, in any letter case.
bool EndsWith(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  std::string_view end = name.substr(name.size() - ending.size());
  for (size_t i = 0; i < ending.size(); ++i) {
    // Only the name's ASCII capitals are lowered, so `ending` matches only when written in lower
    // case: "OUT.CW" ends with ".cw".
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != ending[i]) return false;
  }
  return true;
}

// The ending of the compressed file a name stands for, taken off the name;
// `spelled` gets it as the name spells it where that differs.
std::string TakeEnding(std::string_view& name, std::string& spelled, std::string_view withoutEnding) {
  const std::string_view ending = FormEndingOf(name);
  // With no known ending the name is left whole and `withoutEnding` is returned.
  if (ending.empty()) return std::string(withoutEnding);
  // "OUT.CW" returns ".cw", sets spelled to ".CW" and leaves "OUT"; "out.cw" leaves spelled as it
  // was.
  if (name.substr(name.size() - ending.size()) != ending) spelled = name.substr(name.size() - ending.size());
  name.remove_suffix(ending.size());
  return std::string(ending);
}

// Whether the file begins as a gzip stream does.
bool IsGzipFile(const std::string& name) {
  // The two bytes that open every gzip stream; a file that is not regular or is shorter than two
  // bytes does not count.
  constexpr uint8_t GzipStart[] = {0x1F, 0x8B};
  std::vector<uint8_t> start;
  std::string why;
  return KindOfFile(name) == FileKind::Regular && ReadFileStart(name, start, sizeof GzipStart, why) &&
         start.size() == sizeof GzipStart && start[0] == GzipStart[0] && start[1] == GzipStart[1];
}

// The same file as headers.dat in the working folder, or the same place
// whether it is there or not: the paths' folders resolved through links.
bool NamesTheTemplate(const std::string& name) {
  auto placeOf = [](const std::string& path) {
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists, so a headers.dat not yet made
    // still compares equal; any error gives an empty path, which is never taken as a match.
    const std::filesystem::path place = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? std::filesystem::path() : place;
  };
  const std::filesystem::path place = placeOf(name);
  // SameFile is also asked when the places differ or could not be worked out.
  return (!place.empty() && place == placeOf(HeaderTemplateFile)) || SameFile(name, HeaderTemplateFile);
}

}  // namespace

std::string_view FormEndingOf(std::string_view fileName) {
  // The first format in LevelFormats order whose ending matches wins.
  for (const LevelFormat& format : LevelFormats()) {
    if (EndsWith(fileName, format.Ending)) return format.Ending;
  }
  return {};
}

LevelName NameOfLevel(std::string_view typed, std::string_view withoutEnding) {
  std::string spelled;
  const std::string ending = TakeEnding(typed, spelled, withoutEnding);
  LevelName level{std::string(typed), {}, ending, spelled};
  // Each byte of the typed name is taken as a code page 437 character and appended as UTF-8, so
  // File can be longer in bytes than the name typed.
  for (char c : typed) AppendUtf8(level.File, Cp437ToUnicode(static_cast<unsigned char>(c)));
  // A typed ".DAT" means name.dat, as it always has; a ".CW" the file as
  // typed, or the file name.cw where only that one is there.
  if (level.Ending == LevelFileEnding ||
      (!level.Spelled.empty() && KindOfFile(level.Compressed()) == FileKind::Missing &&
       KindOfFile(level.File + ending) != FileKind::Missing)) {
    // Clearing Spelled makes Compressed() use the row's spelling: typed "OUT.CW" with only OUT.cw
    // present names OUT.cw, and any ".DAT" becomes ".dat".
    level.Spelled.clear();
  }
  return level;
}

LevelName NameOfLevelToRead(std::string_view typed, std::string_view withoutEnding, std::string& several) {
  several.clear();
  const LevelName named = NameOfLevel(typed, withoutEnding);
  const bool endingTyped = !FormEndingOf(typed).empty();
  // A typed ending, an empty name, or a file of any kind already there under the default name ends
  // the search here.
  if (endingTyped || named.File.empty() || KindOfFile(named.Compressed()) != FileKind::Missing ||
      (named.Ending == LevelFileEnding && KindOfFile(named.File) != FileKind::Missing)) {
    return named;
  }
  std::vector<std::string> found;
  for (const LevelFormat& format : LevelFormats()) {
    if (KindOfFile(named.File + std::string(format.Ending)) != FileKind::Missing) found.emplace_back(format.Ending);
  }
  // With exactly one match, the name is built again as if that ending had been typed: village,
  // found only as village.lvl.
  if (found.size() == 1) return NameOfLevel(std::string(typed) + found.front(), withoutEnding);
  // Several matches are listed in LevelFormats order; when none is found, `several` stays empty.
  for (const std::string& ending : found) several += (several.empty() ? "" : ", ") + named.Shown + ending;
  return named;
}

LevelName NameOfLevelFile(std::string_view fileName) {
  const std::string whole(fileName);
  std::string spelled;
  const std::string ending = TakeEnding(fileName, spelled, LevelFileEnding);
  // The sizes agree only when TakeEnding took an ending off. With none, a file that is not gzip
  // stands for the name plus the default ending: "map" gives map.dat.
  if (whole.size() == fileName.size() + ending.size() || !IsGzipFile(whole)) {
    return {Cp437TextOf(fileName), std::string(fileName), ending, spelled};
  }
  // With Ending and Spelled both empty, Compressed() is the name itself.
  return {Cp437TextOf(whole), whole, "", ""};
}

NameRefusalTexts TextsOf(NameRefusal refusal) {
  struct Row {
    NameRefusal Refusal;
    NameRefusalTexts Texts;
  };
  static constexpr Row Rows[] = {
      {NameRefusal::HeaderTemplate, {"headers.dat holds the headers of every level", TemplateNameMessage}},
      {NameRefusal::NotAPlainFile, {"a link, a folder or another special file", NotAPlainFileMessage}},
      {NameRefusal::NotALevelFile,
       {"a file beside it of its name without the ending is not a level", NotALevelFileMessage}},
  };
  // A refusal with no row, None among them, gets empty texts.
  for (const Row& row : Rows) {
    if (row.Refusal == refusal) return row.Texts;
  }
  return {};
}

NameRefusal RefusalOf(const LevelName& level, bool writesOverUncompressed) {
  // The template is checked first, under both the compressed and the uncompressed name.
  if (NamesTheTemplate(level.Compressed()) || NamesTheTemplate(level.File)) return NameRefusal::HeaderTemplate;
  if (KindOfFile(level.Compressed()) == FileKind::Other) return NameRefusal::NotAPlainFile;
  // Only the game's format has an uncompressed file beside it to check.
  if (level.Ending != LevelFileEnding) return NameRefusal::None;
  const FileKind uncompressed = KindOfFile(level.File);
  if (uncompressed == FileKind::Other) return NameRefusal::NotAPlainFile;
  const int64_t size = SizeOfFile(level.File);
  // A missing, empty or exactly level-sized uncompressed file passes; any other size is refused
  // only when the command would write over it.
  if (writesOverUncompressed && uncompressed == FileKind::Regular && size != 0 && size != LevelFileLength) {
    return NameRefusal::NotALevelFile;
  }
  return NameRefusal::None;
}

}  // namespace terrafix
