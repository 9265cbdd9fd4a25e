// The message boxes as the user sees them: a real box on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/ansi.h"
#include "platform/caption.h"
#include "platform/msgbox.h"

namespace orv {
namespace {

// A box is wide enough for its caption, however short its text: the
// window manager's title bar shows "Error - 5296" whole.
TEST(MessageBox, IsWideEnoughForItsCaption) {
  const BoxRequest boxes[] = {
      {"Error - 5296", "File not found", MB_OK | MB_ICONSTOP},
      {"Warning - 1000", "?", MB_OKCANCEL},
      {"Prompt - 9000", "Refer object shape only ?", MB_YESNO | MB_ICONQUESTION},
      {"Error", "Value out of range ( 5 to 20 expected )", MB_OK | MB_ICONSTOP},
  };
  for (const BoxRequest& box : boxes) {
    SCOPED_TRACE(box.caption);
    int width = 0;
    QString title;
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      width = shown->width();
      title = shown->windowTitle();
      shown->done(QMessageBox::Ok);
    });
    QtBoxPresenter presenter;
    presenter.Present(box);
    EXPECT_EQ(title, AnsiToQString(box.caption));
    EXPECT_GE(width, CaptionWidth(title, 3));
  }
}

}  // namespace
}  // namespace orv
