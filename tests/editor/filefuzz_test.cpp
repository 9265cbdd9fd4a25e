// Damaged files: thousands of mutations of a real diagram and template
// file are opened, dumped, saved and read as templates. Each must end in a
// diagram or a message, with chains that end and links that name live
// objects or nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/dumpjson.h"
#include "editor/diagramio.h"
#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/templateio.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::Tag;
using test::WriteBytes;

// A diagram with a few of everything, and its file.
std::string SampleFile(Editor& ed) {
  std::vector<Handle> objects;
  for (int i = 0; i < 4; ++i) {
    ObjectRecord o = ZeroRecord<ObjectRecord>();
    o.kind = -1;
    SetFieldText(o.name, "obj" + std::to_string(i));
    o.pictureRect = {static_cast<i16>(100 * i), -100, static_cast<i16>(100 * i + 50), -150};
    Handle h = ed.doc.store.AppendNew(o);
    objects.push_back(h);
  }
  for (int i = 0; i < 4; ++i) {
    ConnectionRecord c = ed.doc.DefaultDef.connection;
    c.fromObject = objects[i];
    c.toObject = objects[(i + 1) % 4];
    ed.doc.store.AppendNew(c);
  }
  for (int i = 0; i < 2; ++i) {
    ShapeRecord s = ed.doc.DefaultDef.shape;
    ed.doc.store.AppendNew(s);
  }
  EncodePassword(ed.doc.PageDef, "PW");
  return DiagramFileBytes(ed);
}

std::string Mutate(const std::string& base, std::mt19937& rng) {
  static const char* const kTags[] = {"Page Definition", "Default Definition", "Object Definition",
                                      "Connect Definition", "Rect Definiition"};
  std::string s = base;
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits; ++e) {
    switch (pick(7)) {
      case 0:  // flip bytes
        for (int i = 0, n = 1 + static_cast<int>(pick(16)); i < n && !s.empty(); ++i)
          s[pick(s.size())] = static_cast<char>(pick(256));
        break;
      case 1:  // cut short
        s.resize(pick(s.size() + 1));
        break;
      case 2:  // a tag somewhere
        s.insert(pick(s.size() + 1), Tag(kTags[pick(5)]));
        break;
      case 3:  // random bytes somewhere
        s.insert(pick(s.size() + 1), std::string(pick(64), static_cast<char>(pick(256))));
        break;
      case 4: {  // repeat a piece
        std::size_t from = pick(s.size() + 1);
        s.insert(pick(s.size() + 1), s.substr(from, pick(800)));
        break;
      }
      case 5:  // remove a piece
        if (!s.empty()) s.erase(pick(s.size()), pick(500));
        break;
      default: {  // overwrite a 16-bit field with an extreme value
        if (s.size() < 2) break;
        static const std::uint16_t kValues[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 5, 525, 1890};
        std::uint16_t v = kValues[pick(8)];
        std::size_t at = pick(s.size() - 1);
        std::memcpy(&s[at], &v, 2);
      }
    }
  }
  return s;
}

void CheckDiagram(const Editor& ed) {
  const Store& s = ed.doc.store;
  std::vector<Handle> objects = s.Handles(ChainKind::Objects);
  std::set<Handle> objectSet(objects.begin(), objects.end());
  std::vector<Handle> connections = s.Handles(ChainKind::Connections);
  std::vector<Handle> shapes = s.Handles(ChainKind::Shapes);
  ASSERT_EQ(static_cast<std::size_t>(s.LiveRecords()), objects.size() + connections.size() + shapes.size());
  for (Handle h : connections) {
    const ConnectionRecord* c = s.Connection(h);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->fromObject == 0 || objectSet.count(c->fromObject));
    EXPECT_TRUE(c->toObject == 0 || objectSet.count(c->toObject));
    EXPECT_EQ(ConnectionIsLinked(s, *c), c->fromObject != 0 && c->toObject != 0);
  }
}

TEST(FileFuzz, MutatedDiagramAndTemplateFilesNeverBreakTheEditor) {
  test::TestEditor maker;
  const std::string diagram = SampleFile(maker.ed);
  EditBlock& block = maker.ed.editBlock;
  for (Handle h : maker.ed.doc.store.Handles(ChainKind::Objects)) block.objects.push_back(*maker.ed.doc.store.Object(h));
  for (Handle h : maker.ed.doc.store.Handles(ChainKind::Connections))
    block.connections.push_back(*maker.ed.doc.store.Connection(h));
  const std::string templ = TemplateFileBytes(maker.ed);
  ASSERT_FALSE(templ.empty());

  const std::string dir = test::TempDir();
  std::mt19937 rng(20240611);
  test::TestEditor t;
  Editor& ed = t.ed;
  int opened = 0, refused = 0;
  // Passwords are let through here: the bytes behind them are what is tried.
  const PasswordGate letIn = [](const PageDefinition&) { return true; };
  for (int round = 0; round < 4000; ++round) {
    SCOPED_TRACE(round);
    std::string bytes = Mutate(round % 5 == 4 ? templ : diagram, rng);
    t.boxes->shown.clear();
    // The bytes as a file in memory; every few rounds as a real file
    // through open(), with its password prompt (cancelled here).
    std::FILE* file = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    int result = LoadDiagramStream(ed, file, letIn);
    std::fclose(file);
    if (result == 1) {
      ++opened;
      EXPECT_TRUE(t.boxes->shown.empty());
    } else {
      ++refused;
      EXPECT_FALSE(t.boxes->shown.empty());
    }
    CheckDiagram(ed);
    ASSERT_FALSE(DiagramJson(ed).empty());

    // The same bytes as a template.
    file = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    ReadTemplateStream(ed, file);
    std::fclose(file);
    EXPECT_LE(ed.editBlock.objects.size(), 150u);
    EXPECT_LE(ed.editBlock.connections.size(), 50u);
    EXPECT_LE(ed.editBlock.shapes.size(), 50u);

    if (round % 100 == 0) {
      ed.doc.szFileName = dir + "/fuzz.ov1";
      WriteBytes(ed.doc.szFileName, bytes);
      OpenDiagram(ed, {});
      CheckDiagram(ed);
      // What was read can be saved and read again, keeping its records.
      const int objects = ed.doc.store.Count(ChainKind::Objects);
      const int connections = ed.doc.store.Count(ChainKind::Connections);
      ed.doc.szFileName = dir + "/resaved.ov1";
      ASSERT_EQ(SaveDiagram(ed), 1);
      ASSERT_EQ(LoadDiagramFile(ed, ed.doc.szFileName, letIn), 1);
      EXPECT_EQ(ed.doc.store.Count(ChainKind::Objects), objects);
      EXPECT_EQ(ed.doc.store.Count(ChainKind::Connections), connections);
      CheckDiagram(ed);
    }
    if (HasFailure()) break;
  }
  // The mutations reach both outcomes.
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orv
