// The program's command line without a display: every usage error ends
// with 2 and shows the usage, every error of a file ends with 1 and names
// the file, help goes to standard output, and a missing folder is said
// once.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <fstream>
#include <string>
#include <vector>

#include "editor/diagramio.h"
#include "support/diagramfixture.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

struct Case {
  std::vector<std::string> args;  // {DIR} stands for a folder of the test's own
  int status;
  std::string err;  // a line standard error holds ({DIR} as above); "" for none at all
  std::string out;  // what standard output holds; "" for nothing
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::TempDir();
    QDir().mkpath(QString::fromStdString(dir + "/prog"));
    QDir().mkpath(QString::fromStdString(dir + "/empty"));
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(Qt::black);
    ASSERT_TRUE(pic.save(QString::fromStdString(dir + "/prog/pic.bmp"), "BMP"));
    // Two objects of the same picture.
    test::AddObject(t.ed, {test::PixelRect(100, 100, 8, 8), "pic.bmp", "one"});
    test::AddObject(t.ed, {test::PixelRect(200, 100, 8, 8), "pic.bmp", "two"});
    t.ed.doc.szFileName = dir + "/diagram.ov1";
    ASSERT_EQ(SaveDiagram(t.ed), 1);
    std::ofstream(dir + "/text.ov1") << "no diagram here";
  }
  std::string Fill(std::string s) const {
    for (std::size_t at = s.find("{DIR}"); at != std::string::npos; at = s.find("{DIR}", at))
      s.replace(at, 5, dir);
    return s;
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  test::TestEditor t;
  std::string dir;
};

TEST_F(CommandLine, EndsWithItsStatusAndNamesTheFile) {
  const Case cases[] = {
      // Errors of the files: 1, the file named.
      {{"dump", "{DIR}/absent.ov1"}, 1, "orvan dump: {DIR}/absent.ov1: Error - 5296: File not found", ""},
      {{"dump", "{DIR}/text.ov1"}, 1, "orvan dump: {DIR}/text.ov1: Error - 5260: Invalid file format", ""},
      {{"dump", "{DIR}"}, 1, "orvan dump: {DIR}: Error - 5296: File not found", ""},
      {{"export", "{DIR}/absent.ov1", "{DIR}/x.png"}, 1, "orvan export: {DIR}/absent.ov1: Error - 5296", ""},
      {{"export", "{DIR}/diagram.ov1", "{DIR}/no/such/x.png", "--program-dir", "{DIR}/prog"}, 1,
       "orvan export: {DIR}/no/such/x.png: ", ""},
      // Usage errors: 2, the usage shown.
      {{"export", "{DIR}/diagram.ov1", "{DIR}/x.gif"}, 2,
       "orvan export: {DIR}/x.gif: the output name must end in .bmp, .png, .svg or .pdf", ""},
      {{"export", "{DIR}/diagram.ov1"}, 2, "Usage: orvan export FILE.ov1 OUT", ""},
      {{"dump"}, 2, "Usage: orvan dump FILE.ov1", ""},
      {{"dump", "--bogus", "{DIR}/diagram.ov1"}, 2, "Unknown option 'bogus'.", ""},
      {{"dump", "{DIR}/diagram.ov1", "{DIR}/diagram.ov1"}, 2, "Usage: orvan dump FILE.ov1", ""},
      {{"frob"}, 2, "orvan: unknown sub-command 'frob'", ""},
      {{"--bogus"}, 2, "orvan: unknown option '--bogus'", ""},
      {{"{DIR}/a.ov1", "{DIR}/b.ov1"}, 2, "Usage: orvan [FILE.ov1]", ""},
      {{"--quit-after-open"}, 2, "--quit-after-open needs a file", ""},
      // Help and results: standard output, nothing on standard error.
      {{"dump", "--help"}, 0, "", "Usage: orvan dump FILE.ov1 [--routes]"},
      {{"export", "-h"}, 0, "", "Usage: orvan export FILE.ov1 OUT.(bmp|png|svg|pdf)"},
      {{"--help"}, 0, "", "export FILE.ov1 OUT"},
      {{"--version"}, 0, "", "orvan " ORVAN_VERSION},
      {{"dump", "{DIR}/diagram.ov1", "--program-dir", "{DIR}/prog"}, 0, "", "\"connections\""},
  };
  for (const Case& c : cases) {
    QStringList args;
    for (const std::string& a : c.args) args << QString::fromStdString(Fill(a));
    const test::Outcome r = test::RunOrvan(args);
    const std::string err = r.err.toStdString(), out = r.out.toStdString();
    const std::string what = args.join(' ').toStdString();
    EXPECT_EQ(r.status, c.status) << what << "\n" << err;
    if (c.err.empty())
      EXPECT_EQ(err, "") << what;
    else
      EXPECT_NE(err.find(Fill(c.err)), std::string::npos) << what << "\n" << err;
    if (c.out.empty())
      EXPECT_EQ(out, "") << what;
    else
      EXPECT_NE(out.find(c.out), std::string::npos) << what << "\n" << out;
  }
}

// Pictures that are not found are said once each, naming the file; a
// folder that is not there is said once, naming it, whatever it should
// hold. The page is written all the same.
TEST_F(CommandLine, MissingPicturesAndFoldersAreSaidOnce) {
  test::Outcome r = test::RunOrvan({"export", QString::fromStdString(dir + "/diagram.ov1"),
                                    QString::fromStdString(dir + "/a.png"), "--program-dir",
                                    QString::fromStdString(dir + "/empty")});
  EXPECT_EQ(r.status, 0);
  std::string err = r.err.toStdString();
  EXPECT_EQ(Count(err, "orvan export: " + dir + "/empty/pic.bmp: Error - 5020: Bitmap file not found\n"), 1) << err;
  EXPECT_EQ(Count(err, "\n"), 1) << err;
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dir + "/a.png")));

  r = test::RunOrvan({"export", QString::fromStdString(dir + "/diagram.ov1"), QString::fromStdString(dir + "/b.png"),
                      "--program-dir", QString::fromStdString(dir + "/nowhere")});
  EXPECT_EQ(r.status, 0);
  err = r.err.toStdString();
  EXPECT_EQ(err, "orvan export: " + dir + "/nowhere: no such folder; the files it should hold are not found\n");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dir + "/b.png")));
}

}  // namespace
}  // namespace orv
