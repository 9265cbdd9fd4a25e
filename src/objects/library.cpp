/*
 * Turns library files into entries and back, makes new entries from picture names, and lists the
 * pictures they can name. Reading caps the file's size before parsing, and writing serializes the
 * whole list before replacing the file. Both report failure as message 5140 and return false.
 */
#include "objects/library.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/editor.h"
#include "editor/messages.h"
#include "editor/programfiles.h"
#include "platform/ascii.h"
#include "platform/dialog.h"
#include "platform/progdir.h"

namespace orv {

std::vector<LibraryEntry> ParseLibraryBytes(std::string_view bytes) {
  return RecordsFromBytes<LibraryEntry>(bytes);
}

bool ReadLibraryFile(Editor& ed, std::string_view name, std::vector<LibraryEntry>* entries) {
  // Cleared before the read, so a failed read leaves an empty list, not the caller's earlier
  // entries.
  entries->clear();
  // A library holds no more entries than a list can show.
  std::optional<std::string> bytes = ReadProgramFile(ed, name, std::uint64_t(kMaxListItems) * sizeof(LibraryEntry));
  if (!bytes) {
    ShowMessage(ed, 5140);
    return false;
  }
  *entries = ParseLibraryBytes(*bytes);
  return true;
}

std::string LibraryFileBytes(const std::vector<LibraryEntry>& entries) { return RecordsToBytes(entries); }

bool WriteLibraryFile(Editor& ed, std::string_view name, const std::vector<LibraryEntry>& entries) {
  if (WriteProgramFile(ed, name, LibraryFileBytes(entries))) return true;
  ShowMessage(ed, 5140);
  return false;
}

std::string EntryNameOf(std::string_view bitmap) {
  // Without a dot, find gives npos and the whole name is taken; "tree.v2.bmp" gives "Tree".
  std::string name(bitmap.substr(0, bitmap.find('.')));
  if (!name.empty()) name[0] = AsciiUpper(name[0]);
  return name;
}

LibraryEntry NewLibraryEntry(std::string_view bitmap, int width, int height) {
  LibraryEntry e = ZeroRecord<LibraryEntry>();
  SetFieldText(e.entryBitmap, bitmap);
  SetFieldText(e.entryName, EntryNameOf(bitmap));
  // Sizes beyond 16 bits stop at the limit: 40000 becomes 32767, where a bare cast would wrap to
  // -25536.
  e.entryWidth = static_cast<i16>(std::clamp(width, -32768, 32767));
  e.entryHeight = static_cast<i16>(std::clamp(height, -32768, 32767));
  return e;
}

std::vector<std::string> ProgramPictureFiles(const Editor& ed) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(ed.doc.szProgramDir, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code, so that a file whose type cannot be read is skipped without ending
    // the scan.
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    std::string name = it->path().filename().string();
    if (name.size() < 5 || name.size() > 12 || !IsPlainFileName(name)) continue;
    if (name.find_first_of(" \t\r\n\f\v") != std::string::npos) continue;
    if (!EqualsIgnoringAsciiCase(name.substr(name.size() - 4), ".bmp")) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), AsciiNameLess);
  return names;
}

}  // namespace orv
