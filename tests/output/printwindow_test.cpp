// File > Print from the real window: the built editor on a virtual X
// display, driven with xdotool, printing on a cups-pdf queue of the test's
// own scheduler (the editor finds it as the default queue through the
// environment). While a copy prints the canvas repaints behind the progress
// dialog; the editor must live through it and the PDF must arrive.
#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>
#include <string>
#include <vector>

#include "editor/diagramio.h"
#include "output/printqueue.h"
#include "support/files.h"
#include "support/testing.h"
#include "support/xsession.h"

namespace orv {
namespace {

TEST(PrintFromTheWindow, FilePrintPrintsOnTheQueueAndTheEditorLives) {
  test::PdfQueue queue;
  ASSERT_TRUE(queue.ok()) << "print queue: " << queue.error();
  std::string error;
  ASSERT_TRUE(test::HaveXdotool(&error)) << error;
  test::VirtualDisplay x;
  ASSERT_TRUE(x.Start(&error)) << error;

  // Objects up to the page's right edge and below the first screenful.
  test::TestEditor t;
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  SetFieldText(o.pictureFile, "process.bmp");
  for (auto [x0, y0] : {std::pair{200, 150}, {688, 150}, {688, 900}, {40, 880}}) {
    o.pictureRect = o.extentRect = Rect16{static_cast<i16>(x0 * 15), static_cast<i16>(-y0 * 15),
                                          static_cast<i16>((x0 + 80) * 15), static_cast<i16>(-(y0 + 44) * 15)};
    SetFieldText(o.text, "Box");
    t.ed.doc.store.AppendNew(o);
  }
  const std::string dir = test::TempDir();
  t.ed.doc.szFileName = dir + "/fixture.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);

  // The user's environment names the test's scheduler (CUPS_SERVER).
  test::XUser user(x.display());
  ASSERT_TRUE(user.env().contains("CUPS_SERVER"));
  user.env().insert("HOME", QString::fromStdString(dir));
  QProcess editor;
  editor.setProcessEnvironment(user.env());
  editor.start(ORVAN_BINARY, {QString::fromStdString(t.ed.doc.szFileName)});
  ASSERT_TRUE(editor.waitForStarted(10000));
  const QString window = user.WaitForWindow("fixture\\.ov1", 60000);
  ASSERT_FALSE(window.isEmpty()) << editor.readAllStandardError().toStdString();
  user.Xdotool({"windowfocus", "--sync", window});
  QThread::msleep(500);

  user.Run({{"key", "alt+f"}, {"key", "p"}});
  const QString dialog = user.WaitForWindow("^Print$", 30000);
  ASSERT_FALSE(dialog.isEmpty()) << "File > Print showed no PRINT dialog";
  user.Xdotool({"windowfocus", "--sync", dialog});
  user.Run({{"key", "Return"}});  // OK has the focus: one copy

  std::vector<std::string> pdfs;
  for (int i = 0; i < 600 && pdfs.empty() && editor.state() == QProcess::Running; ++i) {
    QThread::msleep(100);
    pdfs = queue.WaitForOutput();
  }
  // The window is still there, and the editor answers: its title can be read.
  QThread::msleep(1000);
  ASSERT_EQ(editor.state(), QProcess::Running)
      << "the editor ended: exit " << editor.exitCode() << " / " << editor.exitStatus() << "\n"
      << editor.readAllStandardError().toStdString();
  EXPECT_EQ(user.WindowName(window).find("fixture.ov1") != std::string::npos, true);
  ASSERT_EQ(pdfs.size(), 1u) << "no PDF arrived";
  double w = 0, h = 0;
  EXPECT_TRUE(test::PdfPageSize(pdfs[0], &w, &h)) << pdfs[0];

  // Exit ends the editor normally (the diagram is saved).
  user.Xdotool({"windowfocus", "--sync", window});
  user.Run({{"key", "alt+f"}, {"key", "e"}});
  EXPECT_TRUE(editor.waitForFinished(30000));
  EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
}

}  // namespace
}  // namespace orv
