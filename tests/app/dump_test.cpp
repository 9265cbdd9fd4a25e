// orvan dump: the diagram of a file as JSON, run as the real program
// without any display.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <fstream>
#include <string>

#include "editor/diagramio.h"
#include "editor/editor.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

// Writes diagram files, runs the program on them through test::RunOrvan and checks its exit
// status, both output streams and the JSON parsed back. Most tests fill the store of a TestEditor,
// set szFileName and call SaveDiagram, so the editor's writing and the dump's reading are checked
// together; others write the file's bytes themselves. Member names are compared as whole sorted
// lists, so a member added, dropped or renamed in the dump fails a test until the lists here
// follow.
QStringList Keys(const QJsonObject& o) {
  QStringList keys = o.keys();
  keys.sort();
  return keys;
}

// Lists compare element by element in order, so the expected names must be sorted just as Keys
// sorts the real ones. This lets the lists below be written in any order.
QStringList Sorted(QStringList l) {
  l.sort();
  return l;
}

const QStringList kStyleKeys = Sorted({"faceName", "height", "weight", "italic", "underline", "pointSize", "hAlign",
                                       "vAlign", "lineCount", "show", "autoBreak", "delimiter"});
// Holds for both the default object and the entries of "objects": a member given to only one of
// them fails the test.
const QStringList kObjectKeys = Sorted({"number", "kind", "name", "text", "linkFile", "spare", "pictureFile",
                                        "pictureRect", "extentRect", "style"});
const QStringList kConnectionKeys =
    Sorted({"from", "to", "fromNumber", "toNumber", "routing", "lineStyle", "thickness", "color", "fromPoint",
            "fromEdge", "fromConnector", "toPoint", "toEdge", "toConnector", "extend", "rounding", "direct", "caption",
            "workBox", "drawnBox", "style"});
const QStringList kShapeKeys = Sorted({"shapeKind", "innerStyle", "innerWidth", "outerStyle", "outerWidth",
                                       "frameLines", "angle", "corners", "rect"});

// The order is part of the check: the same four numbers in another order make a different array.
QJsonArray Rect(int l, int t, int r, int b) { return QJsonArray{l, t, r, b}; }

TEST(DumpCommand, PrintsTheDiagramAsJson) {
  test::TestEditor t;
  Editor& ed = t.ed;
  std::string dir = test::TempDir();
  // The byte E9 must come out as a Unicode letter, and the quotes must be escaped in the JSON, or
  // the parse below fails.
  SetFieldText(ed.doc.PageDef.text, "Caf\xE9 \"plan\"");
  // Set in upper case here and typed in lower case below, so the run ends with 0 only if case does
  // not count.
  EncodePassword(ed.doc.PageDef, "KEY");
  ed.doc.DefaultDef.bShowConnection = 1;

  // Starts from zeros, not from the default object, so the style has to be copied in below;
  // without that, the hAlign of 320 expected later would be 0.
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  o.kind = -1;
  SetFieldText(o.name, "Start");
  SetFieldText(o.text, "line1\nline2");
  SetFieldText(o.pictureFile, "start.bmp");
  o.pictureRect = {100, -200, 400, -500};
  o.extentRect = {90, -190, 410, -520};
  o.style = ed.doc.DefaultDef.style;
  Handle a = ed.doc.store.AppendNew(o);
  // The same record is changed and appended again: the second object differs from the first in its
  // name only, and the first must still read "Start" in the dump.
  SetFieldText(o.name, "End");
  Handle b = ed.doc.store.AppendNew(o);

  ConnectionRecord c = ed.doc.DefaultDef.connection;
  // The connection runs backwards, from the second object to the first, so that swapped ends show:
  // the dump must say from 2, to 1.
  c.fromObject = b;
  c.toObject = a;
  SetFieldText(c.caption, "back");
  SetFieldText(c.toConnector.name, "Arrow");
  c.toConnector.width = c.toConnector.height = 12;
  c.workBox = {1, 2, 3, 4};
  ed.doc.store.AppendNew(c);

  // A copy, so the default shape keeps its kind: the dump must show 1800 under "defaults" and 1830
  // for this shape.
  ShapeRecord s = ed.doc.DefaultDef.shape;
  s.shapeKind = kShapeHexagon;
  s.rect = {0, 0, 1440, -1440};
  ed.doc.store.AppendNew(s);

  ed.doc.szFileName = dir + "/d.ov1";
  ASSERT_EQ(SaveDiagram(ed), 1);

  const QByteArray password = "key\n";  // typed as the PASSWORD dialog takes it
  test::Outcome r = test::RunOrvan({"dump", QString::fromStdString(ed.doc.szFileName), "--password-stdin"},
                                   120000, &password);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
  // Stops here on bad JSON; otherwise every check below would fail on an empty object and hide the
  // cause.
  ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
  QJsonObject root = doc.object();
  // The password is never shown, only whether there is one.
  EXPECT_FALSE(r.out.contains("KEY"));
  EXPECT_EQ(Keys(root), Sorted({"page", "defaults", "objects", "connections", "shapes"}));

  QJsonObject page = root["page"].toObject();
  EXPECT_EQ(Keys(page), Sorted({"version", "text", "layout", "width", "height", "copies", "textRect", "password",
                                "style"}));
  EXPECT_EQ(page["version"].toString(), "V1.00");
  // Latin-1 is enough here because E9 is the same letter in it and in Windows-1252; that does not
  // hold for a byte such as 80.
  EXPECT_EQ(page["text"].toString(), QString::fromLatin1("Caf\xE9 \"plan\""));
  EXPECT_EQ(page["width"].toInt(), 8);
  EXPECT_EQ(page["height"].toInt(), 10);
  EXPECT_EQ(page["password"], QJsonValue(true));
  EXPECT_EQ(page["textRect"].toArray(), Rect(0, 0, 0, 0));
  EXPECT_EQ(Keys(page["style"].toObject()), kStyleKeys);

  QJsonObject defaults = root["defaults"].toObject();
  EXPECT_EQ(Keys(defaults), Sorted({"connection", "object", "objectSize", "arrowSize", "options", "style", "shape",
                                    "category"}));
  EXPECT_EQ(Keys(defaults["connection"].toObject()), kConnectionKeys);
  EXPECT_EQ(Keys(defaults["object"].toObject()), kObjectKeys);
  EXPECT_EQ(defaults["object"].toObject()["pictureFile"].toString(), "text.bmp");
  EXPECT_EQ(defaults["objectSize"].toInt(), 8);
  QJsonObject options = defaults["options"].toObject();
  EXPECT_EQ(Keys(options), Sorted({"useDefaultConnection", "useDefaultShape", "useDefaultObject", "transparentText",
                                   "lockPosition", "allowOverlap", "showConnection"}));
  // toInt gives 0 for a missing member and for a boolean too, so the 1 proves a number, while the
  // 0 on the next line relies on the key check above.
  EXPECT_EQ(options["showConnection"].toInt(), 1);
  EXPECT_EQ(options["allowOverlap"].toInt(), 0);
  EXPECT_EQ(Keys(defaults["shape"].toObject()), kShapeKeys);
  EXPECT_EQ(defaults["shape"].toObject()["shapeKind"].toInt(), 1800);

  QJsonArray objects = root["objects"].toArray();
  // Must stop the test if it fails, since indexing an array past its end is not allowed.
  ASSERT_EQ(objects.size(), 2);
  QJsonObject first = objects[0].toObject();
  EXPECT_EQ(Keys(first), kObjectKeys);
  // No number was set on either record; 1 and 2 follow from the order in which they were appended.
  EXPECT_EQ(first["number"].toInt(), 1);
  EXPECT_EQ(first["name"].toString(), "Start");
  EXPECT_EQ(first["text"].toString(), "line1\nline2");
  EXPECT_EQ(first["pictureRect"].toArray(), Rect(100, -200, 400, -500));
  EXPECT_EQ(first["extentRect"].toArray(), Rect(90, -190, 410, -520));
  EXPECT_EQ(first["style"].toObject()["hAlign"].toInt(), 320);
  EXPECT_EQ(objects[1].toObject()["number"].toInt(), 2);

  QJsonArray connections = root["connections"].toArray();
  ASSERT_EQ(connections.size(), 1);
  QJsonObject conn = connections[0].toObject();
  EXPECT_EQ(Keys(conn), kConnectionKeys);
  // "from" and "to" are places in "objects", counted from 1, while "fromNumber" and "toNumber" are
  // the numbers in the records. The two agree here only because the objects are numbered in order.
  EXPECT_EQ(conn["from"].toInt(), 2);
  EXPECT_EQ(conn["to"].toInt(), 1);
  EXPECT_EQ(conn["fromNumber"].toInt(), 2);
  EXPECT_EQ(conn["toNumber"].toInt(), 1);
  // Neither routing nor extend is set above, so both values come from the default connection the
  // record was copied from.
  EXPECT_EQ(conn["routing"].toInt(), 525);
  EXPECT_EQ(conn["extend"].toInt(), 40);
  EXPECT_EQ(conn["caption"].toString(), "back");
  EXPECT_EQ(conn["workBox"].toArray(), Rect(1, 2, 3, 4));
  QJsonObject toConnector = conn["toConnector"].toObject();
  EXPECT_EQ(Keys(toConnector), Sorted({"name", "bitmapFile", "width", "height", "category"}));
  EXPECT_EQ(toConnector["name"].toString(), "Arrow");
  EXPECT_EQ(toConnector["width"].toInt(), 12);
  // Only the connector at the other end was changed; this one keeps the default's name, which
  // shows the two are not mixed up.
  EXPECT_EQ(conn["fromConnector"].toObject()["name"].toString(), "None");

  QJsonArray shapes = root["shapes"].toArray();
  ASSERT_EQ(shapes.size(), 1);
  EXPECT_EQ(Keys(shapes[0].toObject()), kShapeKeys);
  EXPECT_EQ(shapes[0].toObject()["shapeKind"].toInt(), 1830);
  EXPECT_EQ(shapes[0].toObject()["rect"].toArray(), Rect(0, 0, 1440, -1440));
}

TEST(DumpCommand, UnlinkedEndsAndNoPassword) {
  test::TestEditor t;
  std::string dir = test::TempDir();
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  Handle a = t.ed.doc.store.AppendNew(o);
  ConnectionRecord c = t.ed.doc.DefaultDef.connection;
  c.fromObject = a;
  c.toObject = 0;  // an end that names no object
  // The only object gets number 1, so 42 matches none: the dump must give 0 for "to" and still
  // keep 42 in "toNumber".
  c.toNumber = 42;
  t.ed.doc.store.AppendNew(c);
  t.ed.doc.szFileName = dir + "/u.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);

  test::Outcome r = test::RunOrvan({"dump", QString::fromStdString(t.ed.doc.szFileName)});
  ASSERT_EQ(r.status, 0);
  QJsonObject root = QJsonDocument::fromJson(r.out).object();
  // Compared as a JSON value because toBool would also give false if the member were missing.
  EXPECT_EQ(root["page"].toObject()["password"], QJsonValue(false));
  QJsonObject conn = root["connections"].toArray()[0].toObject();
  EXPECT_EQ(conn["from"].toInt(), 1);
  EXPECT_EQ(conn["to"].toInt(), 0);
  EXPECT_EQ(conn["toNumber"].toInt(), 42);
  EXPECT_EQ(root["shapes"].toArray().size(), 0);
}

// An empty --program-dir is the program's own directory; it once read
// past the end of the empty name.
TEST(DumpCommand, AnEmptyProgramDirectoryIsTheProgramsOwn) {
  test::TestEditor t;
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  o.pictureRect = o.extentRect = Rect16{1440, -1440, 2160, -2160};
  t.ed.doc.store.AppendNew(o);
  t.ed.doc.szFileName = test::TempDir() + "/one.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  const QString file = QString::fromStdString(t.ed.doc.szFileName);
  // The empty string stays an argument of its own in the list; left out, --program-dir would have
  // no value. The braced list lives as long as the loop, so the references stay valid.
  for (const QStringList& args : {QStringList{"dump", file, "--program-dir", ""},
                                  QStringList{"dump", file, "--routes", "--program-dir", ""}}) {
    test::Outcome r = test::RunOrvan(args);
    EXPECT_EQ(r.status, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["objects"].toArray().size(), 1);
  }
}

TEST(DumpCommand, FilesThatCannotBeReadAndHelp) {
  std::string dir = test::TempDir();
  // The unnamed stream is destroyed at the end of this statement, which closes the file before the
  // program reads it.
  std::ofstream(dir + "/text.ov1") << "no diagram here";
  // The message is only a part of what standard error must hold. A folder given as the file counts
  // as not found, not as a bad format.
  struct Case {
    std::string path, message;
  } cases[] = {
      {dir + "/missing.ov1", "File not found"},
      {dir, "File not found"},
      {dir + "/text.ov1", "Invalid file format"},
  };
  for (const Case& c : cases) {
    test::Outcome r = test::RunOrvan({"dump", QString::fromStdString(c.path)});
    EXPECT_EQ(r.status, 1) << c.path;
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(c.message.c_str())) << r.err.toStdString();
  }
  test::Outcome help = test::RunOrvan({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.contains("dump FILE.ov1"));
  EXPECT_NE(test::RunOrvan({"dump"}).status, 0);
}

// --version (and -v) print the program's name and version, with no display.
TEST(ProgramCommandLine, VersionIsPrintedAndEndsWithZero) {
  for (const char* arg : {"--version", "-v"}) {
    test::Outcome r = test::RunOrvan({arg});
    EXPECT_EQ(r.status, 0) << arg << "\n" << r.err.toStdString();
    // The whole output is compared, newline included. ORVAN_VERSION has to be a string literal, as
    // it is joined to its neighbours when compiled.
    EXPECT_EQ(r.out.toStdString(), "orvan " ORVAN_VERSION "\n") << arg;
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  }
  EXPECT_TRUE(test::RunOrvan({"--help"}).out.contains("--version"));
}

// More records than the editor keeps: the tools say so on standard error
// and go on with what was read.
TEST(DumpCommand, RecordsPastTheStoresRoomAreReported) {
  test::TestEditor t;
  std::string bytes =
      test::Tag("Page Definition") + test::Bytes(t.ed.doc.PageDef) + test::Tag("Default Definition") + test::Bytes(t.ed.doc.DefaultDef);
  // The tag's spelling belongs to the file format: with a corrected one the records would not be
  // read as shapes.
  const std::string block = test::Tag("Rect Definiition") + test::Bytes(t.ed.doc.DefaultDef.shape);
  // One more than the 65535 shapes expected below, so exactly one record finds no room. The file
  // is put together from bytes because an editor's store could not hold them all for saving.
  for (int i = 0; i < 65536; ++i) bytes += block;
  const std::string file = test::TempDir() + "/big.ov1";
  test::WriteBytes(file, bytes);
  test::Outcome r = test::RunOrvan({"dump", QString::fromStdString(file)});
  // Running out of room is reported but is no failure: the status stays 0 and the JSON is still
  // complete and parses.
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.contains("Error - 5298: Diagram too large")) << r.err.toStdString();
  EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["shapes"].toArray().size(), 65535);
}

// Record text is Windows-1252: the dump shows it as Unicode.
TEST(DumpCommand, RecordTextIsWindows1252) {
  test::TestEditor t;
  // "€", "é", and the five bytes 1252 leaves unused (kept as the C1
  // controls of the same value).
  SetFieldText(t.ed.doc.PageDef.text, "\x80 \xE9 \x81\x8D\x8F\x90\x9D");
  t.ed.doc.szFileName = test::TempDir() + "/text.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  test::Outcome r = test::RunOrvan({"dump", QString::fromStdString(t.ed.doc.szFileName)});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QString text = QJsonDocument::fromJson(r.out).object()["page"].toObject()["text"].toString();
  // The byte 80 must become U+20AC, which reading the text as Latin-1 would miss, while 81 must
  // stay U+0081 and not be dropped or replaced.
  EXPECT_EQ(text, QString::fromUtf8("\u20AC \u00E9 \u0081\u008D\u008F\u0090\u009D"));
}

}  // namespace
}  // namespace orv
