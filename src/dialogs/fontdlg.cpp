/*
 * Edits one TextStyle through typeface and size lists, style boxes, alignment and line breaking.
 * AskTextStyle runs FontProc on two copies of the style: the controls change FontWork, and
 * FontUndo keeps the original for every ending other than OK. Init loads the controls from
 * FontWork and Command updates it as they change, but Ok makes the final pass, taking font, size,
 * delimiter and line count from the controls and refusing to close on bad input. The faces and
 * sizes come from the font table in Resources.
 */
#include "dialogs/fontdlg.h"

#include <cstdlib>
#include <string>

#include "editor/messages.h"
#include "editor/resources.h"

namespace orv {

namespace {

using namespace font_dialog;

// The null for an unknown kind doubles as the validity test in AskTextStyle, so Init never meets a
// kind without a caption.
const char* CaptionOf(int kind) {
  switch (kind) {
    case kFontObject: return "Object Font Definition";
    case kFontConnection: return "Connector Font Definition";
    case kFontTitle: return "Title Font Definition";
    case kFontDefault: return "Default Font Definition";
    case kFontGroup: return "Group Font Definition";
    default: return nullptr;
  }
}

// A size as the size list shows it: one-digit sizes get a blank in front,
// so that the sorted list is in numeric order.
std::string SizeText(int size) { return (size >= 0 && size < 10 ? " " : "") + std::to_string(size); }

// The two copies are public because AskTextStyle picks one of them after the dialog has ended.
class FontProc : public DialogProc {
 public:
  FontProc(Resources& res, const TextStyle& style, int kind)
      : FontWork(style), FontUndo(style), res_(res), kind_(kind) {}

  TextStyle FontWork;
  TextStyle FontUndo;

  void Init() override {
    // Both fields take a single character, so the number of lines can be at most 9.
    LimitText(kIdDelimiter, 1);
    LimitText(kIdLines, 1);
    SetCaption(CaptionOf(kind_));
    const FontTable& fonts = res_.fonts;
    // The list is sorted, so a row number says nothing about the place in the font table. The
    // table index travels as the row's item data and is read back with ListData.
    for (int i = 0; i < fonts.faceCount; ++i) ListAdd(kIdFaces, FieldText(fonts.faces[i].name), i);

    const LogFont& lf = FontWork.font;
    Check(kIdItalic, lf.lfItalic == 1);
    Check(kIdUnderline, lf.lfUnderline == 1);
    Check(kIdBold, lf.lfWeight == 700);
    Check(kIdShow, FontWork.show != 0);
    Check(kIdAutoBreak, FontWork.autoBreak != 0);
    // Alignments are stored as the control ids themselves (310, 320 or 330 across, 360, 370 or 380
    // down), so changing those ids changes the meaning of stored styles.
    CheckRadio(kIdLeft, kIdRight, FontWork.hAlign);
    CheckRadio(kIdTop, kIdBottom, FontWork.vAlign);
    SetItemText(kIdLines, std::to_string(FontWork.lineCount));
    SetItemText(kIdDelimiter, FieldText(FontWork.delimiter));

    // An empty or unlisted face name gives -1: no face is selected, the size list stays empty and
    // the style boxes are disabled.
    int face = FindFace(FieldText(lf.lfFaceName));
    if (face >= 0) {
      ListSetSel(kIdFaces, face);
      FillSizes(static_cast<int>(ListData(kIdFaces, face)));
      // Replaces the first row that FillSizes selected. A size the face does not offer passes -1,
      // so that no other size is silently taken for it.
      ListSetSel(kIdSizes, FindSize(FontWork.pointSize));
    }
    EnableStyleBoxes(face >= 0);

    // Delimiter and line count exclude each other: with automatic breaking the delimiter is
    // emptied and locked, without it the line count is forced to 0 and locked.
    if (FontWork.autoBreak == 1) {
      Enable(kIdDelimiter, false);
      SetItemText(kIdDelimiter, "");
      SetFieldText(FontWork.delimiter, "");
      Enable(kIdLines, true);
      Focus(kIdLines);
    } else {
      Enable(kIdDelimiter, true);
      Enable(kIdLines, false);
      FontWork.lineCount = 0;
      SetItemText(kIdLines, "0");
      Focus(kIdDelimiter);
    }
  }

  void Command(int id, int code) override {
    switch (id) {
      case kIdFaces:
        if (code == LBN_SELCHANGE) FaceChosen();
        else if (code == LBN_DBLCLK) Ok();
        break;
      case kIdSizes:
        if (code == LBN_DBLCLK) Ok();
        break;
      case kIdBold:
        if (code != BN_CLICKED) return;
        // Only 700 counts as bold, so a weight such as 600 shows unchecked and the first click
        // makes it 700.
        FontWork.font.lfWeight = FontWork.font.lfWeight == 700 ? 400 : 700;
        Check(kIdBold, FontWork.font.lfWeight == 700);
        break;
      case kIdItalic:
        if (code != BN_CLICKED) return;
        FontWork.font.lfItalic = FontWork.font.lfItalic == 1 ? 0 : 1;
        Check(kIdItalic, FontWork.font.lfItalic == 1);
        break;
      case kIdUnderline:
        if (code != BN_CLICKED) return;
        FontWork.font.lfUnderline = FontWork.font.lfUnderline == 1 ? 0 : 1;
        Check(kIdUnderline, FontWork.font.lfUnderline == 1);
        break;
      case kIdLeft: case kIdCenter: case kIdRight:
        if (code != BN_CLICKED) return;
        FontWork.hAlign = static_cast<i16>(id);
        CheckRadio(kIdLeft, kIdRight, id);
        break;
      case kIdTop: case kIdMiddle: case kIdBottom:
        if (code != BN_CLICKED) return;
        FontWork.vAlign = static_cast<i16>(id);
        CheckRadio(kIdTop, kIdBottom, id);
        break;
      case kIdShow:
        if (code != BN_CLICKED) return;
        FontWork.show = FontWork.show != 0 ? 0 : 1;
        Check(kIdShow, FontWork.show != 0);
        break;
      case kIdAutoBreak:
        if (code == BN_CLICKED) ToggleAutoBreak();
        break;
      case kIdOk:
        if (code == BN_CLICKED) Ok();
        break;
      case kIdCancel:
        if (code != BN_CLICKED) return;
        // AskTextStyle also falls back to FontUndo by itself for any result but OK, which covers a
        // dialog closed without a button.
        FontWork = FontUndo;
        End(kIdCancel);
        break;
      default:
        break;
    }
  }

 private:
  int FindFace(const std::string& name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < ListCount(kIdFaces); ++i)
      if (ListText(kIdFaces, i) == name) return i;
    return -1;
  }

  // Compares numbers rather than text, since one-digit sizes are listed with a leading blank; atoi
  // skips it, so " 8" matches 8.
  int FindSize(int size) const {
    for (int i = 0; i < ListCount(kIdSizes); ++i)
      if (std::atoi(ListText(kIdSizes, i).c_str()) == size) return i;
    return -1;
  }

  // Takes an index into the font table, not a row of the face list. The first size is selected
  // afterwards, so a newly chosen face with sizes is ready for OK.
  void FillSizes(int face) {
    ListClear(kIdSizes);
    if (face < 0 || face >= res_.fonts.faceCount) return;
    const FontTable::Face& f = res_.fonts.faces[face];
    for (int k = 0; k < f.SizeCount(); ++k) ListAdd(kIdSizes, SizeText(f.sizes[k]));
    ListSetSel(kIdSizes, ListCount(kIdSizes) > 0 ? 0 : -1);
  }

  void EnableStyleBoxes(bool on) {
    Enable(kIdBold, on);
    Enable(kIdUnderline, on);
    Enable(kIdItalic, on);
  }

  // The size goes back to the first one offered, even if the new face also has the size selected
  // before.
  void FaceChosen() {
    int sel = ListSel(kIdFaces);
    if (sel < 0) return;
    const int face = static_cast<int>(ListData(kIdFaces, sel));
    if (face < 0 || face >= res_.fonts.faceCount) return;
    SetFieldText(FontWork.font.lfFaceName, FieldText(res_.fonts.faces[face].name));
    FillSizes(face);
    EnableStyleBoxes(true);
  }

  // Applies the same exclusion as Init. Switching on starts with 1 line because Ok accepts only 1
  // to 9 in this mode, so the 0 left from the other mode would be refused.
  void ToggleAutoBreak() {
    if (FontWork.autoBreak == 1) {
      FontWork.autoBreak = 0;
      Check(kIdAutoBreak, false);
      Enable(kIdDelimiter, true);
      Enable(kIdLines, false);
      FontWork.lineCount = 0;
      SetItemText(kIdLines, "0");
      Focus(kIdDelimiter);
    } else {
      FontWork.autoBreak = 1;
      Check(kIdAutoBreak, true);
      Enable(kIdDelimiter, false);
      SetItemText(kIdDelimiter, "");
      SetFieldText(FontWork.delimiter, "");
      Enable(kIdLines, true);
      FontWork.lineCount = 1;
      SetItemText(kIdLines, "1");
      Focus(kIdLines);
    }
  }

  // FontWork is changed step by step before the last checks. When one fails the dialog simply
  // stays open with the partial changes, which a later OK overwrites and a Cancel discards.
  void Ok() {
    LogFont& lf = FontWork.font;
    const int faceSel = ListSel(kIdFaces);
    if (faceSel < 0) {
      // The "Default" font.
      SetFieldText(lf.lfFaceName, "");
      lf.lfHeight = 0;
      FontWork.pointSize = 0;
      lf.lfItalic = 0;
      lf.lfUnderline = 0;
      lf.lfWeight = 400;
    } else {
      // A face without a size is incomplete: a message is shown and the dialog stays open.
      const int sizeSel = ListSel(kIdSizes);
      if (sizeSel < 0) {
        ShowMessage(res_, 5130);
        return;
      }
      const int size = std::atoi(ListText(kIdSizes, sizeSel).c_str());
      const int face = static_cast<int>(ListData(kIdFaces, faceSel));
      if (face >= 0 && face < res_.fonts.faceCount) {
        const FontTable::Face& f = res_.fonts.faces[face];
        // Copies the table's complete LogFont for this face and size, which also overwrites
        // weight, italic and underline. The check boxes must therefore be applied after it: size
        // 12 with Bold checked ends as pointSize 12 and lfWeight 700, whatever weight the table
        // entry has.
        for (int k = 0; k < f.SizeCount(); ++k)
          if (f.sizes[k] == size) lf = f.fonts[k];
      }
      FontWork.pointSize = static_cast<i16>(size);
      lf.lfUnderline = IsChecked(kIdUnderline) ? 1 : 0;
      lf.lfItalic = IsChecked(kIdItalic) ? 1 : 0;
      lf.lfWeight = IsChecked(kIdBold) ? 700 : 400;
    }
    // With automatic breaking the field was emptied and locked, so this stores an empty delimiter.
    SetFieldText(FontWork.delimiter, ItemText(kIdDelimiter, 1));
    const std::string lines = ItemText(kIdLines, 1);
    // The text is checked before ToNumber converts it; on failure the focus goes to the field to
    // be corrected.
    if (!CheckFormat(res_, lines, 1)) {
      Focus(kIdLines);
      return;
    }
    const i16 count = ToNumber(lines);
    // Breaking lines automatically needs at least one line to break into.
    if (FontWork.autoBreak == 1 && !CheckRange(res_, count, 1, 9)) {
      Focus(kIdLines);
      return;
    }
    FontWork.lineCount = count;
    End(kIdOk);
  }

  Resources& res_;
  int kind_;
};

}  // namespace

const DialogTemplate& FontTemplate() {
  // Both list boxes are kSorted, which is why faces carry their table index as item data and
  // one-digit sizes are padded. Controls with id -1 are labels and frames the code never
  // addresses.
  static const DialogTemplate tpl{
      "FONT",
      "Font Definition",
      460,
      330,
      {
          {-1, ControlKind::Static, "Typeface:", 12, 8, 180, 20},
          {kIdFaces, ControlKind::ListBox, "", 12, 30, 190, 170, kSorted},
          {-1, ControlKind::Static, "Size:", 212, 8, 70, 20},
          {kIdSizes, ControlKind::ListBox, "", 212, 30, 70, 170, kSorted},
          {-1, ControlKind::GroupBox, "Style", 294, 8, 154, 106},
          {kIdBold, ControlKind::CheckBox, "&Bold", 306, 30, 130, 24},
          {kIdItalic, ControlKind::CheckBox, "&Italic", 306, 56, 130, 24},
          {kIdUnderline, ControlKind::CheckBox, "&Underline", 306, 82, 130, 24},
          {kIdShow, ControlKind::CheckBox, "Show", 306, 124, 130, 24},
          {kIdAutoBreak, ControlKind::CheckBox, "Auto Line Break ", 306, 150, 142, 24},
          {-1, ControlKind::GroupBox, "Horizontial", 12, 208, 140, 108},
          {kIdLeft, ControlKind::Radio, "Left", 24, 230, 110, 24, kGroup},
          {kIdCenter, ControlKind::Radio, "Center", 24, 256, 110, 24},
          {kIdRight, ControlKind::Radio, "Right", 24, 282, 110, 24},
          {-1, ControlKind::GroupBox, "Vertical", 162, 208, 120, 108},
          {kIdTop, ControlKind::Radio, "Top", 174, 230, 100, 24, kGroup},
          {kIdMiddle, ControlKind::Radio, "Center", 174, 256, 100, 24},
          {kIdBottom, ControlKind::Radio, "Bottom", 174, 282, 100, 24},
          {-1, ControlKind::Static, "Delimiter", 294, 184, 110, 22},
          {kIdDelimiter, ControlKind::Edit, "", 410, 182, 38, 24},
          {-1, ControlKind::Static, "Number of Lines", 294, 212, 114, 22},
          {kIdLines, ControlKind::Edit, "", 410, 210, 38, 24},
          {kIdOk, ControlKind::DefButton, "&OK", 294, 250, 154, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 294, 286, 154, 28},
      }};
  return tpl;
}

int AskTextStyle(DialogContext ui, TextStyle& style, int kind) {
  // An unknown kind returns before anything is shown and leaves `style` untouched.
  if (!CaptionOf(kind)) return 0;
  FontProc proc(ui.res, style, kind);
  const int result = ui.dialogs.Run(proc, FontTemplate());
  // However the dialog was closed, anything but OK leaves the style alone.
  style = result == kIdOk ? proc.FontWork : proc.FontUndo;
  return result == kIdOk ? 1 : 0;
}

}  // namespace orv
