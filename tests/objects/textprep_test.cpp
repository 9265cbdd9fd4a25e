// The texts of a diagram made ready, on the worker threads, before its
// first whole drawing.
#include <gtest/gtest.h>

#include <QFile>
#include <set>
#include <string>

#include "diagramgen.h"
#include "editor/diagramio.h"
#include "editor/pagebitmap.h"
#include "objects/textprep.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

// Every style of the diagram a few twips taller: fonts no drawing has
// realised yet.
void Restyle(Editor& ed, int twips) {
  for (Handle h : ed.doc.store.Handles(ChainKind::Objects))
    if (ObjectRecord* o = ed.doc.store.Object(h)) o->style.font.lfHeight = static_cast<i16>(o->style.font.lfHeight + twips);
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections))
    if (ConnectionRecord* c = ed.doc.store.Connection(h)) c->style.font.lfHeight = static_cast<i16>(c->style.font.lfHeight + twips);
}

// What the preparing makes is what the drawing asks for: after it, a whole
// drawing realises no font, measures no text and renders no mask itself,
// at 100 % and in the half view (draft fonts), on diagrams of old faces
// and of many styles.
TEST(TextPreparing, AfterItTheDrawingRealisesMeasuresAndRendersNothing) {
  int step = 0;
  for (bench::Family family : {bench::Family::Legacy, bench::Family::Random, bench::Family::Grid}) {
    for (i16 view : {0, 1}) {
      test::TestEditor t;
      std::string error;
      ASSERT_TRUE(bench::GenerateDiagram(t.ed, 300, 7, &error, family)) << error;
      Restyle(t.ed, 3 + step++);
      t.ed.view.nViewMode = view;
      SetMapping(t.ed, t.ed.page->dc());
      PrepareDiagramTexts(PageDrawing(t.ed));
      const TextWork before = TextWorkOnThisThread();
      RedrawDiagram(t.ed, t.ed.page->dc(), 1);
      EXPECT_EQ(TextWorkOnThisThread(), before) << bench::FamilyName(family) << " view " << view;
    }
  }
}

// A diagram whose texts have thousands of styles of their own draws the
// same pixels in a program that prepares its texts on worker threads and
// in one that has the one thread only.
TEST(TextPreparing, ThousandsOfStylesDrawTheSameWithAndWithoutWorkerThreads) {
  test::TestEditor t;
  std::string error;
  ASSERT_TRUE(bench::GenerateDiagram(t.ed, 5000, 3, &error, bench::Family::Grid)) << error;
  EXPECT_GE(bench::GiveTextsStylesOfTheirOwn(t.ed), 3000);
  const std::string dir = test::TempDir();
  t.ed.doc.szFileName = dir + "/styles.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  auto exported = [&](const char* threads, const std::string& png) {
    if (threads)
      qputenv("ORVAN_THREADS", threads);
    else
      qunsetenv("ORVAN_THREADS");
    const test::Outcome r = test::RunOrvan({"export", QString::fromStdString(t.ed.doc.szFileName), QString::fromStdString(png)});
    qunsetenv("ORVAN_THREADS");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    return test::ReadBytes(png);
  };
  const std::string one = exported("1", dir + "/one.png");
  const std::string every = exported(nullptr, dir + "/every.png");
  ASSERT_FALSE(one.empty());
  EXPECT_TRUE(one == every) << "the drawings differ";
}

}  // namespace
}  // namespace orv
