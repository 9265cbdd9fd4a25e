// orvan --quit-after-open FILE: the editor starts, opens and draws the file
// and ends by itself (for measuring start-up and memory); a file that
// cannot be opened ends it with status 1 and the message on standard error.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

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

}  // namespace
}  // namespace orv
