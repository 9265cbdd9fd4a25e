#include "objects/toolbox.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/editor.h"
#include "editor/messages.h"
#include "editor/programfiles.h"
#include "platform/progdir.h"

namespace orv {

namespace {

// The next blank-separated word, at most `max` characters kept; false at
// the end of the file.
bool ReadWord(std::FILE* f, std::string& word, std::size_t max = 255) {
  word.clear();
  int c;
  do {
    c = std::fgetc(f);
  } while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v');
  if (c == EOF) return false;
  while (c != EOF && !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')) {
    if (word.size() < max) word.push_back(static_cast<char>(c));
    c = std::fgetc(f);
  }
  return true;
}

// Decimal value of a word as atoi reads it, kept within 16 bits.
i16 WordValue(const std::string& word) {
  long v = std::strtol(word.c_str(), nullptr, 10);
  if (v > 32767) v = 32767;
  if (v < -32768) v = -32768;
  return static_cast<i16>(v);
}

}  // namespace

void LoadToolboxTable(Editor& ed) {
  ToolboxTable& table = ed.toolbox;
  for (LibraryEntry& slot : table.slots) slot = ZeroRecord<LibraryEntry>();

  std::optional<std::string> path = ProgramFilePath(ed, "select.dat");
  std::FILE* f = path ? std::fopen(path->c_str(), "rb") : nullptr;
  if (!f) {
    ShowMessage(ed, 5250);
    return;
  }
  int slot = 0;
  std::string name, bitmap, width, height;
  while (slot < 12 && ReadWord(f, name) && ReadWord(f, bitmap) && ReadWord(f, width) &&
         ReadWord(f, height)) {
    LibraryEntry& e = table.slots[slot++];
    SetFieldText(e.entryName, name);
    SetFieldText(e.entryBitmap, bitmap);
    e.entryWidth = WordValue(width);
    e.entryHeight = WordValue(height);
  }
  std::fclose(f);
}

}  // namespace orv
