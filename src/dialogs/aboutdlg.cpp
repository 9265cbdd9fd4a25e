/*
 * Runs a modal box with the logo, a version text and the licence line, its procedure living on the
 * caller's stack for one showing while the template is built on the first call and kept.
 */
#include "dialogs/aboutdlg.h"

#include <QImage>

#include "editor/resbitmaps.h"
#include "editor/resources.h"

namespace orv {

namespace {

class AboutProc : public DialogProc {
 public:
  explicit AboutProc(Resources& res) : res_(res) {}
  void Init() override {
    QImage logo = LoadResourceBitmap(res_, "logo");
    // A null image leaves the button without a picture, and the dialog opens all the same. Scaling
    // keeps the proportions within 160 by 96, so a 320 by 320 logo comes out at 96 by 96.
    if (!logo.isNull()) SetItemImage(100, logo.scaled(160, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }

 private:
  Resources& res_;
};

}  // namespace

const DialogTemplate& AboutTemplate() {
  static const DialogTemplate tpl{
      "ABOUT",
      "About Orvanta",
      360,
      220,
      {
          {100, ControlKind::PictureButton, "", 12, 12, 160, 120},
          {1880, ControlKind::CenterStatic,
           "Orvanta\nDiagram Editor\nVersion 1.00\n\nFlowcharts and block diagrams on one page.", 180, 12, 168,
           120},
          {kAboutLicence, ControlKind::CenterStatic, "Copyright (c) 2026 The Orvanta authors\nMIT License", 12,
           134, 336, 32},
          {1, ControlKind::DefButton, "OK", 140, 170, 80, 28},
      }};
  return tpl;
}

int ShowAbout(DialogContext ui) {
  AboutProc proc(ui.res);
  return ui.dialogs.Run(proc, AboutTemplate());
}

}  // namespace orv
