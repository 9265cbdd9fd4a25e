// orvan_gendiagram N OUT.ov1 [--family grid|random|real|legacy] [--seed S]
// [--program-dir DIR] [--allow-overlap] [--fonts-of-their-own]: writes a generated diagram of N objects (pictures
// from the program directory's library) as a diagram file; N = 0 gives an
// empty diagram. --allow-overlap lets objects be dropped on others;
// --fonts-of-their-own gives every text a font no other text has.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagramgen.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "objects/fonttable.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  int n = -1;
  unsigned seed = 1;
  orv::bench::Family family = orv::bench::Family::Grid;
  bool usage = false, allowOverlap = false, ownFonts = false;
  std::string out, programDir = ORVAN_PROGRAM_DIR;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--family") == 0 && i + 1 < argc) {
      usage = usage || !orv::bench::FamilyFromName(argv[++i], &family);
    } else if (std::strcmp(argv[i], "--allow-overlap") == 0) {
      allowOverlap = true;
    } else if (std::strcmp(argv[i], "--fonts-of-their-own") == 0) {
      ownFonts = true;
    } else if (std::strcmp(argv[i], "--program-dir") == 0 && i + 1 < argc) {
      programDir = argv[++i];
    } else if (n < 0) {
      char* end = nullptr;
      const long count = std::strtol(argv[i], &end, 10);
      usage = usage || end == argv[i] || *end != '\0';
      n = static_cast<int>(std::clamp(count, -1L, 20001L));
    } else if (out.empty()) {
      out = argv[i];
    } else {
      n = -1;
      break;
    }
  }
  if (usage || n < 0 || n > 20000 || out.empty()) {
    std::fprintf(stderr,
                 "Usage: orvan_gendiagram N OUT.ov1 [--family grid|random|real|legacy] [--seed S] "
                 "[--program-dir DIR] [--allow-overlap] [--fonts-of-their-own]\n");
    return 2;
  }
  orv::Editor ed;
  orv::BuildFontTable(ed.res.fonts);
  ed.ApplyStartValues();
  if (programDir.back() != '/') programDir += '/';
  ed.res.szProgramDir = programDir;
  std::string error;
  if (!orv::bench::GenerateDiagram(ed, n, seed, &error, family)) {
    std::fprintf(stderr, "orvan_gendiagram: %s\n", error.c_str());
    return 1;
  }
  if (ownFonts) orv::bench::GiveTextsFontsOfTheirOwn(ed);
  if (allowOverlap) ed.doc.DefaultDef.bAllowOverlap = 1;
  ed.doc.szFileName = out;
  return orv::SaveDiagram(ed) == 1 ? 0 : 1;
}
