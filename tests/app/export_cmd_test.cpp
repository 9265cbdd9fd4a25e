// orvan export run as a program on a diagram file, its output read back by
// ImageMagick.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <string>

#include <sys/stat.h>

#include "diagram/definitions.h"
#include "editor/diagramio.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/diagramfixture.h"
#include "support/files.h"
#include "support/imagemagick.h"
#include "support/testing.h"

namespace orv {
namespace {

// The program's output with its standard error as text.
struct Result {
  int status = -1;
  std::string err;
};

Result RunOrvan(const QStringList& args, const QByteArray* input = nullptr, int timeoutMs = 120000) {
  test::Outcome o = test::RunOrvan(args, timeoutMs, input);
  return {o.status, o.err.toStdString()};
}

// A diagram saved to a file, with its pictures in its own program directory.
struct SavedDiagram {
  SavedDiagram() {
    dir = test::TempDir();
    programDir = dir + "/prog";
    QDir().mkpath(QString::fromStdString(programDir));
    t.ed.res.szProgramDir = programDir + "/";
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int i = 0; i < 8; ++i) pic.setPixel(i, 7 - i, qRgb(0, 0, 0));
    EXPECT_TRUE(pic.save(QString::fromStdString(programDir + "/Pic.BMP"), "BMP"));
    const test::ShapeAndObject page = test::AddShapeAndObject(t.ed, "pic.bmp", "Begin");
    t.ed.store.Shape(page.shape)->corners = kCornersShadow;
    SetFieldText(t.ed.PageDef.text, "Exported");
    file = dir + "/diagram.ov1";
    t.ed.doc.szFileName = file;
    EXPECT_EQ(SaveDiagram(t.ed), 1);
    // The page as the editor draws it.
    EXPECT_TRUE(CreatePageBitmap(t.ed));
    RedrawDiagram(t.ed, t.ed.page->dc(), 1);
  }
  test::TestEditor t;
  std::string dir, programDir, file;
};

TEST(ExportCommand, BmpAndPngAreThePageBitmap) {
  ASSERT_TRUE(test::HaveImageMagick()) << "ImageMagick is missing (scripts/bootstrap.sh installs it)";
  SavedDiagram d;
  const QImage& page = d.t.ed.page->image();
  for (const char* name : {"/out.bmp", "/out.png"}) {
    std::string out = d.dir + name;
    Result r = RunOrvan({"export", QString::fromStdString(d.file), QString::fromStdString(out),
                         "--program-dir", QString::fromStdString(d.programDir)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;  // no message box
    QImage decoded = test::DecodeWithImageMagick(out);
    ASSERT_FALSE(decoded.isNull()) << name;
    EXPECT_EQ(decoded.size(), QSize(768, 960)) << name;
    EXPECT_TRUE(decoded.convertToFormat(QImage::Format_RGB32) == page) << name;
  }
}

TEST(ExportCommand, VectorFilesAtActualSize) {
  SavedDiagram d;
  for (const char* name : {"/out.pdf", "/out.svg"}) {
    std::string out = d.dir + name;
    Result r = RunOrvan({"export", QString::fromStdString(d.file), QString::fromStdString(out),
                         "--program-dir", QString::fromStdString(d.programDir)});
    EXPECT_EQ(r.status, 0) << r.err;
    QFile f(QString::fromStdString(out));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith(name[5] == 'p' ? "%PDF" : "<?xml")) << name;
  }
}

// The vector files carry the diagram's file name as their title, as the
// Export dialog writes them: the full path, as the editor names an opened
// diagram.
TEST(ExportCommand, VectorFilesAreTitledWithTheDiagramsFileName) {
  SavedDiagram d;
  const QString input = QString::fromStdString(d.dir + "/./prog/../diagram.ov1");
  std::string out = d.dir + "/out.svg";
  Result r = RunOrvan({"export", input, QString::fromStdString(out), "--program-dir",
                       QString::fromStdString(d.programDir)});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = test::ReadBytes(out);
  EXPECT_NE(svg.find("<title>" + d.file + "</title>"), std::string::npos) << svg.substr(0, 400);

  out = d.dir + "/out.pdf";
  r = RunOrvan({"export", input, QString::fromStdString(out), "--program-dir", QString::fromStdString(d.programDir)});
  ASSERT_EQ(r.status, 0) << r.err;
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(out)});
  ASSERT_TRUE(info.waitForFinished(30000)) << "pdfinfo (poppler-utils) is missing";
  const QString text = QString::fromUtf8(info.readAllStandardOutput());
  const QRegularExpressionMatch title = QRegularExpression("^Title:\\s+(.*)$", QRegularExpression::MultilineOption).match(text);
  EXPECT_EQ(title.captured(1).toStdString(), d.file) << text.toStdString();
}

TEST(ExportCommand, ToolboxObjectsTakeTheirPicturesFromTheProgramDirectory) {
  // Kind 102 is the toolbox's second slot (Process in the generated
  // select.dat); the default program directory is the one of the program.
  test::TestEditor t;
  ObjectRecord o = t.ed.DefaultDef.object;
  o.kind = 102;
  o.text[0] = '\0';
  SetFieldText(o.pictureFile, "text.bmp");
  o.pictureRect = Rect16{1440, -1440, 2640, -2100};  // 80 x 44 pixels
  o.extentRect = o.pictureRect;
  t.ed.store.AppendNew(o);
  std::string dir = test::TempDir();
  t.ed.doc.szFileName = dir + "/toolbox.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  std::string out = dir + "/toolbox.png";
  Result r = RunOrvan({"export", QString::fromStdString(t.ed.doc.szFileName),
                       QString::fromStdString(out)});
  EXPECT_EQ(r.status, 0) << r.err;
  QImage img(QString::fromStdString(out));
  int dark = 0;
  for (int y = 96; y < 140; ++y)
    for (int x = 96; x < 176; ++x) dark += qGray(img.pixel(x, y)) < 128;
  EXPECT_GT(dark, 40);
}

TEST(ExportCommand, MessagesGoToStandardErrorAndTheWorkGoesOn) {
  SavedDiagram d;
  std::string out = d.dir + "/missing.png";
  // Without the picture in the program directory: one message, a page.
  std::string empty = d.dir + "/empty";
  QDir().mkpath(QString::fromStdString(empty));
  Result r = RunOrvan({"export", QString::fromStdString(d.file), QString::fromStdString(out),
                       "--program-dir", QString::fromStdString(empty)});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("Error - 5020: Bitmap file not found"), std::string::npos) << r.err;
  EXPECT_TRUE(QFile::exists(QString::fromStdString(out)));
}

TEST(ExportCommand, FailuresWriteNothingAndReturnOne) {
  SavedDiagram d;
  std::string out = d.dir + "/none.bmp";
  Result r = RunOrvan({"export", QString::fromStdString(d.dir + "/absent.ov1"),
                       QString::fromStdString(out)});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
  // An output type it cannot write is a usage error.
  r = RunOrvan(
      {"export", QString::fromStdString(d.file), QString::fromStdString(d.dir + "/x.gif")});
  EXPECT_EQ(r.status, 2);
  r = RunOrvan({"export", QString::fromStdString(d.file),
                QString::fromStdString(d.dir + "/no/such/dir/x.png")});
  EXPECT_EQ(r.status, 1);
  r = RunOrvan({"export", QString::fromStdString(d.file)});
  EXPECT_EQ(r.status, 2);
}

// A hostile file must not hold the tools: a text style with a font of
// 32,767 twips (valid in the file) once made the vector exports realise
// the font again and again without end.
TEST(ExportCommand, HugeFontsEndInBoundedTime) {
  test::TestEditor t;
  ObjectRecord o = t.ed.DefaultDef.object;
  SetFieldText(o.text, "Huge");
  SetFieldText(o.pictureFile, "text.bmp");
  o.style.font.lfHeight = 32767;
  o.style.pointSize = 1000;
  o.pictureRect = o.extentRect = Rect16{1440, -1440, 2880, -2880};
  t.ed.store.AppendNew(o);
  o.style.font.lfHeight = 21000;
  o.pictureRect = o.extentRect = Rect16{4320, -4320, 5760, -5760};
  t.ed.store.AppendNew(o);
  std::string dir = test::TempDir();
  t.ed.doc.szFileName = dir + "/huge.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  for (const char* name : {"/huge.svg", "/huge.pdf", "/huge.png"}) {
    std::string out = dir + name;
    Result r = RunOrvan({"export", QString::fromStdString(t.ed.doc.szFileName), QString::fromStdString(out)},
                        nullptr, 60000);
    EXPECT_EQ(r.status, 0) << name << " " << r.err;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(out))) << name;
  }
}

// A named pipe given as the diagram is refused at once as no file, like a
// directory or a device; it used to wait for a writer forever.
TEST(ExportCommand, ANamedPipeIsNoDiagram) {
  std::string dir = test::TempDir();
  std::string fifo = dir + "/pipe.ov1";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Result r = RunOrvan({"export", QString::fromStdString(fifo), QString::fromStdString(dir + "/x.png")}, nullptr,
                      20000);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error - 5296: File not found"), std::string::npos) << r.err;
  test::Outcome dump = test::RunOrvan({"dump", QString::fromStdString(fifo)}, 20000);
  EXPECT_EQ(dump.status, 1);
  EXPECT_TRUE(dump.err.contains("File not found")) << dump.err.toStdString();
}

// The diagram's password is its gate for the tools too: only the right one,
// on standard input, lets them read it.
TEST(ExportCommand, APasswordComesOnStandardInputOnly) {
  SavedDiagram d;
  EncodePassword(d.t.ed.PageDef, "SECRET");
  ASSERT_EQ(SaveDiagram(d.t.ed), 1);
  const QString file = QString::fromStdString(d.file);
  struct Case {
    bool flag;
    QByteArray input;
    int status;
    const char* err;
  } cases[] = {
      {false, "secret\n", 1, "password required"},
      {true, "", 1, "wrong password"},
      {true, "SECRE\n", 1, "wrong password"},
      {true, "secret\r\n", 0, ""},
  };
  for (const Case& c : cases) {
    for (const char* tool : {"export", "dump"}) {
      QStringList args{tool, file};
      if (std::string(tool) == "export") args << QString::fromStdString(d.dir + "/locked.png");
      if (c.flag) args << "--password-stdin";
      test::Outcome o = test::RunOrvan(args, 60000, &c.input);
      EXPECT_EQ(o.status, c.status) << tool << " " << c.input.toStdString() << o.err.toStdString();
      EXPECT_TRUE(o.err.contains(c.err)) << o.err.toStdString();
      if (c.status != 0) {
        EXPECT_TRUE(o.out.isEmpty());
      }
      EXPECT_FALSE(o.out.contains("SECRET"));
    }
  }
}

}  // namespace
}  // namespace orv
