#include "objects/toolbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/commandids.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/messages.h"
#include "editor/programfiles.h"
#include "objects/bitmapfile.h"
#include "objects/preview.h"
#include "platform/dc.h"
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

}  // namespace

void LoadToolboxTable(Resources& res) {
  ToolboxTable& table = res.toolbox;
  for (LibraryEntry& slot : table.slots) slot = ZeroRecord<LibraryEntry>();

  std::optional<std::string> path = ProgramFilePath(res, "select.dat");
  std::FILE* f = path ? std::fopen(path->c_str(), "rb") : nullptr;
  if (!f) {
    ShowMessage(res, 5250);
    return;
  }
  int slot = 0;
  std::string name, bitmap, width, height;
  while (slot < 12 && ReadWord(f, name) && ReadWord(f, bitmap) && ReadWord(f, width) &&
         ReadWord(f, height)) {
    LibraryEntry& e = table.slots[slot++];
    SetFieldText(e.entryName, name);
    SetFieldText(e.entryBitmap, bitmap);
    e.entryWidth = AtoiNumber(width);
    e.entryHeight = AtoiNumber(height);
  }
  std::fclose(f);
}

std::string ToolboxFileText(ToolboxTable& table) {
  std::string text;
  for (LibraryEntry& slot : table.slots) {
    if (slot.entryName[0] == '\0' && slot.entryBitmap[0] == '\0') continue;
    if (slot.entryName[0] == '\0') SetFieldText(slot.entryName, "&");
    for (char& c : slot.entryName) {
      if (c == '\0') break;
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') c = '&';
    }
    text += FieldText(slot.entryName) + " " + FieldText(slot.entryBitmap) + " " +
            std::to_string(slot.entryWidth) + " " + std::to_string(slot.entryHeight) + " \n";
  }
  return text;
}

bool WriteToolboxTable(Resources& res) {
  if (WriteProgramFile(res, "select.dat", ToolboxFileText(res.toolbox))) return true;
  ShowMessage(res, 5250);
  return false;
}

namespace {

// Fills `rect` (device pixels) with the context's current brush and draws
// `picture` (the slot's, already read; null or empty: not readable) inside.
void DrawToolButton(Resources& res, Dc& dc, const Rect16& rect, int id, bool normal, const QImage* picture) {
  const int index = id - kFirstToolButton;
  if (index < 0 || index >= 12) return;
  const LibraryEntry& slot = res.toolbox.slots[index];
  if (slot.entryBitmap[0] == '\0') return;
  LogPen pen = dc.SelectPen(GetStockPen(NULL_PEN));
  dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
  dc.SelectPen(pen);
  if (!picture || picture->isNull()) return;
  DrawScaledPicture(dc, rect, slot.entryWidth, slot.entryHeight, *picture, normal ? SRCCOPY : NOTSRCCOPY);
}

// The slot's picture, read once; a null image (after its error box) when it
// cannot be read or the slot is empty.
QImage SlotPicture(Resources& res, int id) {
  const int index = id - kFirstToolButton;
  QImage picture;
  if (index < 0 || index >= 12 || res.toolbox.slots[index].entryBitmap[0] == '\0') return picture;
  int w = 0, h = 0;
  if (!LoadProgramBitmap(res, FieldText(res.toolbox.slots[index].entryBitmap), &picture, &w, &h)) return QImage();
  return picture;
}

QImage ButtonImage(Resources& res, int id, int width, int height, bool normal, const QImage& picture) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  Dc dc(&image);
  dc.SelectBrush(GetStockBrush(LTGRAY_BRUSH));
  DrawToolButton(res, dc,
                 Rect16{0, 0, static_cast<i16>(image.width()), static_cast<i16>(image.height())}, id,
                     normal, &picture);
  dc.Flush();
  return image;
}

}  // namespace

QImage ToolButtonPicture(Resources& res, int id, int width, int height, bool normal) {
  return ButtonImage(res, id, width, height, normal, SlotPicture(res, id));
}

void ToolButtonPictures(Resources& res, int id, int width, int height, QImage* normal, QImage* selected) {
  const QImage picture = SlotPicture(res, id);
  *normal = ButtonImage(res, id, width, height, true, picture);
  *selected = ButtonImage(res, id, width, height, false, picture);
}

bool ArmTool(Editor& ed, int id) {
  const int index = id - kFirstToolButton;
  if (index < 0 || index >= 12 || ed.res.toolbox.slots[index].entryBitmap[0] == '\0') {
    ed.sel.nCurrentTool = 0;
    return false;
  }
  const LibraryEntry& slot = ed.res.toolbox.slots[index];
  ed.sel.nCurrentTool = static_cast<i16>(id);
  static_assert(sizeof ed.sel.szCurrentBitmap == sizeof slot.entryBitmap);
  std::memcpy(ed.sel.szCurrentBitmap, slot.entryBitmap, sizeof slot.entryBitmap);
  ed.sel.szCurrentBitmap[sizeof ed.sel.szCurrentBitmap - 1] = '\0';
  ed.sel.nCurrentWidth = slot.entryWidth;
  ed.sel.nCurrentHeight = slot.entryHeight;
  return true;
}

void ToggleToolbox(Editor& ed) {
  const bool show = !ed.library.bToolboxShown;
  ed.library.bToolboxShown = show;
  CheckMenuItem(ed, kCmdToolBox, show);
  EnableMenuItem(ed, kCmdConfigureToolBox, !show);
  EnableMenuItem(ed, kCmdUseDefaultObject, !show);
  ed.Host().ShowToolbox(show);
}

}  // namespace orv
