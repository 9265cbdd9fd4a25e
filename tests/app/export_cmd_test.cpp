// orvan export run as a program on a diagram file, its output read back by
// ImageMagick.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <filesystem>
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
    t.ed.doc.store.Shape(page.shape)->corners = kCornersShadow;
    SetFieldText(t.ed.doc.PageDef.text, "Exported");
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

// A page with a one-inch square (thin lines, square corners) and a text.
struct SquarePage {
  SquarePage() {
    dir = test::TempDir();
    ShapeRecord s = t.ed.doc.DefaultDef.shape;
    s.shapeKind = kShapeRectangle;
    s.corners = kCornersSquare;
    s.outerStyle = kOuterSolid;
    s.outerWidth = kOuterThin;
    s.frameLines = 0;
    s.rect = Rect16{1440, -1440, 2880, -2880};
    t.ed.doc.store.AppendNew(s);
    SetFieldText(t.ed.doc.PageDef.text, "Crisp");
    file = dir + "/square.ov1";
    t.ed.doc.szFileName = file;
    EXPECT_EQ(SaveDiagram(t.ed), 1);
  }
  test::TestEditor t;
  std::string dir, file;
};

bool Dark(const QImage& i, int x, int y) { return qGray(i.pixel(x, y)) < 128; }

// At N dpi the page is drawn at N dpi: a Letter page at 288 dpi is 2304 x
// 2880 with the inch square 288 pixels wide and its lines one pixel thin,
// not the 96-dpi page enlarged three times.
TEST(ExportCommand, DpiDrawsThePageAtThatResolution) {
  ASSERT_TRUE(test::HaveImageMagick()) << "ImageMagick is missing (scripts/bootstrap.sh installs it)";
  SquarePage d;
  const std::string at96 = d.dir + "/at96.png", plain = d.dir + "/plain.png";
  for (const auto& [out, dpi] : {std::pair{at96, "96"}, std::pair{d.dir + "/at288.png", "288"},
                                 std::pair{d.dir + "/at288.bmp", "288"}}) {
    Result r = RunOrvan({"export", QString::fromStdString(d.file), QString::fromStdString(out), "--dpi", dpi});
    ASSERT_EQ(r.status, 0) << out << r.err;
  }
  ASSERT_EQ(RunOrvan({"export", QString::fromStdString(d.file), QString::fromStdString(plain)}).status, 0);
  // 96 dpi is what the export always wrote.
  EXPECT_EQ(test::ReadBytes(at96), test::ReadBytes(plain));
  for (const char* name : {"/at288.png", "/at288.bmp"}) {
    const QImage img = test::DecodeWithImageMagick(d.dir + name).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(2304, 2880)) << name;
    // The square's left and right lines at 288 and 288 + 287, one pixel
    // wide each; its top line likewise.
    const int y = 288 + 144;
    EXPECT_TRUE(Dark(img, 288, y)) << name;
    EXPECT_FALSE(Dark(img, 287, y)) << name;
    EXPECT_FALSE(Dark(img, 289, y)) << name;
    EXPECT_TRUE(Dark(img, 575, y)) << name;
    EXPECT_FALSE(Dark(img, 574, y)) << name;
    EXPECT_FALSE(Dark(img, 576, y)) << name;
    EXPECT_TRUE(Dark(img, 432, 288)) << name;
    EXPECT_FALSE(Dark(img, 432, 289)) << name;
    // Not the page at 96 dpi enlarged: that would hold 3 x 3 blocks.
    const QImage page = QImage(QString::fromStdString(plain)).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(img == page.scaled(2304, 2880, Qt::IgnoreAspectRatio, Qt::FastTransformation)) << name;
  }
}

TEST(ExportCommand, AWrongResolutionIsAUsageError) {
  SquarePage d;
  const struct {
    const char* out;
    const char* dpi;
    const char* err;
  } cases[] = {
      {"/x.png", "71", "--dpi 71: the resolution must be a whole number from 72 to 1200"},
      {"/x.png", "1201", "--dpi 1201: the resolution must be a whole number from 72 to 1200"},
      {"/x.bmp", "3oo", "--dpi 3oo: the resolution must be a whole number from 72 to 1200"},
      {"/x.svg", "300", "--dpi applies to .bmp and .png"},
      {"/x.pdf", "96", "--dpi applies to .bmp and .png"},
  };
  for (const auto& c : cases) {
    const std::string out = d.dir + c.out;
    Result r = RunOrvan({"export", QString::fromStdString(d.file), QString::fromStdString(out), "--dpi", c.dpi});
    EXPECT_EQ(r.status, 2) << c.dpi;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out))) << c.out;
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
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  o.kind = 102;
  o.text[0] = '\0';
  SetFieldText(o.pictureFile, "text.bmp");
  o.pictureRect = Rect16{1440, -1440, 2640, -2100};  // 80 x 44 pixels
  o.extentRect = o.pictureRect;
  t.ed.doc.store.AppendNew(o);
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
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  SetFieldText(o.text, "Huge");
  SetFieldText(o.pictureFile, "text.bmp");
  o.style.font.lfHeight = 32767;
  o.style.pointSize = 1000;
  o.pictureRect = o.extentRect = Rect16{1440, -1440, 2880, -2880};
  t.ed.doc.store.AppendNew(o);
  o.style.font.lfHeight = 21000;
  o.pictureRect = o.extentRect = Rect16{4320, -4320, 5760, -5760};
  t.ed.doc.store.AppendNew(o);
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
// File names from old disks (bytes that are not UTF-8) on the command line:
// the diagram, the program directory and the output are taken byte for
// byte, and the output is written under exactly the bytes given.
TEST(ExportCommand, PathsThatAreNotUtf8AreTakenByteForByte) {
  SavedDiagram d;
  const std::string oddDir = d.dir + "/Pr\xF6g", oddFile = d.dir + "/Pl\xE4n.ov1";
  std::filesystem::rename(d.programDir, oddDir);
  std::filesystem::copy_file(d.file, oddFile);
  QProcess p;
  p.start("/bin/sh", {"-c",
                      "exec \"$0\" export \"$1/$(printf 'Pl\\344n.ov1')\" \"$1/$(printf 'out\\377.png')\" "
                      "--program-dir \"$1/$(printf 'Pr\\366g')\"",
                      ORVAN_BINARY, QString::fromStdString(d.dir)});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QByteArray err = p.readAllStandardError();
  EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
  EXPECT_FALSE(err.contains("Error")) << err.toStdString();  // the picture was found
  const std::string out = d.dir + "/out\xFF.png";
  ASSERT_TRUE(std::filesystem::exists(out));
  const std::string bytes = test::ReadBytes(out);
  QImage png;
  ASSERT_TRUE(png.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG"));
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), d.t.ed.page->image());
}

TEST(ExportCommand, APasswordComesOnStandardInputOnly) {
  SavedDiagram d;
  EncodePassword(d.t.ed.doc.PageDef, "SECRET");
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
      {true, "secret\n" + QByteArray(100000, 'x'), 0, ""},  // only the first line is read
      {true, "secret" + QByteArray(250, ' ') + "\n", 1, "wrong password"},  // 256 bytes: read
      {true, QByteArray(257, 'x') + "\n", 1, "password line longer than 256 bytes"},
      {true, QByteArray(1 << 20, '\0'), 1, "password line longer than 256 bytes"},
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
  // Endless input is refused at once, not read to its end.
  QProcess endless;
  endless.setStandardInputFile("/dev/zero");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  endless.setProcessEnvironment(env);
  endless.start(ORVAN_BINARY, {"dump", file, "--password-stdin"});
  ASSERT_TRUE(endless.waitForFinished(60000)) << "still reading /dev/zero";
  EXPECT_EQ(endless.exitCode(), 1);
  EXPECT_TRUE(endless.readAllStandardError().contains("password line longer than 256 bytes"));
}

}  // namespace
}  // namespace orv
