#include "objects/toolbox.h"

#include <algorithm>
#include <cstdint>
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
    // The rest of an overlong word is still consumed, so the next call starts at the next word and
    // the groups of four stay aligned.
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
    // Without a word here the reader would take the bitmap as the name, and each word after it
    // would shift by one.
    if (slot.entryName[0] == '\0') SetFieldText(slot.entryName, "&");
    for (char& c : slot.entryName) {
      if (c == '\0') break;
      // A name such as "Big Box" becomes "Big&Box" and so comes back as one word instead of two.
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') c = '&';
    }
    text += FieldText(slot.entryName) + " " + FieldText(slot.entryBitmap) + " " +
            std::to_string(slot.entryWidth) + " " + std::to_string(slot.entryHeight) + " \n";
  }
  return text;
}

bool WriteToolboxFile(Resources& res, ToolboxTable& table) {
  if (WriteProgramFile(res, "select.dat", ToolboxFileText(table))) return true;
  ShowMessage(res, 5250);
  return false;
}

bool WriteToolboxTable(Resources& res) { return WriteToolboxFile(res, res.toolbox); }

namespace {

// The slot of button `id` in `table`, or nullptr for an id of no button.
const LibraryEntry* SlotOf(const ToolboxTable& table, int id) {
  const int index = id - kFirstToolButton;
  return index < 0 || index >= 12 ? nullptr : &table.slots[index];
}

// Fills `rect` (device pixels) with the context's current brush and draws
// `picture` (the slot's, already read; null or empty: not readable) inside.
void DrawToolButton(const LibraryEntry* slot, Dc& dc, const Rect16& rect, bool normal, const QImage* picture) {
  if (!slot || slot->entryBitmap[0] == '\0') return;
  LogPen pen = dc.SelectPen(GetStockPen(NULL_PEN));
  dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
  dc.SelectPen(pen);
  if (!picture || picture->isNull()) return;
  DrawScaledPicture(dc, rect, slot->entryWidth, slot->entryHeight, *picture, normal ? SRCCOPY : NOTSRCCOPY);
}

// The slot's picture, read once; a null image (after its error box) when it
// cannot be read or the slot is empty.
QImage SlotPicture(Resources& res, const LibraryEntry* slot) {
  QImage picture;
  if (!slot || slot->entryBitmap[0] == '\0') return picture;
  int w = 0, h = 0;
  if (!LoadProgramBitmap(res, FieldText(slot->entryBitmap), &picture, &w, &h)) return QImage();
  return picture;
}

QImage ButtonImage(const LibraryEntry* slot, int width, int height, bool normal, const QImage& picture) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  Dc dc(&image);
  dc.SelectBrush(GetStockBrush(LTGRAY_BRUSH));
  DrawToolButton(slot, dc, Rect16{0, 0, static_cast<i16>(image.width()), static_cast<i16>(image.height())}, normal,
                 &picture);
  dc.Flush();
  return image;
}

// The same on an image of num / den pixels per button pixel (its device
// pixel ratio set), the button's pixels its device units.
QImage FineButtonImage(const LibraryEntry* slot, int width, int height, int num, int den, bool normal,
                       const QImage& picture) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const auto fine = [&](int v) { return std::max(1, static_cast<int>((std::int64_t(v) * num + den - 1) / den)); };
  QImage image(fine(width), fine(height), QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  Dc dc(&image);
  dc.SetDeviceScale(num, den);
  dc.SelectBrush(GetStockBrush(LTGRAY_BRUSH));
  DrawToolButton(slot, dc, Rect16{0, 0, static_cast<i16>(width), static_cast<i16>(height)}, normal, &picture);
  dc.Flush();
  image.setDevicePixelRatio(double(num) / den);
  return image;
}

}  // namespace

QImage ToolButtonPicture(Resources& res, const ToolboxTable& table, int id, int width, int height, bool normal) {
  const LibraryEntry* slot = SlotOf(table, id);
  return ButtonImage(slot, width, height, normal, SlotPicture(res, slot));
}

QImage ToolButtonPicture(Resources& res, int id, int width, int height, bool normal) {
  return ToolButtonPicture(res, res.toolbox, id, width, height, normal);
}

QImage ToolSlotPicture(Resources& res, int id) { return SlotPicture(res, SlotOf(res.toolbox, id)); }

void ToolButtonPictures(Resources& res, int id, int width, int height, const QImage& picture, int scaleNum,
                        int scaleDen, QImage* normal, QImage* selected) {
  const LibraryEntry* slot = SlotOf(res.toolbox, id);
  if (scaleNum <= 0 || scaleDen <= 0 || scaleNum == scaleDen) {
    *normal = ButtonImage(slot, width, height, true, picture);
    *selected = ButtonImage(slot, width, height, false, picture);
    return;
  }
  // The twin stands in for the bitmap at the screen's resolution: drawn at
  // the bitmap's size times the scale (or at the pixels the picture covers,
  // when they are more), it is shrunk into the button as the bitmap is,
  // which keeps its thin lines dark. The bitmap itself when it has none.
  QImage shown = picture;
  Rect16 box;
  if (slot && !picture.isNull() &&
      ScaledPictureBox(Rect16{0, 0, static_cast<i16>(std::max(width, 1)), static_cast<i16>(std::max(height, 1))},
                       slot->entryWidth, slot->entryHeight, &box)) {
    Dc fine(kScreenDpi, kScreenDpi);
    fine.SetDeviceScale(scaleNum, scaleDen);
    const Size covered = fine.PixelExtent(box.left, box.top, box.right - box.left, box.bottom - box.top);
    const Size bitmap = fine.PixelExtent(0, 0, picture.width(), picture.height());
    QImage twin = ProgramPictureTwin(res, FieldText(slot->entryBitmap), std::max(covered.cx, bitmap.cx),
                                     std::max(covered.cy, bitmap.cy));
    if (!twin.isNull()) shown = std::move(twin);
  }
  *normal = FineButtonImage(slot, width, height, scaleNum, scaleDen, true, shown);
  *selected = FineButtonImage(slot, width, height, scaleNum, scaleDen, false, shown);
}

bool ArmTool(CanvasContext& cx, int id) {
  const int index = id - kFirstToolButton;
  if (index < 0 || index >= 12 || cx.res.toolbox.slots[index].entryBitmap[0] == '\0') {
    cx.sel.nCurrentTool = 0;
    return false;
  }
  const LibraryEntry& slot = cx.res.toolbox.slots[index];
  cx.sel.nCurrentTool = static_cast<i16>(id);
  static_assert(sizeof cx.sel.szCurrentBitmap == sizeof slot.entryBitmap);
  std::memcpy(cx.sel.szCurrentBitmap, slot.entryBitmap, sizeof slot.entryBitmap);
  cx.sel.szCurrentBitmap[sizeof cx.sel.szCurrentBitmap - 1] = '\0';
  cx.sel.nCurrentWidth = slot.entryWidth;
  cx.sel.nCurrentHeight = slot.entryHeight;
  return true;
}

void ToggleToolbox(CanvasContext& cx) {
  const bool show = !cx.library.bToolboxShown;
  cx.library.bToolboxShown = show;
  cx.Window().ShowToolbox(show);
}

}  // namespace orv
