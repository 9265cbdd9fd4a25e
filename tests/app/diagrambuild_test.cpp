// The JSON of `orvan dump` built into a diagram file again: every file the
// editor saves comes back byte for byte from its dump (the sample, the test
// fixtures, the generated diagrams of the benchmarks, and what edits leave
// in records), and every file the editor can open comes back with the same
// dump.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/diagrambuild.h"
#include "app/dumpjson.h"
#include "diagram/definitions.h"
#include "diagramgen.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "platform/msgbox.h"
#include "support/diagramfixture.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

// The file as `orvan dump` reads it: an editor without a font table at its
// start values, the password let through.
std::unique_ptr<Editor> Opened(const std::string& bytes, bool* opened = nullptr) {
  auto ed = std::make_unique<Editor>();
  ed->res.SetBoxes(std::make_shared<ScriptedBoxPresenter>());
  ed->ApplyStartValues();
  std::string copy = bytes;
  std::FILE* f = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "rb");
  const int read = LoadDiagramStream(*ed, f, [](const PageDefinition&) { return true; });
  std::fclose(f);
  if (opened) *opened = read == 1;
  return ed;
}

std::string ExactDump(const std::string& bytes) { return DiagramJson(*Opened(bytes), nullptr, DumpForm::Exact); }

// The bytes `orvan build` writes for `json`, or "" with the error added to
// the test's failures.
std::string Built(const std::string& json, const char* password = nullptr) {
  BuildOptions options;
  if (password) options.password = password;
  BuiltDiagram built;
  BuildError error;
  if (!BuildDiagramFile(json, options, &built, &error)) {
    ADD_FAILURE() << error.Text();
    return {};
  }
  return built.bytes;
}

// Where two files first differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
         std::to_string(i);
}

// Pseudo-random bytes over a record, as a file from elsewhere may hold.
template <typename T>
void Scramble(T& record, std::mt19937& rng) {
  for (std::size_t i = 0; i < sizeof(T); ++i) RecordBytes(record)[i] = static_cast<std::uint8_t>(rng());
}

struct EditorDiagram {
  const char* what;
  std::function<void(Editor&)> make;
  const char* password = nullptr;
};

TEST(DiagramBuild, EveryFileTheEditorSavesComesBackByteForByte) {
  using test::AddObject;
  using test::Connect;
  auto generated = [](bench::Family family, int n, bool stylesOfTheirOwn = false) {
    return [=](Editor& ed) {
      std::string error;
      ASSERT_TRUE(bench::GenerateDiagram(ed, n, 7, &error, family)) << error;
      if (stylesOfTheirOwn) {
        EXPECT_GT(bench::GiveTextsStylesOfTheirOwn(ed), 1);
      }
    };
  };
  const EditorDiagram cases[] = {
      {"an empty diagram", [](Editor&) {}},
      {"the sample",
       [](Editor& ed) {
         ed.doc.szFileName = ORVAN_PROGRAM_DIR "/sample.ov1";
         ASSERT_EQ(OpenDiagram(ed, {}), 1);
       }},
      {"the export tests' page", [](Editor& ed) { test::AddShapeAndObject(ed, "box.bmp", "Caf\xE9 \x80 5"); }},
      {"objects, shapes and connections of the fixtures",
       [](Editor& ed) {
         Handle a = AddObject(ed, {{1440, -1440, 2160, -2160}, "box.bmp", "first\nsecond", "A"});
         Handle b = AddObject(ed, {{4320, -1440, 5040, -2160}, "text.bmp", "Text", "Text"});
         test::AddShape(ed, {720, -720, 5760, -2880}, kShapeOctagon);
         Connect(ed, a, b, [](ConnectionRecord& c) {
           SetFieldText(c.caption, "yes");
           c.routing = kRoutingCustom;
           c.fromEdge = 3;
           c.toEdge = 1;
           c.workBox = c.drawnBox = {1, 2, 3, 4};
         });
         Connect(ed, b, b, [](ConnectionRecord& c) { c.direct = 1; });
       }},
      {"the grid family", generated(bench::Family::Grid, 200)},
      {"the random family", generated(bench::Family::Random, 200)},
      {"the real family", generated(bench::Family::Real, 200)},
      {"the grid family with a style for every text (fixed pitch faces too)",
       generated(bench::Family::Grid, 150, true)},
      {"texts edited shorter, a face changed, the default object taken from an object",
       [](Editor& ed) {
         Handle a = AddObject(ed, {{1440, -1440, 2160, -2160}, "process.bmp", "Process the order", "Process"});
         Handle b = AddObject(ed, {{1440, -2880, 2160, -3600}, "process.bmp", "", ""});
         ObjectRecord& o = *ed.doc.store.Object(a);
         SetFieldText(o.name, "End");  // "End\0ess"
         SetFieldText(o.text, "Done");
         SetFieldText(o.style.font.lfFaceName, "Serif");
         SetFieldText(ed.doc.PageDef.text, "A long page title");
         SetFieldText(ed.doc.PageDef.text, "Title");
         Connect(ed, a, b, [](ConnectionRecord& c) {
           SetFieldText(c.caption, "a long caption");
           SetFieldText(c.caption, "no");
           SetFieldText(c.toConnector.name, "Arrow");
           SetFieldText(c.toConnector.bitmapFile, "arrow.bmp");
         });
         // Object Definition's Default button: the object, number and next
         // handle as they lie.
         ed.doc.DefaultDef.object = *ed.doc.store.Object(a);
         SetFieldText(ed.doc.DefaultDef.category, "Flowchart symbols");
         SetFieldText(ed.doc.DefaultDef.category, "Misc");
       }},
      {"new objects as copies of the default object",
       [](Editor& ed) {
         ed.doc.DefaultDef.bUseDefaultObject = 1;
         ed.doc.DefaultDef.object.style.font.lfPitchAndFamily = 0x31;
         ed.doc.DefaultDef.object.style.font.lfQuality = 2;
         ObjectRecord o = ed.doc.DefaultDef.object;
         o.pictureRect = o.extentRect = {100, -100, 300, -300};
         ed.doc.store.AppendNew(o);
         o.style = ed.doc.DefaultDef.style;
         ed.doc.store.AppendNew(o);
       }},
      {"a connection with an end that names no object",
       [](Editor& ed) {
         Handle a = AddObject(ed, {{1440, -1440, 2160, -2160}});
         Connect(ed, a, 0, [](ConnectionRecord& c) { c.toNumber = 42; });
       }},
      {"a password set, changed and set again",
       [](Editor& ed) {
         EncodePassword(ed.doc.PageDef, "LONGWORD");
         EncodePassword(ed.doc.PageDef, "");
         EncodePassword(ed.doc.PageDef, "KEY");
       },
       "key"},
      {"a file from elsewhere, every byte of its records scrambled, saved again",
       [](Editor& ed) {
         std::mt19937 rng(40);
         Scramble(ed.doc.DefaultDef, rng);
         PageDefinition& p = ed.doc.PageDef;
         Scramble(p, rng);
         p.width = 9;
         p.height = 12;
         EncodePassword(p, "");
         std::vector<Handle> objects;
         for (int i = 0; i < 5; ++i) {
           ObjectRecord o;
           Scramble(o, rng);
           // Names looked up in a directory stay bare names; their tails
           // hold anything.
           o.pictureFile[0] = 'p';
           o.pictureFile[1] = '\0';
           o.linkFile[0] = '\0';
           objects.push_back(ed.doc.store.AppendNew(o));
         }
         for (int i = 0; i < 6; ++i) {
           ConnectionRecord c;
           Scramble(c, rng);
           c.fromObject = objects[static_cast<std::size_t>(i) % 5];
           c.toObject = objects[static_cast<std::size_t>(i + 2) % 5];
           for (ConnectorEntry* e : {&c.fromConnector, &c.toConnector}) {
             e->bitmapFile[0] = 'b';
             e->bitmapFile[1] = '\0';
           }
           ed.doc.store.AppendNew(c);
         }
         for (int i = 0; i < 3; ++i) {
           ShapeRecord s;
           Scramble(s, rng);
           ed.doc.store.AppendNew(s);
         }
         DefaultDefinition& d = ed.doc.DefaultDef;
         for (ConnectorEntry* e : {&d.connection.fromConnector, &d.connection.toConnector}) {
           e->bitmapFile[0] = 'b';
           e->bitmapFile[1] = '\0';
         }
         d.object.pictureFile[0] = d.object.linkFile[0] = '\0';
       }},
  };
  for (const EditorDiagram& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEditor t;
    c.make(t.ed);
    if (testing::Test::HasFatalFailure()) return;
    // What File > Save writes.
    const std::string saved = DiagramFileBytes(t.ed);
    const std::string json = ExactDump(saved);
    const std::string rebuilt = Built(json, c.password);
    EXPECT_TRUE(rebuilt == saved) << FirstDifference(rebuilt, saved);
    // The exact dump only adds members to the dump of the named fields, and
    // is laid out as Qt lays out the same document.
    const QJsonObject exact = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    EXPECT_EQ(QJsonDocument(exact).toJson(QJsonDocument::Indented).toStdString(), json);
    const std::string fields = DiagramJson(*Opened(saved));
    if (fields != json) {
      std::function<void(const QJsonValue&, const QJsonValue&, const std::string&)> contains =
          [&](const QJsonValue& big, const QJsonValue& small, const std::string& path) {
            if (small.isObject()) {
              const QJsonObject in = big.toObject(), of = small.toObject();
              for (auto it = of.begin(); it != of.end(); ++it)
                contains(in[it.key()], it.value(), path + "." + it.key().toStdString());
            } else if (small.isArray()) {
              const QJsonArray in = big.toArray(), of = small.toArray();
              for (qsizetype i = 0; i < of.size(); ++i) contains(in[i], of[i], path + "[" + std::to_string(i) + "]");
            } else {
              EXPECT_EQ(big, small) << path;
            }
          };
      contains(exact, QJsonDocument::fromJson(QByteArray::fromStdString(fields)).object(), "");
    }
  }
}

// Damaged files the editor opens all the same: the dump of the file built
// from the dump is the dump of the file; the file the editor saves of it
// comes back byte for byte.
TEST(DiagramBuild, EveryFileTheEditorOpensKeepsItsDump) {
  test::TestEditor t;
  std::string error;
  ASSERT_TRUE(bench::GenerateDiagram(t.ed, 12, 3, &error, bench::Family::Real)) << error;
  SetFieldText(t.ed.doc.store.Object(t.ed.doc.store.Handles(ChainKind::Objects)[0])->name, "X");
  const std::string base = DiagramFileBytes(t.ed);
  std::mt19937 rng(4040);
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  int opened = 0, namesRefused = 0;
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    std::string bytes = base;
    for (int e = 0, edits = 1 + static_cast<int>(pick(4)); e < edits; ++e) {
      if (bytes.size() < 2) break;
      switch (pick(5)) {
        case 0:
          for (int i = 0, n = 1 + static_cast<int>(pick(24)); i < n; ++i)
            bytes[pick(bytes.size())] = static_cast<char>(pick(256));
          break;
        case 1: {  // an object's number, or a connection's, set to another's
          static const std::uint16_t kValues[] = {0, 1, 2, 3, 7, 0x7FFF, 0x8000, 0xFFFF};
          const std::uint16_t v = kValues[pick(8)];
          std::memcpy(&bytes[pick(bytes.size() - 1)], &v, 2);
          break;
        }
        case 2: bytes.resize(pick(bytes.size() + 1)); break;
        case 3: {  // a record moved elsewhere
          const std::size_t record = 20 + sizeof(ObjectRecord);
          const std::size_t from = pick(bytes.size());
          const std::string piece = bytes.substr(from, record);
          bytes.insert(pick(bytes.size() + 1), piece);
          break;
        }
        default: bytes.insert(pick(bytes.size() + 1), test::Tag("Object Definition") + std::string(290, 'x'));
      }
    }
    bool read = false;
    const std::unique_ptr<Editor> ed = Opened(bytes, &read);
    if (!read) continue;
    ++opened;
    const std::string json = DiagramJson(*ed, nullptr, DumpForm::Exact);
    BuildOptions options;
    options.markPassword = true;
    BuiltDiagram built;
    BuildError buildError;
    if (!BuildDiagramFile(json, options, &built, &buildError)) {
      // A picture or link name turned into a path is refused.
      EXPECT_NE(buildError.message.find("is not a bare file name"), std::string::npos) << buildError.Text();
      ++namesRefused;
      continue;
    }
    EXPECT_EQ(ExactDump(built.bytes), json);
    if (HasPassword(ed->doc.PageDef)) continue;
    const std::string resaved = DiagramFileBytes(*ed);
    const std::string again = Built(ExactDump(resaved));
    EXPECT_TRUE(again == resaved) << FirstDifference(again, resaved);
    if (HasFailure()) break;
  }
  EXPECT_GT(opened, 300);
  EXPECT_LT(namesRefused, opened / 4);
}

// Two objects of one number, with a connection between them read before the
// second: its file is laid out so that reading links it as before.
TEST(DiagramBuild, ObjectsSharingANumberKeepTheirLinks) {
  test::TestEditor t;
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  o.number = 5;
  ConnectionRecord c = t.ed.doc.DefaultDef.connection;
  c.fromNumber = c.toNumber = 5;
  const std::string bytes = test::Tag("Page Definition") + test::Bytes(t.ed.doc.PageDef) + test::Tag("Default Definition") +
                            test::Bytes(t.ed.doc.DefaultDef) + test::Tag("Object Definition") + test::Bytes(o) +
                            test::Tag("Connect Definition") + test::Bytes(c) + test::Tag("Object Definition") +
                            test::Bytes(o) + test::Tag("Connect Definition") + test::Bytes(c);
  const std::string json = ExactDump(bytes);
  const QJsonArray connections = QJsonDocument::fromJson(QByteArray::fromStdString(json))["connections"].toArray();
  ASSERT_EQ(connections.size(), 2);
  EXPECT_EQ(connections[0]["from"].toInt(), 1);
  EXPECT_EQ(connections[1]["from"].toInt(), 2);
  EXPECT_EQ(ExactDump(Built(json)), json);
}

}  // namespace
}  // namespace orv
