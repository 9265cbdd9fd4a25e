// orvan build run as a program: the worked example of docs/diagram-json.md
// built, exported and dumped; the dump of a diagram with a password built
// again; and what a bad input says, with nothing written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagram/definitions.h"
#include "editor/diagramio.h"
#include "support/diagramfixture.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The first ```json block of the documentation.
std::string WorkedExample() {
  // The path is joined to the macro by the compiler, so ORVAN_SOURCE_DIR has to be defined as a
  // string literal.
  const std::string doc = test::ReadBytes(ORVAN_SOURCE_DIR "/docs/diagram-json.md");
  const std::size_t start = doc.find("```json\n");
  // The opening fence is 8 characters long (3 backquotes, 4 letters, a line end), so the search
  // for the closing one starts behind it. Without an opening fence, start + 8 wraps round to 7,
  // but the result is then not used.
  const std::size_t end = doc.find("```", start + 8);
  // A fatal ASSERT returns without a value and would not compile in a function that returns a
  // string; the empty string returned below makes the caller's build fail instead.
  EXPECT_NE(start, std::string::npos);
  return start == std::string::npos ? std::string() : doc.substr(start + 8, end - start - 8);
}

// Sorted because directory_iterator gives the names in no fixed order, while the caller compares
// the whole list.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Takes the example through build and then checks it three ways: the dumped members, the dump of
// the JSON against the dump of the built file, and the two exported pictures against each other.
// Steps whose output is read later are ASSERTs, so a failed run stops the test instead of causing
// a row of misleading mismatches.
TEST(BuildCommand, TheWorkedExampleBuildsExportsAndDumps) {
  const std::string dir = test::TempDir();
  const std::string json = dir + "/shipping.json", file = dir + "/shipping.ov1";
  test::WriteBytes(json, WorkedExample());
  test::Outcome built = test::RunOrvan({"build", Q(json), Q(file)});
  ASSERT_EQ(built.status, 0) << built.err.toStdString();
  // Status 0 alone would not do: a build that misses a picture also ends with 0 and says so on
  // standard error.
  EXPECT_TRUE(built.err.isEmpty()) << built.err.toStdString();

  // The file holds what the example says, and the editor's start values for
  // the rest.
  test::Outcome dumped = test::RunOrvan({"dump", Q(file)});
  ASSERT_EQ(dumped.status, 0) << dumped.err.toStdString();
  const QJsonObject root = QJsonDocument::fromJson(dumped.out).object();
  // The default style serves as the yardstick: both objects and the connection must repeat it
  // whole, while the page's own style differs in weight (700 against 400).
  const QJsonObject style = root["defaults"]["style"].toObject();
  EXPECT_EQ(style["faceName"].toString(), "DejaVu Sans");
  EXPECT_EQ(style["height"].toInt(), 229);
  EXPECT_EQ(style["hAlign"].toInt(), 320);
  EXPECT_EQ(style["weight"].toInt(), 400);
  const QJsonArray objects = root["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const QJsonObject o = objects[i].toObject();
    EXPECT_EQ(o["number"].toInt(), i + 1);
    EXPECT_EQ(o["kind"].toInt(), -1);
    EXPECT_EQ(o["extentRect"], o["pictureRect"]);
    EXPECT_EQ(o["style"].toObject(), style);
    EXPECT_EQ(o["linkFile"].toString(), "");
  }
  EXPECT_EQ(objects[1]["text"].toString(), "Ship goods");
  // Twips, with y going negative down the page. At 1440 twips and 96 pixels to the inch a pixel is
  // 15 twips, so this rectangle covers x 96 to 176 and y 192 to 236, the area searched for black
  // pixels further down.
  EXPECT_EQ(objects[1]["pictureRect"].toArray(), (QJsonArray{1440, -2880, 2640, -3540}));
  const QJsonObject c = root["connections"][0].toObject();
  // "from" and "to" are positions in the objects array, counted from 1; "fromNumber" and
  // "toNumber" are the numbers those objects carry. They agree here, but two objects that both
  // carry number 4 would still be positions 1 and 2.
  EXPECT_EQ(c["from"].toInt(), 1);
  EXPECT_EQ(c["to"].toInt(), 2);
  EXPECT_EQ(c["fromNumber"].toInt(), 1);
  EXPECT_EQ(c["toNumber"].toInt(), 2);
  EXPECT_EQ(c["routing"].toInt(), 525);
  EXPECT_EQ(c["extend"].toInt(), 40);
  EXPECT_EQ(c["fromPoint"].toInt(), 5);
  EXPECT_EQ(c["fromConnector"]["name"].toString(), "None");
  EXPECT_EQ(c["toConnector"]["bitmapFile"].toString(), "arrow.bmp");
  EXPECT_EQ(c["style"].toObject(), style);
  const QJsonObject page = root["page"].toObject();
  EXPECT_EQ(page["text"].toString(), "Shipping");
  EXPECT_EQ(page["width"].toInt(), 8);
  EXPECT_EQ(page["height"].toInt(), 10);
  EXPECT_EQ(page["version"].toString(), "V1.00");
  EXPECT_EQ(page["password"], QJsonValue(false));
  EXPECT_EQ(page["style"]["weight"].toInt(), 700);
  EXPECT_EQ(page["style"]["faceName"].toString(), "DejaVu Sans");
  EXPECT_EQ(root["defaults"]["shape"]["shapeKind"].toInt(), 1800);
  EXPECT_EQ(root["defaults"]["objectSize"].toInt(), 8);
  EXPECT_EQ(root["shapes"].toArray().size(), 0);

  // dump and export read the JSON itself as they read the file.
  test::Outcome direct = test::RunOrvan({"dump", Q(json)});
  ASSERT_EQ(direct.status, 0) << direct.err.toStdString();
  EXPECT_EQ(direct.out, dumped.out);
  const std::string fromJson = dir + "/json.png", fromFile = dir + "/file.png";
  test::Outcome exported = test::RunOrvan({"export", Q(json), Q(fromJson)});
  ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
  ASSERT_EQ(test::RunOrvan({"export", Q(file), Q(fromFile)}).status, 0);
  const QImage image(Q(fromJson));
  // The page's 8 by 10 inches at 96 pixels to the inch.
  ASSERT_EQ(image.size(), QSize(768, 960));
  EXPECT_EQ(image, QImage(Q(fromFile)));
  // The connection runs down the middle of the objects (x = 2040 twips)
  // from one to the other; the pictures and texts are drawn.
  auto black = [&image](int x0, int y0, int x1, int y1) {
    // Counts pure black only, so gray edge pixels of smoothed text add nothing. x1 and y1
    // themselves lie outside the counted area.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += image.pixel(x, y) == qRgb(0, 0, 0);
    return n;
  };
  // The middle is (1440 + 2640) / 2 = 2040 twips, and 2040 / 15 = 136. Row 160 lies in the gap
  // between the first object, which ends at 132, and the second, which starts at 192.
  EXPECT_EQ(image.pixel(136, 160), qRgb(0, 0, 0));
  // No black may stand beside the line in that gap. Columns 134 to 138 are left out of both
  // strips, so the line may be a few pixels wide.
  EXPECT_EQ(black(120, 140, 134, 180) + black(139, 140, 160, 180), 0);
  // Lower limits instead of exact counts: they show that something was drawn without fixing the
  // shape of each letter.
  EXPECT_GT(black(96, 96, 176, 132), 100);   // Start
  EXPECT_GT(black(96, 192, 176, 236), 100);  // Ship goods
  EXPECT_GT(black(300, 0, 468, 40), 50);     // the title
}

// A diagram with a password: its dump (read with the password) builds the
// file again only with the same password, which the built file then asks.
TEST(BuildCommand, APasswordComesOnlyFromStandardInput) {
  test::TestEditor t;
  const std::string dir = test::TempDir();
  test::AddShapeAndObject(t.ed, "process.bmp", "Locked");
  // Set in capitals, while standard input gives small letters and a line end. The dump below has
  // to succeed, so neither difference may matter.
  EncodePassword(t.ed.doc.PageDef, "SESAME");
  t.ed.doc.szFileName = dir + "/locked.ov1";
  // Saved by the editor's own code, not by build, which gives a file made another way to compare
  // the built one with.
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  const QByteArray password = "sesame\n";
  test::Outcome dumped = test::RunOrvan({"dump", Q(t.ed.doc.szFileName), "--password-stdin"}, 120000, &password);
  ASSERT_EQ(dumped.status, 0) << dumped.err.toStdString();
  const std::string json = dir + "/locked.json", file = dir + "/again.ov1";
  test::WriteBytes(json, dumped.out.toStdString());

  // The JSON says only that the page has a password, as true or false, and not which one, so build
  // cannot go on without being given it.
  test::Outcome refused = test::RunOrvan({"build", Q(json), Q(file)});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.err.contains("page.password: the page has a password: give it on standard input with "
                                   "--password-stdin"))
      << refused.err.toStdString();
  EXPECT_FALSE(fs::exists(file));

  test::Outcome built = test::RunOrvan({"build", Q(json), Q(file), "--password-stdin"}, 120000, &password);
  ASSERT_EQ(built.status, 0) << built.err.toStdString();
  // Equal bytes show that the dump, together with the password, carries everything the saved file
  // holds.
  EXPECT_EQ(test::ReadBytes(file), test::ReadBytes(t.ed.doc.szFileName));
  EXPECT_EQ(test::RunOrvan({"dump", Q(file)}).status, 1);  // asks for it
  const QByteArray wrong = "other\n";
  // build has nothing to compare a password with: "other" is accepted, the file is written over,
  // and the first password no longer opens it. These two checks must stay last among those that
  // use this file, since the ones above need it as built with the first password.
  EXPECT_EQ(test::RunOrvan({"build", Q(json), Q(file), "--password-stdin"}, 120000, &wrong).status, 0);
  EXPECT_EQ(test::RunOrvan({"dump", Q(file), "--password-stdin"}, 120000, &password).status, 1);
  // The dump of the JSON itself needs none.
  test::Outcome direct = test::RunOrvan({"dump", Q(json)});
  EXPECT_EQ(direct.status, 0) << direct.err.toStdString();
  EXPECT_EQ(direct.out, dumped.out);
}

// Bad input: the error names the file, the line and column and the member;
// the status is 1 and the output file stays as it was (or absent), with no
// temporary file left beside it.
TEST(BuildCommand, BadInputsSayWhatIsWrongAndWriteNothing) {
  const std::string object = R"({"name": "A", "pictureFile": "process.bmp", "pictureRect": [0, 0, 720, -720]})";
  // Two objects that are valid in themselves, so the cases that use them fail for their connection
  // alone.
  const std::string two = "[" + object + ", " + object + "]";
  std::string manyShapes = R"({"shapes": [)";
  // One shape more than the 65535 records a diagram holds. The comma goes before every shape but
  // the first, since a trailing one would be a syntax error and hide the error wanted here.
  for (int i = 0; i < 65536; ++i) manyShapes += std::string(i ? "," : "") + R"({"rect":[0,0,1,-1]})";
  manyShapes += "]}";
  struct Case {
    // "error" is a part of the expected message, mostly with its line and column, both counted
    // from 1. In {"objects": [} the last brace is character 14, hence 1:14. Columns count
    // characters, not bytes: the line break after two two-byte letters is at column 22, though it
    // is the 24th byte. Of 100 opening brackets the 65th is refused, so 64 levels are allowed.
    std::string json, error;
  } cases[] = {
      {"", "1:1: malformed JSON: the text ends where a value should follow"},
      {"{\"objects\": [}", "1:14: malformed JSON: '}' where a value should be"},
      {"{\n  \"page\": {\n    \"width\": 8,\n  }\n}", "4:3: malformed JSON: '}' where a member name in double quotes"},
      {"{\"page\": {\"text\": \"caf\xE9\"}}", "1:23: malformed JSON: the text is not UTF-8 here"},
      {"{\"page\": {\"text\": \"\xC3\xA9\xC3\xA9\n\"}}", "1:22: malformed JSON: a control character in a string"},
      {"{\"page\": {\"width\": 8, \"width\": 9}}", "1:23: malformed JSON: member \"width\" given twice (first at line 1, column 11)"},
      {"{\"page\": 1} x", "1:13: malformed JSON: text after the end of the JSON value"},
      {std::string(100, '[') + std::string(100, ']'), "1:65: malformed JSON: nested too deeply"},
      {"[]", "1:1: (the document): the JSON must be an object"},
      {"{\"object\": []}", "1:2: (the document): unknown member \"object\" (did you mean \"objects\"?)"},
      {"{\"objects\": [{\"nmae\": \"A\", \"pictureFile\": \"a.bmp\", \"pictureRect\": [0, 0, 1, -1]}]}",
       "objects[0]: unknown member \"nmae\" (did you mean \"name\"?)"},
      {"{\"objects\": {}}", "1:2: objects: an array expected, not an object"},
      {"{\"objects\": [{\"pictureFile\": \"a.bmp\", \"pictureRect\": [0, 0, \"1\", -1]}]}",
       "1:61: objects[0].pictureRect[2]: an integer expected, not a text"},
      {"{\"objects\": [{\"pictureFile\": \"a.bmp\", \"pictureRect\": [0, 0, 40000, -1]}]}",
       "objects[0].pictureRect[2]: 40000 is out of range (-32768 to 32767)"},
      {"{\"objects\": [{\"pictureFile\": \"a.bmp\", \"pictureRect\": [0, 0, 1]}]}",
       "objects[0].pictureRect: an array of four integers (left, top, right, bottom, in twips) expected, not 3 values"},
      {"{\"page\": {\"copies\": 1.5}}", "page.copies: 1.5 is not an integer"},
      {"{\"page\": {\"width\": 0}}", "page.width: 0 is out of range (1 to 32767)"},
      {"{\"page\": {\"layout\": 256}}", "page.layout: 256 is out of range (0 to 255)"},
      {"{\"page\": {\"copies\": 99999999999999999999}}", "page.copies: 99999999999999999999 is out of range"},
      {"{\"page\": {\"password\": 1}}", "page.password: true or false expected, not a number"},
      {"{\"objects\": [{\"pictureFile\": \"a.bmp\"}]}", "objects[0]: pictureRect is missing (the rectangle of its picture"},
      {"{\"objects\": [{\"pictureRect\": [0, 0, 1, -1]}]}", "objects[0]: pictureFile is missing"},
      {"{\"page\": {\"text\": \"Caf\xC3\xA9 \xE2\x86\x92 on\"}}",
       "page.text: the character U+2192 (character 6) cannot be stored in a diagram, whose texts are Windows-1252"},
      {"{\"page\": {\"text\": \"a\\u0000b\"}}", "page.text: a text cannot hold the character U+0000"},
      {"{\"objects\": [{\"name\": \"sixteen  letters\", \"pictureFile\": \"a.bmp\", \"pictureRect\": [0, 0, 1, -1]}]}",
       "objects[0].name: 16 characters are more than fit (14)"},
      {"{\"page\": {\"text\": \"x\", \"textTail\": \"abc\"}}", "page.textTail: hexadecimal digits come in pairs"},
      {"{\"page\": {\"version\": \"V1.00\", \"versionTail\": \"01\"}}",
       "page.versionTail: 1 byte where there is room for 0"},
      {manyShapes, "1:1: (the document): 65536 objects, connections and shapes are more than a diagram holds (65535)"},
      {"{\"objects\": " + two + ", \"connections\": [{\"from\": 1, \"to\": 3}]}",
       "connections[0].to: 3 names no object: there are 2 objects"},
      {"{\"objects\": " + two + ", \"connections\": [{\"from\": 1}]}", "connections[0]: to is missing"},
      {"{\"objects\": " + two + ", \"connections\": [{\"from\": 0, \"to\": 2}]}",
       "connections[0].from: 0 names no object (objects count from 1)"},
      {"{\"objects\": " + two + ", \"connections\": [{\"from\": 1, \"to\": 2, \"toNumber\": 1}]}",
       "connections[0].toNumber: 1 is not the number of object 2, which is 2"},
      {"{\"objects\": [{\"number\": 4, \"pictureFile\": \"a.bmp\", \"pictureRect\": [0,0,1,-1]},"
       " {\"number\": 4, \"pictureFile\": \"a.bmp\", \"pictureRect\": [0,0,1,-1]}],"
       " \"connections\": [{\"from\": 2, \"to\": 2}, {\"from\": 1, \"to\": 1}]}",
       "connections[0]: no order of the records links this connection"},
      {"{\"objects\": [{\"pictureFile\": \"../x.bmp\", \"pictureRect\": [0, 0, 1, -1]}]}",
       "objects[0].pictureFile: \"../x.bmp\" is not a bare file name: pictures are looked up in the program "
       "directory"},
      {"{\"objects\": [{\"pictureFile\": \"a.bmp\", \"linkFile\": \"/tmp/x.ov1\", \"pictureRect\": [0, 0, 1, -1]}]}",
       "objects[0].linkFile: \"/tmp/x.ov1\" is not a bare file name"},
      {"{\"defaults\": {\"connection\": {\"toConnector\": {\"name\": \"A\", \"bitmapFile\": \"..\"}}}}",
       "defaults.connection.toConnector.bitmapFile: \"..\" is not a bare file name"},
      {"{\"defaults\": {\"connection\": {\"from\": 1}}}", "defaults.connection.from: the default connection joins no"},
      {"{\"page\": {\"password\": true}}", "page.password: the page has a password: give it on standard input"},
  };
  const std::string dir = test::TempDir();
  const std::string json = dir + "/bad.json", kept = dir + "/kept.ov1", absent = dir + "/absent.ov1";
  const std::string before = "the file that was there";
  for (const Case& c : cases) {
    // Cut short because the case with 65536 shapes is over a million characters long and would
    // flood the log.
    SCOPED_TRACE(c.json.substr(0, 120));
    test::WriteBytes(json, c.json);
    // Written anew for each case, so that one case that damages the file does not make the
    // following ones fail too.
    test::WriteBytes(kept, before);
    // Each input is tried against an output that exists and one that does not, as a failed build
    // must neither change the first nor create the second.
    for (const std::string& out : {kept, absent}) {
      const test::Outcome r = test::RunOrvan({"build", Q(json), Q(out)});
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(r.err.startsWith(QByteArray::fromStdString("orvan build: " + json + ":")))
          << r.err.toStdString();
      // Only a part is compared, since many entries leave out the position or the end of the
      // message.
      EXPECT_TRUE(r.err.contains(QByteArray::fromStdString(c.error))) << r.err.toStdString();
      // One line in all: build stops at the first error and does not add others that follow from
      // it.
      EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
      EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(test::ReadBytes(kept), before);
    // The exact list catches both a created absent.ov1 and a temporary file under whatever name.
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"bad.json", "kept.ov1"}));
  }
  // A text as long as its field (no room for its end), as files may hold
  // one, is kept.
  test::WriteBytes(json, R"({"objects": [{"name": "fifteen letters", "pictureFile": "process.bmp",
                                          "pictureRect": [0, 0, 1, -1]}]})");
  // This name has 15 characters, one more than the 14 the table's message speaks of, and still
  // builds; the one with 16 is refused. The run writes over kept.ov1, so it has to come after the
  // loop that checks that file.
  EXPECT_EQ(test::RunOrvan({"build", Q(json), Q(kept)}).status, 0);

  // The same errors come from dump and export of the JSON.
  test::WriteBytes(json, "{\"page\": {\"width\": 0}}");
  for (const QStringList& args : {QStringList{"dump", Q(json)}, QStringList{"export", Q(json), Q(dir + "/x.png")}}) {
    const test::Outcome r = test::RunOrvan(args);
    EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
    // The position is that of the member's name, not of its value: ten characters stand before
    // "width", so it starts at column 11.
    EXPECT_TRUE(r.err.contains(QByteArray::fromStdString(json + ":1:11: page.width: 0 is out of range")))
        << r.err.toStdString();
    // dump prints its result on standard output, so an empty one shows that no part of the diagram
    // was printed before the error was found.
    EXPECT_TRUE(r.out.isEmpty());
  }
  EXPECT_FALSE(fs::exists(dir + "/x.png"));
}

// Usage errors end with 2, --help with 0; a missing JSON file, an output
// that cannot be written and an output that is the JSON itself with 1, and
// the JSON is never lost.
TEST(BuildCommand, CommandLine) {
  const std::string dir = test::TempDir();
  const std::string json = dir + "/d.json";
  test::WriteBytes(json, "{}");
  // In turn: no file names, no output, one name too many, an option build does not take, and an
  // output whose name ends in .json, in capitals here. The last is refused by its name alone, as
  // the JSON file itself is in order and no such output exists yet.
  for (const QStringList& args : {QStringList{"build"}, QStringList{"build", Q(json)},
                                  QStringList{"build", Q(json), "a.ov1", "b.ov1"},
                                  QStringList{"build", Q(json), "a.ov1", "--routes"},
                                  QStringList{"build", Q(json), Q(dir + "/other.JSON")}}) {
    const test::Outcome r = test::RunOrvan(args);
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("Usage: orvan build FILE.json OUT.ov1")) << r.err.toStdString();
  }
  for (const char* help : {"--help", "-h"}) {
    // Help that was asked for goes to standard output, while the usage text after a mistake goes
    // to standard error.
    const test::Outcome r = test::RunOrvan({"build", help});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("Usage: orvan build FILE.json OUT.ov1")) << r.out.toStdString();
  }
  EXPECT_TRUE(test::RunOrvan({"--help"}).out.contains("build FILE.json OUT.ov1"));
  EXPECT_FALSE(fs::exists(dir + "/other.JSON"));

  // JSON by another name.
  const std::string text = dir + "/d.txt";
  // The input needs another ending for the cases where it is also the output: an output ending in
  // .json is a usage error with status 2, and the check for the same file would not be reached.
  test::WriteBytes(text, "{}");
  struct Case {
    QStringList args;
    std::string error;
  } cases[] = {
      {{"build", Q(dir + "/missing.json"), Q(dir + "/a.ov1")}, dir + "/missing.json: File not found"},
      {{"build", Q(dir), Q(dir + "/a.ov1")}, dir + ": File not found"},
      {{"build", Q(json), Q(dir + "/no/such/dir/a.ov1")}, dir + "/no/such/dir/a.ov1: cannot be written"},
      {{"build", Q(text), Q(text)}, text + ": is FILE.json itself"},
      {{"build", Q(text), Q(dir + "/../" + fs::path(dir).filename().string() + "/d.txt")},
       dir + "/../" + fs::path(dir).filename().string() + "/d.txt: is FILE.json itself"},
  };
  // The last case reaches d.txt by a detour: for a directory /tmp/ab the output is
  // /tmp/ab/../ab/d.txt. The two paths differ as texts, so build has to find out that they lead to
  // the same file. The message names the output as it was typed.
  for (const Case& c : cases) {
    const test::Outcome r = test::RunOrvan(c.args);
    EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QByteArray::fromStdString("orvan build: " + c.error))) << r.err.toStdString();
  }
  // Both inputs must come through whole, above all d.txt, which was named as the output twice.
  EXPECT_EQ(test::ReadBytes(json), "{}");
  EXPECT_EQ(test::ReadBytes(text), "{}");

  // A picture the program directory lacks is named, once; the file is written.
  test::WriteBytes(json, R"({"objects": [{"pictureFile": "nosuch.bmp", "pictureRect": [0, 0, 1, -1]},
                                          {"pictureFile": "nosuch.bmp", "pictureRect": [0, 0, 1, -1]},
                                          {"pictureFile": "process.bmp", "pictureRect": [0, 0, 1, -1]},
                                          {"pictureFile": "TEXT.BMP", "pictureRect": [0, 0, 1, -1]}]})");
  // The two objects with nosuch.bmp share one message, which names the first and counts the other
  // as "1 more". With a single line on standard error, neither process.bmp nor TEXT.BMP is
  // reported as missing.
  const test::Outcome r = test::RunOrvan({"build", Q(json), Q(dir + "/p.ov1")});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.startsWith(QByteArray::fromStdString(
      "orvan build: " + json + ": objects[0].pictureFile and 1 more: \"nosuch.bmp\" is not in the program directory ")))
      << r.err.toStdString();
  EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
  EXPECT_TRUE(fs::exists(dir + "/p.ov1"));
  // The test's own directory holds no pictures, so process.bmp, found a moment ago, is now
  // reported. The message shows the directory with a slash at its end, though the option was given
  // without one.
  const test::Outcome other = test::RunOrvan({"build", Q(json), Q(dir + "/p.ov1"), "--program-dir", Q(dir)});
  EXPECT_TRUE(other.err.contains(QByteArray::fromStdString("\"process.bmp\" is not in the program directory " + dir + "/")))
      << other.err.toStdString();
}

}  // namespace
}  // namespace orv
