// Diagram files: the bytes save() writes, what open() makes of any file,
// the password prompt, failing saves and the window title.
#include <gtest/gtest.h>

#include <QImage>
#include <sys/resource.h>
#include <csignal>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "canvas/opendiagram.h"
#include "dialogs/opendlg.h"
#include "dialogs/passworddlg.h"
#include "editor/commandids.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::Tag;
using test::WriteBytes;

namespace fs = std::filesystem;

Handle AddObject(Editor& ed, const std::string& name) {
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  o.kind = -1;
  SetFieldText(o.name, name);
  SetFieldText(o.pictureFile, "box.bmp");
  o.pictureRect = {100, -100, 400, -400};
  o.extentRect = o.pictureRect;
  o.style = ed.doc.DefaultDef.style;
  Handle h = ed.doc.store.NewObject(&o);
  ed.doc.store.Object(h)->number = static_cast<i16>(h);  // a new object's key is its handle
  ed.doc.store.Append(ChainKind::Objects, h);
  return h;
}

Handle AddConnection(Editor& ed, Handle from, Handle to, const std::string& caption) {
  ConnectionRecord c = ed.doc.DefaultDef.connection;
  c.fromObject = from;
  c.toObject = to;
  c.fromNumber = static_cast<i16>(from);
  c.toNumber = static_cast<i16>(to);
  c.reserved[0] = 0xAB;  // carried through files untouched
  SetFieldText(c.caption, caption);
  c.style = ed.doc.DefaultDef.style;
  Handle h = ed.doc.store.AppendNew(c);
  return h;
}

Handle AddShape(Editor& ed, i16 kind) {
  ShapeRecord s = ed.doc.DefaultDef.shape;
  s.shapeKind = kind;
  s.rect = {10, -10, 900, -700};
  Handle h = ed.doc.store.AppendNew(s);
  return h;
}

std::string NameOf(const Editor& ed, Handle object) {
  const ObjectRecord* o = ed.doc.store.Object(object);
  return o ? FieldText(o->name) : std::string("(none)");
}

// Each connection as "from->to:caption" by object names, in chain order.
std::vector<std::string> Links(const Editor& ed) {
  std::vector<std::string> out;
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = ed.doc.store.Connection(h);
    out.push_back(NameOf(ed, c->fromObject) + "->" + NameOf(ed, c->toObject) + ":" + FieldText(c->caption));
  }
  return out;
}

// A diagram whose records were created in mixed order, so that handles
// and chain positions differ, with a self connection.
void BuildSample(Editor& ed) {
  Handle a = AddObject(ed, "A");
  AddShape(ed, kShapeEllipse);
  Handle b = AddObject(ed, "B");
  AddConnection(ed, a, b, "a-b");
  Handle c = AddObject(ed, "C");
  AddConnection(ed, c, a, "c-a");
  AddConnection(ed, b, b, "self");
  AddShape(ed, kShapeRectangle);
  ed.doc.PageDef.reserved[7] = 0x5A;  // uninterpreted bytes survive
  SetFieldText(ed.doc.PageDef.text, "Page text");
  ed.doc.DefaultDef.bAllowOverlap = 1;
}

// SaveAs and OpenFile both put the path into szFileName first, since SaveDiagram and OpenDiagram
// take it from there. The name therefore stays changed even when the call fails.
struct FileTest : ::testing::Test {
  test::TestEditor t;
  Editor& ed = t.ed;
  std::string dir = test::TempDir();
  std::string Path(const std::string& name) const { return dir + "/" + name; }

  int SaveAs(const std::string& name) {
    ed.doc.szFileName = Path(name);
    return SaveDiagram(ed);
  }
  int OpenFile(const std::string& name) {
    ed.doc.szFileName = Path(name);
    return OpenDiagram(ed, PasswordDialogGate(ed));
  }
  std::vector<std::string> Texts() const { return t.boxes->Texts(); }
};

TEST_F(FileTest, EmptyDiagramSavesAsTwoTaggedDefinitionBlocks) {
  ASSERT_EQ(SaveAs("empty.ov1"), 1);
  std::string bytes = ReadBytes(Path("empty.ov1"));
  ASSERT_EQ(bytes.size(), 1259u);
  EXPECT_EQ(bytes.substr(0, 20), Tag("Page Definition"));
  EXPECT_EQ(bytes.substr(20, 417), Bytes(ed.doc.PageDef));
  EXPECT_EQ(bytes.substr(437, 20), Tag("Default Definition"));
  EXPECT_EQ(bytes.substr(457, 802), Bytes(ed.doc.DefaultDef));
  EXPECT_EQ(std::string(bytes.data() + 20, 6), std::string("V1.00\0", 6));
  EXPECT_EQ(bytes.substr(20 + 395, 2), "\xFF\xFF");
  EXPECT_FALSE(ed.doc.Unsaved());
  EXPECT_EQ(ed.doc.bNamed, 1);
  EXPECT_TRUE(t.boxes->shown.empty());
}

TEST_F(FileTest, RecordsAreWrittenInChainOrderWithPositionsAsKeys) {
  BuildSample(ed);
  ASSERT_EQ(SaveAs("d.ov1"), 1);
  std::string bytes = ReadBytes(Path("d.ov1"));
  const std::size_t objectBlock = 20 + 290, connectionBlock = 20 + 383, shapeBlock = 20 + 26;
  ASSERT_EQ(bytes.size(), 1259 + 3 * objectBlock + 3 * connectionBlock + 2 * shapeBlock);
  std::size_t at = 1259;
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i, at += objectBlock) {
    EXPECT_EQ(bytes.substr(at, 20), Tag("Object Definition"));
    ObjectRecord o;
    std::memcpy(&o, bytes.data() + at + 20, sizeof o);
    EXPECT_EQ(o.number, i + 1);
    EXPECT_EQ(FieldText(o.name), names[i]);
    EXPECT_EQ(o.next, i < 2 ? i + 2 : 0);
  }
  const i16 ends[3][2] = {{1, 2}, {3, 1}, {2, 2}};
  for (int i = 0; i < 3; ++i, at += connectionBlock) {
    EXPECT_EQ(bytes.substr(at, 20), Tag("Connect Definition"));
    ConnectionRecord c;
    std::memcpy(&c, bytes.data() + at + 20, sizeof c);
    EXPECT_EQ(c.fromNumber, ends[i][0]);
    EXPECT_EQ(c.toNumber, ends[i][1]);
    EXPECT_EQ(c.reserved[0], 0xAB);
    EXPECT_EQ(c.next, i < 2 ? i + 2 : 0);
  }
  for (int i = 0; i < 2; ++i, at += shapeBlock) {
    EXPECT_EQ(bytes.substr(at, 20), Tag("Rect Definiition"));
    EXPECT_EQ(bytes[at + 20], i == 0 ? 2 : 0);  // next
  }
  // The numbers stay in the records after saving.
  EXPECT_EQ(ed.doc.store.Object(ed.doc.store.hObjectTail)->number, 3);
}

// The file must not depend on the handles in use, so the bytes have to agree after going through a
// different store and after opening over the same one.
TEST_F(FileTest, OpenThenSaveGivesTheSameBytes) {
  BuildSample(ed);
  ASSERT_EQ(SaveAs("first.ov1"), 1);

  // In a fresh editor whose store hands out other handles.
  test::TestEditor other;
  // These records use up handles, so the sample's objects get other ones here than in the first
  // editor.
  for (int i = 0; i < 5; ++i) AddObject(other.ed, "junk");
  AddShape(other.ed, kShapeDiamond);
  other.ed.doc.szFileName = Path("first.ov1");
  ASSERT_EQ(OpenDiagram(other.ed, PasswordDialogGate(other.ed)), 1);
  EXPECT_EQ(Links(other.ed), (std::vector<std::string>{"A->B:a-b", "C->A:c-a", "B->B:self"}));
  other.ed.doc.szFileName = Path("second.ov1");
  ASSERT_EQ(SaveDiagram(other.ed), 1);
  EXPECT_EQ(ReadBytes(Path("second.ov1")), ReadBytes(Path("first.ov1")));

  // And in the same editor, opening over the diagram it saved.
  ASSERT_EQ(OpenFile("first.ov1"), 1);
  ASSERT_EQ(SaveAs("third.ov1"), 1);
  EXPECT_EQ(ReadBytes(Path("third.ov1")), ReadBytes(Path("first.ov1")));
  EXPECT_TRUE(t.boxes->shown.empty());
  EXPECT_TRUE(other.boxes->shown.empty());
}

TEST_F(FileTest, ConnectionsFollowTheirObjectsThroughReordering) {
  BuildSample(ed);
  // Remove the first object and its connection, add new ones at the end:
  // every object's chain position changes.
  Handle a = ed.doc.store.hObjectHead;
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = ed.doc.store.Connection(h);
    if (c->fromObject == a || c->toObject == a) ed.doc.store.Unlink(ChainKind::Connections, h);
  }
  ed.doc.store.Unlink(ChainKind::Objects, a);
  Handle d = AddObject(ed, "D");
  Handle c = ed.doc.store.Handles(ChainKind::Objects)[1];
  AddConnection(ed, d, c, "d-c");
  AddConnection(ed, c, d, "c-d");
  const std::vector<std::string> before = Links(ed);
  ASSERT_EQ(before, (std::vector<std::string>{"B->B:self", "D->C:d-c", "C->D:c-d"}));

  ASSERT_EQ(SaveAs("r.ov1"), 1);
  ASSERT_EQ(OpenFile("r.ov1"), 1);
  EXPECT_EQ(Links(ed), before);
  // Reopening twice changes nothing either.
  ASSERT_EQ(SaveAs("r.ov1"), 1);
  ASSERT_EQ(OpenFile("r.ov1"), 1);
  EXPECT_EQ(Links(ed), before);
}

// A file made by hand: numbers that are not chain positions, a duplicate
// number, a connection before the objects it names, and one whose number
// matches nothing.
TEST_F(FileTest, ReLinkingMatchesNumbersOfObjectsReadSoFar) {
  auto object = [](i16 number, const char* name) {
    ObjectRecord o = ZeroRecord<ObjectRecord>();
    o.number = number;
    o.next = 0x7777;  // handles in files are never used
    SetFieldText(o.name, name);
    return Tag("Object Definition") + Bytes(o);
  };
  auto connection = [](i16 from, i16 to, const char* caption) {
    ConnectionRecord c = ZeroRecord<ConnectionRecord>();
    c.fromObject = 0x1234;
    c.toObject = 0x4321;
    c.fromNumber = from;
    c.toNumber = to;
    SetFieldText(c.caption, caption);
    return Tag("Connect Definition") + Bytes(c);
  };
  std::string file = Tag("Page Definition") + Bytes(ed.doc.PageDef) + connection(30, 10, "early") + object(30, "X") +
                     object(10, "Y") + object(30, "Z") + connection(30, 10, "dup") + connection(10, 99, "loose") +
                     object(99, "W");
  WriteBytes(Path("h.ov1"), file);
  ASSERT_EQ(OpenFile("h.ov1"), 1);
  EXPECT_EQ(Links(ed), (std::vector<std::string>{"(none)->(none):early", "Z->Y:dup", "Y->(none):loose"}));

  std::vector<Handle> conns = ed.doc.store.Handles(ChainKind::Connections);
  EXPECT_FALSE(ConnectionIsLinked(ed.doc.store, *ed.doc.store.Connection(conns[0])));
  EXPECT_TRUE(ConnectionIsLinked(ed.doc.store, *ed.doc.store.Connection(conns[1])));
  EXPECT_FALSE(ConnectionIsLinked(ed.doc.store, *ed.doc.store.Connection(conns[2])));

  // The unlinked connections are saved with the numbers they had.
  ASSERT_EQ(SaveAs("h2.ov1"), 1);
  test::TestEditor again;
  again.ed.doc.szFileName = Path("h2.ov1");
  ASSERT_EQ(OpenDiagram(again.ed, PasswordDialogGate(again.ed)), 1);
  std::vector<i16> numbers;
  for (Handle h : again.ed.doc.store.Handles(ChainKind::Connections)) {
    numbers.push_back(again.ed.doc.store.Connection(h)->fromNumber);
    numbers.push_back(again.ed.doc.store.Connection(h)->toNumber);
  }
  EXPECT_EQ(numbers, (std::vector<i16>{30, 10, 3, 2, 2, 99}));
}

// An end that names no object keeps its number through a save unless the
// numbering gives it to an object: then reading the file would join the
// end to that object, so it goes out as 0.
TEST_F(FileTest, AnUnlinkedEndStaysUnlinkedAfterASave) {
  Handle a = AddObject(ed, "A");
  AddObject(ed, "B");
  const Handle h = AddConnection(ed, a, 0, "two");
  ed.doc.store.Connection(h)->toNumber = 2;  // B's place in the chain
  const Handle far = AddConnection(ed, a, 0, "far");
  ed.doc.store.Connection(far)->toNumber = 42;
  ASSERT_EQ(SaveAs("u.ov1"), 1);
  ASSERT_EQ(OpenFile("u.ov1"), 1);
  EXPECT_EQ(Links(ed), (std::vector<std::string>{"A->(none):two", "A->(none):far"}));
  std::vector<i16> numbers;
  for (Handle c : ed.doc.store.Handles(ChainKind::Connections)) numbers.push_back(ed.doc.store.Connection(c)->toNumber);
  EXPECT_EQ(numbers, (std::vector<i16>{0, 42}));
}

// A file whose password field holds words after its end (what a program
// left of a former password) is saved without them.
TEST_F(FileTest, WordsAfterThePasswordAreNotSaved) {
  PageDefinition page = ed.doc.PageDef;
  const u16 words[11] = {0xFFFF, 'E', 'C', 'R', 'E', 'T', 0xFFFF, 0, 0, 0, 0};
  std::memcpy(page.password, words, sizeof words);
  WriteBytes(Path("old.ov1"), Tag("Page Definition") + Bytes(page));
  ASSERT_EQ(OpenFile("old.ov1"), 1);
  ASSERT_EQ(SaveAs("new.ov1"), 1);
  const std::string saved = ReadBytes(Path("new.ov1"));
  const u16 none[11] = {0xFFFF};
  EXPECT_EQ(saved.substr(20 + offsetof(PageDefinition, password), sizeof none),
            std::string(reinterpret_cast<const char*>(none), sizeof none));
}

TEST_F(FileTest, UnknownTagsArePassedOverTwentyBytesAtATime) {
  BuildSample(ed);
  std::string clean = DiagramFileBytes(ed);
  // Insert a foreign tag and 40 bytes of padding after the default block
  // and after the first object.
  std::string messy = clean;
  // Sixty bytes in all, a multiple of twenty, so a reader that steps twenty bytes at a time comes
  // out exactly at the next real tag.
  std::string junk = Tag("Comment") + std::string(40, '\0');
  // The later place is filled first, so that the offset 1259 still holds for the second insertion.
  // The 310 is one object block, 20 bytes of tag and 290 of record.
  messy.insert(1259 + 310, junk);
  messy.insert(1259, junk);
  WriteBytes(Path("m.ov1"), messy);
  ASSERT_EQ(OpenFile("m.ov1"), 1);
  EXPECT_EQ(DiagramFileBytes(ed), clean);
}

TEST_F(FileTest, FileEndingInsideABlock) {
  BuildSample(ed);
  std::string full = DiagramFileBytes(ed);
  const PageDefinition page = ed.doc.PageDef;
  const DefaultDefinition defaults = ed.doc.DefaultDef;

  // Inside the last shape record: the missing bytes are zero.
  WriteBytes(Path("t1.ov1"), full.substr(0, full.size() - 10));
  ASSERT_EQ(OpenFile("t1.ov1"), 1);
  const ShapeRecord* last = ed.doc.store.Shape(ed.doc.store.hShapeTail);
  EXPECT_EQ(last->shapeKind, kShapeRectangle);
  EXPECT_EQ(last->rect, (Rect16{0, 0, 0, 0}));
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Shapes), 2);

  // A tag with no record bytes after it still adds an all-zero record.
  WriteBytes(Path("t2.ov1"), full.substr(0, 1259 + 20));
  ASSERT_EQ(OpenFile("t2.ov1"), 1);
  ASSERT_EQ(ed.doc.store.Count(ChainKind::Objects), 1);
  EXPECT_EQ(Bytes(*ed.doc.store.Object(ed.doc.store.hObjectHead)), Bytes(ZeroRecord<ObjectRecord>()));

  // Inside the default block: the bytes not read keep the current values.
  test::TestEditor other;
  other.ed.doc.DefaultDef.nObjectSize = 17;
  other.ed.doc.DefaultDef.category[0] = 'Q';
  std::string cut = full.substr(0, 457 + 700);
  WriteBytes(Path("t3.ov1"), cut);
  other.ed.doc.szFileName = Path("t3.ov1");
  ASSERT_EQ(OpenDiagram(other.ed, PasswordDialogGate(other.ed)), 1);
  EXPECT_EQ(other.ed.doc.DefaultDef.nObjectSize, defaults.nObjectSize);  // offset 673: read
  EXPECT_EQ(other.ed.doc.DefaultDef.category[0], 'Q');                   // offset 781: kept
  EXPECT_EQ(other.ed.doc.DefaultDef.bAllowOverlap, 1);

  // Inside the page block.
  test::TestEditor third;
  third.ed.doc.PageDef.copies = 9;
  WriteBytes(Path("t4.ov1"), full.substr(0, 20 + 100));
  third.ed.doc.szFileName = Path("t4.ov1");
  ASSERT_EQ(OpenDiagram(third.ed, PasswordDialogGate(third.ed)), 1);
  EXPECT_EQ(FieldText(third.ed.doc.PageDef.text), FieldText(page.text));
  EXPECT_EQ(third.ed.doc.PageDef.copies, 9);
  EXPECT_TRUE(t.boxes->shown.empty());
}

TEST_F(FileTest, ZeroLengthFileEmptiesTheDiagramAndKeepsThePage) {
  BuildSample(ed);
  const std::string page = Bytes(ed.doc.PageDef);
  WriteBytes(Path("zero.ov1"), "");
  ASSERT_EQ(OpenFile("zero.ov1"), 1);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Objects), 0);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Connections), 0);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Shapes), 0);
  EXPECT_EQ(Bytes(ed.doc.PageDef), page);

  // With a password on the current page, that password is asked for.
  BuildSample(ed);
  EncodePassword(ed.doc.PageDef, "SECRET");
  ed.dialogs->Script("PASSWORD", [](DialogSession& s) { s.Click(kIdCancel); });
  EXPECT_EQ(OpenFile("zero.ov1"), 0);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Objects), 3);
  EXPECT_EQ(ed.dialogs->ran.back(), "PASSWORD");
}

TEST_F(FileTest, FileWithoutDefaultBlockKeepsDefaultsAndOptions) {
  BuildSample(ed);
  std::string full = DiagramFileBytes(ed);
  std::string noDefaults = full.substr(0, 437) + full.substr(1259);
  WriteBytes(Path("nd.ov1"), noDefaults);

  test::TestEditor other;
  other.ed.doc.DefaultDef.bLockPosition = 1;
  other.ed.doc.DefaultDef.nArrowSize = 5;
  const std::string defaults = Bytes(other.ed.doc.DefaultDef);
  other.ed.doc.szFileName = Path("nd.ov1");
  ASSERT_EQ(OpenDiagram(other.ed, PasswordDialogGate(other.ed)), 1);
  EXPECT_EQ(Bytes(other.ed.doc.DefaultDef), defaults);
  EXPECT_EQ(other.ed.doc.store.Count(ChainKind::Objects), 3);
  EXPECT_EQ(Links(other.ed), Links(ed));
  // The check marks and the options summary follow the options kept.
  EXPECT_TRUE(IsMenuItemChecked(other.ed, kCmdLockPosition));
  EXPECT_EQ(StatusTextOf(other.ed, other.ed.sel), OptionsSummary(other.ed.doc.DefaultDef));
}

TEST_F(FileTest, FilesThatCannotBeOpenedLeaveTheDiagram) {
  BuildSample(ed);
  ed.doc.szFileName = Path("current.ov1");
  ed.doc.history.ForgetSaved();
  const std::string page = Bytes(ed.doc.PageDef);
  WriteBytes(Path("bad.ov1"), Tag("Object Definition") + std::string(290, 'x'));
  WriteBytes(Path("short.ov1"), "Page");
  fs::create_directory(Path("folder.ov1"));
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"missing.ov1", "File not found"},
      {"folder.ov1", "File not found"},
      {"bad.ov1", "Invalid file format"},
      {"short.ov1", "Invalid file format"},
  };
  for (const Case& c : cases) {
    t.boxes->shown.clear();
    EXPECT_EQ(LoadDiagramFile(ed, Path(c.name), PasswordDialogGate(ed)), 0) << c.name;
    ASSERT_EQ(t.boxes->shown.size(), 1u) << c.name;
    EXPECT_EQ(t.boxes->shown[0].text, c.message);
    EXPECT_EQ(ed.doc.store.Count(ChainKind::Objects), 3);
    EXPECT_EQ(Bytes(ed.doc.PageDef), page);
    EXPECT_TRUE(ed.doc.Unsaved());
  }
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5260");
}

TEST_F(FileTest, PasswordPrompt) {
  BuildSample(ed);
  EncodePassword(ed.doc.PageDef, "OPEN SESAM");  // 10 characters: 9 are kept
  ASSERT_EQ(SaveAs("locked.ov1"), 1);

  test::TestEditor other;
  Editor& o = other.ed;
  AddObject(o, "mine");
  o.doc.szFileName = Path("mine.ov1");
  SetTitle(o);
  const std::string myTitle = o.doc.title;
  const std::string myPage = Bytes(o.doc.PageDef);

  // Wrong, then cancelled: everything stays.
  std::vector<std::string> texts;
  o.dialogs->Script("PASSWORD", [&](DialogSession& s) {
    texts.push_back(s.Text(kPasswordText));
    s.Type(kPasswordEdit, "wrong");
    s.Click(kIdOk);
    EXPECT_FALSE(s.Ended());
    texts.push_back(s.Text(kPasswordText));
    s.Click(kIdCancel);
  });
  o.doc.szFileName = Path("locked.ov1");
  EXPECT_EQ(OpenDiagram(o, PasswordDialogGate(o)), 0);
  o.doc.szFileName = Path("mine.ov1");
  EXPECT_EQ(texts, (std::vector<std::string>{"This file requires password to access",
                                             "Invalid Password entered, try again ..."}));
  EXPECT_EQ(Bytes(o.doc.PageDef), myPage);
  EXPECT_EQ(Links(o), std::vector<std::string>{});
  EXPECT_EQ(o.doc.store.Count(ChainKind::Objects), 1);
  EXPECT_EQ(o.doc.title, myTitle);
  EXPECT_TRUE(other.boxes->shown.empty());

  // Typed in lower case, with the tenth character: accepted.
  o.dialogs->Script("PASSWORD", [](DialogSession& s) {
    s.Type(kPasswordEdit, "open sesame");
    s.Click(kIdOk);
  });
  o.doc.szFileName = Path("locked.ov1");
  EXPECT_EQ(OpenDiagram(o, PasswordDialogGate(o)), 1);
  EXPECT_EQ(o.doc.store.Count(ChainKind::Objects), 3);
  EXPECT_EQ(DecodePassword(o.doc.PageDef), "OPEN SESA");
}

TEST_F(FileTest, FailingSaveKeepsTheOldFile) {
  BuildSample(ed);
  ASSERT_EQ(SaveAs("keep.ov1"), 1);
  const std::string old = ReadBytes(Path("keep.ov1"));
  for (int i = 0; i < 20; ++i) AddObject(ed, "more");
  ed.doc.history.ForgetSaved();

  // The disk fills up part-way through the write.
  struct rlimit limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const struct rlimit saved = limit;
  auto handler = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = old.size() + 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  int result = SaveDiagram(ed);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Unable to write to file"});
  EXPECT_EQ(ReadBytes(Path("keep.ov1")), old);
  EXPECT_TRUE(ed.doc.Unsaved());
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename() == "keep.ov1" ? 0 : 1;
  EXPECT_EQ(entries, 0);  // no temporary file left

  // A directory that does not exist.
  t.boxes->shown.clear();
  ed.doc.szFileName = Path("no/such/dir.ov1");
  EXPECT_EQ(SaveDiagram(ed), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Unable to write to file"});
  EXPECT_TRUE(ed.doc.Unsaved());
}

// Two editors on one file: a save over a file that changed on disk since
// this editor opened or saved it asks first (1007, naming the file); No
// keeps the other change and leaves the diagram unsaved. A file as this
// editor left it, or one gone since, is saved without asking.
TEST_F(FileTest, SaveAsksBeforeOverwritingAChangeMadeOnDisk) {
  struct Case {
    const char* how;
    std::function<void(const std::string& path)> change;  // null: no change
    bool asks;
  };
  const std::string other = "another editor's diagram, longer than ours or not";
  const Case cases[] = {
      {"unchanged", nullptr, false},
      {"written in place", [&](const std::string& p) { std::ofstream(p, std::ios::trunc) << other; }, true},
      {"replaced by a rename (a safe save elsewhere)",
       [&](const std::string& p) {
         WriteBytes(p + ".new", other);
         fs::rename(p + ".new", p);
       },
       true},
      {"touched: the same bytes, a later time",
       [](const std::string& p) { fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(2)); }, true},
      {"deleted", [](const std::string& p) { fs::remove(p); }, false},
  };
  for (bool opened : {true, false}) {
    for (const Case& c : cases) {
      for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(std::string(c.how) + (opened ? ", after an open" : ", after a save") +
                     (answer == IDYES ? ", Yes" : ", No"));
        test::TestEditor fresh;
        Editor& e = fresh.ed;
        const std::string path = Path("shared.ov1");
        AddObject(e, "A");
        e.doc.szFileName = path;
        ASSERT_EQ(SaveDiagram(e), 1);
        if (opened) ASSERT_EQ(OpenDiagram(e, PasswordDialogGate(e)), 1);
        if (c.change) c.change(path);
        const std::string before = fs::exists(path) ? ReadBytes(path) : std::string();
        AddObject(e, "B");
        e.doc.history.ForgetSaved();
        fresh.boxes->Answer(answer);
        const int saved = SaveDiagram(e);
        if (!c.asks) {
          EXPECT_TRUE(fresh.boxes->shown.empty());
          EXPECT_EQ(saved, 1);
          EXPECT_EQ(ReadBytes(path), DiagramFileBytes(e));
          continue;
        }
        ASSERT_EQ(fresh.boxes->Captions(), std::vector<std::string>{"Prompt - 1007"});
        EXPECT_EQ(fresh.boxes->Texts(),
                  std::vector<std::string>{path + " was changed on disk since it was opened or saved here. "
                                                  "Overwrite that change ?"});
        if (answer == IDNO) {
          EXPECT_EQ(saved, 0);
          EXPECT_EQ(ReadBytes(path), before);
          EXPECT_TRUE(e.doc.Unsaved());
        } else {
          EXPECT_EQ(saved, 1);
          EXPECT_EQ(ReadBytes(path), DiagramFileBytes(e));
          // Saved: the next save over its own file asks nothing.
          fresh.boxes->shown.clear();
          EXPECT_EQ(SaveDiagram(e), 1);
          EXPECT_TRUE(fresh.boxes->shown.empty());
        }
      }
    }
  }
}

// A file another running editor has open: opening it says so (1008, a
// warning naming it); Cancel opens nothing, OK opens it.
TEST_F(FileTest, OpeningAFileOpenElsewhereSaysSo) {
  AddObject(ed, "A");
  ASSERT_EQ(SaveAs("shared.ov1"), 1);
  test::TestEditor second;
  std::vector<std::string> asked;
  second.ed.openElsewhere = [&](const std::string& path) {
    asked.push_back(path);
    return true;
  };
  second.boxes->Answer(IDCANCEL);
  second.ed.doc.szFileName = Path("shared.ov1");
  EXPECT_EQ(OpenDiagram(second.ed, PasswordDialogGate(second.ed)), 0);
  EXPECT_EQ(asked, std::vector<std::string>{Path("shared.ov1")});
  EXPECT_EQ(second.boxes->Captions(), std::vector<std::string>{"Warning - 1008"});
  EXPECT_EQ(second.boxes->Texts(),
            std::vector<std::string>{Path("shared.ov1") + " is open in another Orvanta window. Open it here too ?"});
  EXPECT_EQ(second.ed.doc.store.Count(ChainKind::Objects), 0);
  second.boxes->Answer(IDOK);
  EXPECT_EQ(OpenDiagram(second.ed, PasswordDialogGate(second.ed)), 1);
  EXPECT_EQ(second.ed.doc.store.Count(ChainKind::Objects), 1);
}

TEST_F(FileTest, TitleIsAppTitleAndFullPathAsSpelled) {
  struct TitleHost : WindowHost {
    explicit TitleHost(Editor& e) : ed(e) {}
    void TitleChanged() override { titles += ed.doc.title + "|"; }
    Editor& ed;
    std::string titles;
  } host(ed);
  ed.SetHost(&host);
  ed.files.currentDir = "/home/user/Charts";
  struct Case {
    std::string name, title;
  } cases[] = {
      {"Untitled", "Orvanta - /home/user/Charts/Untitled"},
      {"flow.ov1", "Orvanta - /home/user/Charts/flow.ov1"},
      {"/tmp/Other.ov1", "Orvanta - /tmp/Other.ov1"},
      {"/tmp/\xC3\xBCn\xC3\xAF.ov1", "Orvanta - /tmp/\xC3\xBCn\xC3\xAF.ov1"},  // "\u00FCn\u00EF" in UTF-8
  };
  for (const Case& c : cases) {
    ed.doc.szFileName = c.name;
    SetTitle(ed);
    EXPECT_EQ(ed.doc.title, c.title);
  }
  EXPECT_EQ(host.titles,
            "Orvanta - /home/user/Charts/Untitled|Orvanta - /home/user/Charts/flow.ov1|Orvanta - /tmp/Other.ov1|"
            "Orvanta - /tmp/\xC3\xBCn\xC3\xAF.ov1|");
  ed.doc.szFileName = "/" + std::string(200, 'd') + "/x.ov1";
  SetTitle(ed);
  EXPECT_EQ(ed.doc.title.size(), 127u);
  EXPECT_EQ(ed.doc.title.substr(0, 11), "Orvanta - /");
  // A character whose bytes would not all fit is left out whole.
  ed.doc.szFileName = "/" + std::string(114, 'd') + "\xE2\x86\x92x.ov1";  // U+2192 at bytes 125 to 127
  SetTitle(ed);
  EXPECT_EQ(ed.doc.title, "Orvanta - /" + std::string(114, 'd'));
}

TEST_F(FileTest, OpenRemakesThePageAndResetsToolFlagsAndTitle) {
  BuildSample(ed);
  ed.doc.PageDef.layout = 1;
  ed.doc.PageDef.width = 13;
  ed.doc.PageDef.height = 8;
  ASSERT_EQ(SaveAs("f.ov1"), 1);
  ed.doc.PageDef.layout = 0;
  ed.doc.PageDef.width = 8;
  ed.doc.PageDef.height = 10;
  ASSERT_TRUE(CreatePageBitmap(ed));
  ASSERT_EQ(ed.view.ptPageSizeX, 8 * 96);

  test::HostSpy host;
  ed.SetHost(&host);
  ed.sel.nCurrentTool = 101;
  ed.sel.hSelObject = ed.doc.store.hObjectHead;
  ed.sel.hMarkerObject = ed.doc.store.hObjectHead;
  ed.doc.history.ForgetSaved();
  ed.doc.bNamed = 0;
  ASSERT_EQ(OpenFile("f.ov1"), 1);
  // The window follows: the new page, then the title; the status bar shows
  // the options summary anew.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"page", "title"}));
  EXPECT_EQ(ed.sel.status.kind, StatusKind::Options);
  EXPECT_NE(ed.sel.status.serial, 0u);
  EXPECT_EQ(StatusTextOf(ed, ed.sel), OptionsSummary(ed.doc.DefaultDef));
  EXPECT_EQ(ed.view.ptPageSizeX, 13 * 96);
  EXPECT_EQ(ed.view.ptPageSizeY, 8 * 96);
  EXPECT_EQ(ed.sel.nCurrentTool, 0);
  EXPECT_EQ(ed.sel.hSelObject, 0);
  EXPECT_EQ(ed.sel.hMarkerObject, 0);
  EXPECT_FALSE(ed.doc.Unsaved());
  EXPECT_EQ(ed.doc.bNamed, 1);
  EXPECT_EQ(ed.doc.title, "Orvanta - " + Path("f.ov1"));
}

TEST_F(FileTest, PageWithoutAreaIsNotADiagram) {
  BuildSample(ed);
  PageDefinition page = ed.doc.PageDef;
  page.width = 0;
  WriteBytes(Path("flat.ov1"), Tag("Page Definition") + Bytes(page));
  const std::string before = Bytes(ed.doc.PageDef);
  EXPECT_EQ(OpenFile("flat.ov1"), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Invalid file format"});
  EXPECT_EQ(Bytes(ed.doc.PageDef), before);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Objects), 3);
}

TEST_F(FileTest, FollowingALink) {
  fs::create_directory(Path("sub"));
  test::TestEditor maker;
  Handle target = AddObject(maker.ed, "target");
  SetFieldText(maker.ed.doc.store.Object(target)->pictureFile, "text.bmp");
  AddShape(maker.ed, kShapeRectangle);
  maker.ed.doc.szFileName = Path("sub/Target.ov1");
  ASSERT_EQ(SaveDiagram(maker.ed), 1);

  ed.doc.szFileName = Path("sub/here.ov1");
  ASSERT_EQ(SaveDiagram(ed), 1);
  ASSERT_TRUE(CreatePageBitmap(ed));
  auto frameShown = [&] {
    const QImage& img = ed.page->image();
    for (int x = 0; x <= 2; ++x)
      if (img.pixel(x, 20) != qRgb(255, 255, 255)) return true;
    return false;
  };
  ASSERT_FALSE(frameShown());

  // A name that is a path is refused; a missing file keeps the name.
  for (const char* bad : {"../x.ov1", "/etc/passwd", "missing.ov1"}) {
    t.boxes->shown.clear();
    EXPECT_EQ(FollowLinkFile(ed, bad), 0) << bad;
    EXPECT_EQ(Texts(), std::vector<std::string>{"File not found"});
    EXPECT_EQ(ed.doc.szFileName, Path("sub/here.ov1"));
  }
  // Unsaved changes: Yes saves first. The link is found beside the
  // current diagram whatever its letter case.
  ed.doc.history.ForgetSaved();
  t.boxes->shown.clear();
  t.boxes->Answer(IDYES);
  EXPECT_EQ(FollowLinkFile(ed, "TARGET.OV1"), 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"File has not been saved. Save file before proceed ?"});
  EXPECT_EQ(NameOf(ed, ed.doc.store.hObjectHead), "target");
  EXPECT_EQ(ed.doc.szFileName, Path("sub/Target.ov1"));
  EXPECT_TRUE(frameShown());  // the whole page was redrawn
}

TEST_F(FileTest, FollowingALinkKeepsTheDiagramWhenItsSaveFails) {
  AddObject(ed, "precious");
  ed.doc.szFileName = Path("gone/precious.ov1");  // its directory has vanished
  ed.doc.bNamed = 1;
  ed.doc.history.ForgetSaved();
  t.boxes->Answer(IDYES);
  EXPECT_EQ(FollowLinkFile(ed, "other.ov1"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"File has not been saved. Save file before proceed ?",
                                              "Unable to write to file"}));
  EXPECT_EQ(NameOf(ed, ed.doc.store.hObjectHead), "precious");
  EXPECT_TRUE(ed.doc.Unsaved());
}

// A file with more records than the store holds (65,535) opens with what
// fits, says so once, and a save over that file asks first: it would lose
// the rest without a word otherwise.
TEST_F(FileTest, RecordsPastTheStoresRoomAreReportedAndGuardTheFile) {
  ShapeRecord shape = ed.doc.DefaultDef.shape;
  shape.rect = Rect16{0, 0, 144, -144};
  std::string bytes = Tag("Page Definition") + Bytes(ed.doc.PageDef) + Tag("Default Definition") + Bytes(ed.doc.DefaultDef);
  const std::string block = Tag("Rect Definiition") + Bytes(shape);
  for (int i = 0; i < 65540; ++i) bytes += block;
  WriteBytes(Path("big.ov1"), bytes);

  ASSERT_EQ(OpenFile("big.ov1"), 1);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Shapes), 65535);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5298");
  EXPECT_EQ(t.boxes->shown[0].text,
            "Diagram too large: records past 65535 were not read. Saving it would lose them.");

  // Saving over it asks; No keeps the file whole.
  t.boxes->shown.clear();
  t.boxes->Answer(IDNO);
  EXPECT_EQ(SaveDiagram(ed), 0);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Prompt - 1005");
  EXPECT_EQ(ReadBytes(Path("big.ov1")), bytes);
  // Another name is written without asking, and the file stays guarded.
  t.boxes->shown.clear();
  EXPECT_EQ(SaveAs("part.ov1"), 1);
  EXPECT_TRUE(t.boxes->shown.empty());
  ed.doc.szFileName = Path("big.ov1");
  t.boxes->Answer(IDYES);
  EXPECT_EQ(SaveDiagram(ed), 1);
  EXPECT_EQ(t.boxes->shown.size(), 1u);
  // Once written on purpose, it is an ordinary file again.
  t.boxes->shown.clear();
  EXPECT_EQ(SaveDiagram(ed), 1);
  EXPECT_TRUE(t.boxes->shown.empty());
  // A whole file opened afterwards is not guarded.
  ASSERT_EQ(OpenFile("part.ov1"), 1);
  EXPECT_TRUE(ed.doc.incompleteFile.empty());
}

}  // namespace
}  // namespace orv
