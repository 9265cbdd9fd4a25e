/*
 * Edits a copy of a page definition and hands it back after OK. AskPage builds the dialog object
 * around that copy; Init fills the controls from it and Command handles what the user does. Layout
 * and font choices change the copy at once, while text, password and paper are read from the
 * controls at OK. Cancel needs no undoing, because the copy is dropped with the object.
 */
#include "dialogs/pagedlg.h"

#include "diagram/definitions.h"
#include "dialogs/fontdlg.h"

namespace orv {

namespace {

using namespace page_dialog;

class PageProc : public DialogProc {
 public:
  PageProc(DialogContext ui, int form, const PageDefinition& current, const TextStyle& defaultStyle)
      : ui_(ui), form_(form), page_(current), defaultStyle_(defaultStyle) {}
  bool fontOk = false;
  const PageDefinition& page() const { return page_; }

  void Init() override {
    PageDefinition& page = page_;
    for (const char* name : kPaperNames) ListAdd(kIdPaper, name);
    const bool isNew = form_ == kPageFormNew;
    // The New form resets the copy before the fields are filled, so they show the fresh page and
    // not the diagram's current one.
    if (isNew) ResetPageForNew(page, defaultStyle_);
    Enable(kIdTall, isNew);
    Enable(kIdWide, isNew);
    Enable(kIdPaper, isNew);
    SetItemText(kIdText, FieldText(page.text));
    LimitText(kIdText, 149);
    CheckRadio(kIdTall, kIdWide, page.layout == 1 ? kIdWide : kIdTall);
    // CheckRadio marks one of the two buttons, so a layout that is neither 0 nor 1 gets Tall first
    // and then loses both marks.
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
    PageDefinition& page = page_;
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
        // Once set, fontOk stays set, even if the FONT dialog is opened again and cancelled.
        if (AskTextStyle(ui_, page.style, kFontTitle) == 1) fontOk = true;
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
    PageDefinition& page = page_;
    SetFieldText(page.text, ItemText(kIdText, 149));
    EncodePassword(page, ItemText(kIdPassword, kPasswordMaxChars));
    int paper = ListSel(kIdPaper);
    // Uses the layout that Tall or Wide left in the page. With no paper selected the row is
    // negative and the size already there stands, such as 10 by 8 after a click on Wide.
    if (paper >= 0) ApplyPaperChoice(page, paper, page.layout);
    End(kIdOk);
  }

  DialogContext ui_;
  int form_;
  PageDefinition page_;  // what the dialog shows and changes
  TextStyle defaultStyle_;
};

}  // namespace

// Both forms share this template; Init disables the layout and paper controls for Setup.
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

int AskPage(DialogContext ui, int form, const PageDefinition& current, const TextStyle& defaultStyle,
            PageDefinition* page, bool* fontOk) {
  PageProc proc(ui, form, current, defaultStyle);
  const int result = ui.dialogs.Run(proc, PageTemplate());
  if (result == kIdOk) *page = proc.page();
  // Reported apart from the result: a font confirmed before Cancel still sets the flag, though
  // *page stays untouched. It is not cleared here, so the caller must start it at false.
  if (fontOk && proc.fontOk) *fontOk = true;
  return result;
}

}  // namespace orv
