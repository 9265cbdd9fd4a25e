#include "dialogs/pagedlg.h"

#include "diagram/definitions.h"
#include "dialogs/fontdlg.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "render/redraw.h"

namespace orv {

namespace {

using namespace page_dialog;

class PageProc : public DialogProc {
 public:
  PageProc(Editor& ed, int form) : ed_(ed), form_(form) {}

  void Init() override {
    PageDefinition& page = ed_.PageDef;
    for (const char* name : kPaperNames) ListAdd(kIdPaper, name);
    const bool isNew = form_ == kPageFormNew;
    if (isNew) ResetPageForNew(page, ed_.DefaultDef.style);
    Enable(kIdTall, isNew);
    Enable(kIdWide, isNew);
    Enable(kIdPaper, isNew);
    SetItemText(kIdText, FieldText(page.text));
    LimitText(kIdText, 149);
    CheckRadio(kIdTall, kIdWide, page.layout == 1 ? kIdWide : kIdTall);
    if (page.layout != 0 && page.layout != 1) {
      Check(kIdTall, false);
      Check(kIdWide, false);
    }
    ListSetSel(kIdPaper, PaperChoiceOf(page));
    SetItemText(kIdStyle, DescribeTextStyle(page.style));
    Focus(kIdOk);
    SetItemText(kIdPassword, DecodePassword(page));
    LimitText(kIdPassword, 10);
  }

  void Command(int id, int notification) override {
    PageDefinition& page = ed_.PageDef;
    switch (id) {
      case kIdTall:
      case kIdWide: {
        if (notification != BN_CLICKED) return;
        const bool wide = id == kIdWide;
        page.layout = wide ? 1 : 0;
        page.width = wide ? 10 : 8;
        page.height = wide ? 8 : 10;
        CheckRadio(kIdTall, kIdWide, id);
        break;
      }
      case kIdFont:
        if (notification != BN_CLICKED) return;
        EditTextStyle(ed_, page.style, kFontTitle);
        SetItemText(kIdStyle, DescribeTextStyle(page.style));
        break;
      case kIdOk:
        if (notification == BN_CLICKED) Ok();
        break;
      case kIdCancel:
        if (notification == BN_CLICKED) End(kIdCancel);
        break;
      default:
        break;
    }
  }

 private:
  void Ok() {
    PageDefinition& page = ed_.PageDef;
    SetFieldText(page.text, ItemText(kIdText, 149));
    EncodePassword(page, ItemText(kIdPassword, kPasswordMaxChars));
    int paper = ListSel(kIdPaper);
    if (paper >= 0) ApplyPaperChoice(page, paper, page.layout);
    if (form_ == kPageFormNew) {
      ed_.history.Clear(ed_);
      FreeAllObjects(ed_);
      FreeAllConnections(ed_);
      FreeAllShapes(ed_);
      ed_.doc.bNamed = 0;
      ed_.doc.szFileName = "Untitled";
      SetTitle(ed_);
      CreatePageBitmap(ed_);
    }
    End(kIdOk);
    ed_.Host().InvalidateCanvas(nullptr, false);
    ed_.doc.bSaved = 0;
    ed_.view.nScrollX = 0;
    ed_.view.nScrollY = 0;
    ed_.Host().LayoutCanvas();
    ed_.Host().ScrollBarsChanged();
  }

  Editor& ed_;
  int form_;
};

}  // namespace

const DialogTemplate& PageTemplate() {
  static const DialogTemplate tpl{
      "PAGE",
      "Page Definition",
      380,
      256,
      {
          {-1, ControlKind::Static, "Text", 12, 8, 100, 20},
          {kIdText, ControlKind::Edit, "", 12, 28, 356, 56, kMultiLine},
          {kIdStyle, ControlKind::Static, "", 12, 90, 268, 40},
          {kIdFont, ControlKind::Button, "&Font", 292, 96, 76, 28},
          {-1, ControlKind::Static, "Layout", 12, 140, 60, 24},
          {kIdTall, ControlKind::Radio, "Tall", 76, 140, 60, 24, kGroup},
          {kIdWide, ControlKind::Radio, "Wide", 136, 140, 60, 24},
          {kIdPaper, ControlKind::ComboList, "", 204, 140, 164, 26},
          {-1, ControlKind::Static, "Password", 12, 178, 70, 24},
          {kIdPassword, ControlKind::Edit, "", 90, 178, 130, 26, kPassword | kUpperCase},
          {kIdOk, ControlKind::DefButton, "&OK", 192, 218, 84, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 284, 218, 84, 28},
      }};
  return tpl;
}

int PageDialog(Editor& ed, int form) {
  const PageDefinition kept = ed.PageDef;
  PageProc proc(ed, form);
  int result = ed.dialogs->Run(proc, PageTemplate());
  if (result != kIdOk) ed.PageDef = kept;
  ed.sel.rcUpdate = kept.textRect;
  RedrawPage(ed, false);
  return result;
}

}  // namespace orv
