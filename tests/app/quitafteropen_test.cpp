// orvan --quit-after-open FILE: the editor starts, opens and draws the file
// and ends by itself (for measuring start-up and memory); a file that
// cannot be opened ends it with status 1 and the message on standard error,
// and so does one with a password.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "diagram/definitions.h"
#include "editor/diagramio.h"
#include "support/testing.h"

namespace orv {
namespace {

struct EditorRun {
  int status = -1;
  QByteArray err;
};

EditorRun RunEditorOn(const std::string& file) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(ORVAN_BINARY, {"--quit-after-open", QString::fromStdString(file)});
  EditorRun r;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  if (p.exitStatus() == QProcess::NormalExit) r.status = p.exitCode();
  r.err = p.readAllStandardError();
  return r;
}

TEST(QuitAfterOpen, OpensDrawsAndEnds) {
  EditorRun ok = RunEditorOn(ORVAN_PROGRAM_DIR "/sample.ov1");
  EXPECT_EQ(ok.status, 0) << ok.err.toStdString();
  EXPECT_FALSE(ok.err.contains("Error")) << ok.err.toStdString();

  EditorRun missing = RunEditorOn(test::TempDir() + "/none.ov1");
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.contains("File not found")) << missing.err.toStdString();
}

// A diagram with a password: no one is there to type it, so the PASSWORD
// dialog is answered with Cancel at once (never waited on), and said so.
TEST(QuitAfterOpen, APasswordIsAnsweredWithCancel) {
  test::TestEditor t;
  t.ed.doc.store.AppendNew(t.ed.doc.DefaultDef.object);
  EncodePassword(t.ed.doc.PageDef, "SECRET");
  t.ed.doc.szFileName = test::TempDir() + "/locked.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  EditorRun locked = RunEditorOn(t.ed.doc.szFileName);
  EXPECT_EQ(locked.status, 1) << "the editor waited on the PASSWORD dialog or crashed";
  EXPECT_TRUE(locked.err.contains(QByteArray::fromStdString(t.ed.doc.szFileName) + ": the diagram has a password; "
                                                                                    "the PASSWORD dialog was answered with Cancel"))
      << locked.err.toStdString();
}

}  // namespace
}  // namespace orv
