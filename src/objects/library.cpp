/*
 * Turns the bytes of a library file into a list of entries and back, and makes entries for
 * pictures newly added. A read takes the whole program file as bytes, bounded in size, and cuts
 * them into records; a write joins the records and replaces the file. Failures on both ways end in
 * a message and a false result, so callers need only test the return value.
 */
#include "objects/library.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/resources.h"
#include "editor/messages.h"
#include "editor/programfiles.h"
#include "platform/ascii.h"
#include "platform/dialog.h"
#include "platform/progdir.h"

namespace orv {

std::vector<LibraryEntry> ParseLibraryBytes(std::string_view bytes) {
  return RecordsFromBytes<LibraryEntry>(bytes);
}

// The list is emptied first, so a failed read leaves no entries of an earlier file behind.
bool ReadLibraryFile(Resources& res, std::string_view name, std::vector<LibraryEntry>* entries) {
  entries->clear();
  // A library holds no more entries than a list can show.
  const std::uint64_t maxBytes = std::uint64_t(kMaxListItems) * sizeof(LibraryEntry);
  std::optional<std::string> bytes = ReadProgramFile(res, name, maxBytes);
  if (!bytes) {
    ShowLibraryReadFailure(res, name, maxBytes, 5140);
    return false;
  }
  *entries = ParseLibraryBytes(*bytes);
  return true;
}

// Looks the file up again to tell the causes apart: no path means missing. If the size can't be
// had, the text gives no reason.
void ShowLibraryReadFailure(Resources& res, std::string_view name, std::uint64_t maxBytes, int notFound) {
  std::optional<std::string> path = ProgramFilePath(res, name);
  if (!path) {
    ShowMessage(res, notFound);
    return;
  }
  struct stat st {};
  const bool large = ::stat(path->c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > maxBytes;
  ShowText(res, 5000,
           "Unable to read " + AsciiUppered(name) +
               (large ? ": it holds more than " + std::to_string(kMaxListItems) + " entries" : std::string()));
}

std::string LibraryFileBytes(const std::vector<LibraryEntry>& entries) { return RecordsToBytes(entries); }

bool WriteLibraryFile(Resources& res, std::string_view name, const std::vector<LibraryEntry>& entries) {
  if (WriteProgramFile(res, name, LibraryFileBytes(entries))) return true;
  ShowMessage(res, 5140);
  return false;
}

// Without a dot the whole name is kept. "tree.old.bmp" gives "Tree"; ".bmp" gives an empty name,
// hence the test before the first letter is touched.
std::string EntryNameOf(std::string_view bitmap) {
  std::string name(bitmap.substr(0, bitmap.find('.')));
  if (!name.empty()) name[0] = AsciiUpper(name[0]);
  return name;
}

LibraryEntry NewLibraryEntry(std::string_view bitmap, int width, int height) {
  LibraryEntry e = ZeroRecord<LibraryEntry>();
  SetFieldText(e.entryBitmap, bitmap);
  SetFieldText(e.entryName, EntryNameOf(bitmap));
  e.entryWidth = ClampI16(width);
  e.entryHeight = ClampI16(height);
  return e;
}

std::vector<std::string> ProgramPictureFiles(const Resources& res) {
  std::vector<std::string> names = ProgramFileNames(res, [](const std::string& name) {
    // Five characters are one letter plus ".bmp". This length test must come first, as the substr
    // below needs at least four characters.
    return name.size() >= 5 && name.size() <= 12 && IsPlainFileName(name) &&
           name.find_first_of(" \t\r\n\f\v") == std::string::npos &&
           EqualsIgnoringAsciiCase(name.substr(name.size() - 4), ".bmp");
  });
  std::sort(names.begin(), names.end(), AsciiNameLess);
  return names;
}

}  // namespace orv
