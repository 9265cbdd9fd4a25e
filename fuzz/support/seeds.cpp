// fuzz_seeds DIR: the seed inputs of every fuzz target, one folder per
// target under DIR: the files of the default program directory, diagrams
// generated from its library (and the sample diagram), and templates cut
// from them.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dumpjson.h"
#include "diagramgen.h"
#include "editor/diagramio.h"
#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/templateio.h"
#include "objects/fonttable.h"
#include "objects/toolbox.h"
#include "platform/ascii.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Copies the program directory's files whose extension is `ext` (any case)
// into `to`.
int CopyProgramFiles(const fs::path& from, const std::string& ext, const fs::path& to) {
  fs::create_directories(to);
  int n = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    std::string e = entry.path().extension().string();
    e = orv::AsciiLowered(e);
    if (!entry.is_regular_file() || e != ext) continue;
    fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
    ++n;
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: fuzz_seeds DIR\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const fs::path out = argv[1];
  const fs::path programDir = ORVAN_PROGRAM_DIR;

  CopyProgramFiles(programDir, ".bmp", out / "bitmap_fuzz");
  fs::create_directories(out / "library_fuzz");
  for (const char* name : {"object.dat", "objdef.dat"})
    if (fs::exists(programDir / name))
      fs::copy_file(programDir / name, out / "library_fuzz" / name);
  for (auto [name, target] :
       {std::pair{"connect.dat", "connector_fuzz"}, std::pair{"select.dat", "toolbox_fuzz"},
        std::pair{"ency.dat", "refer_fuzz"}}) {
    fs::create_directories(out / target);
    if (fs::exists(programDir / name)) fs::copy_file(programDir / name, out / target / name);
  }

  // select.dat as the Configure ToolBox dialog writes it: blanks of names
  // and empty names become "&".
  {
    orv::ToolboxTable table;
    const char* slots[][2] = {{"Connection", "connect.bmp"}, {"Two words here", "process.bmp"}, {"", "delay.bmp"}};
    for (std::size_t i = 0; i < std::size(slots); ++i) {
      orv::SetFieldText(table.slots[i].entryName, slots[i][0]);
      orv::SetFieldText(table.slots[i].entryBitmap, slots[i][1]);
      table.slots[i].entryWidth = 72;
      table.slots[i].entryHeight = 40;
    }
    Write(out / "toolbox_fuzz" / "written.dat", orv::ToolboxFileText(table));
  }

  // Diagrams: the sample and generated ones of a few sizes; templates of a
  // few of their objects with the connections among them.
  std::vector<std::string> diagrams;
  if (fs::exists(programDir / "sample.ov1")) {
    std::ifstream in(programDir / "sample.ov1", std::ios::binary);
    diagrams.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  orv::Editor ed;
  orv::BuildFontTable(ed.res.fonts);
  ed.ApplyStartValues();
  ed.res.szProgramDir = programDir.string() + "/";
  int templates = 0;
  for (int n : {2, 6, 20, 60}) {
    std::string error;
    if (!orv::bench::GenerateDiagram(ed, n, static_cast<unsigned>(n), &error)) {
      std::fprintf(stderr, "fuzz_seeds: %s (diagram seeds left out)\n", error.c_str());
      break;
    }
    diagrams.push_back(orv::DiagramFileBytes(ed));
    orv::EmptyEditBlock(ed.editBlock);
    // The first objects, the connections among them and a few shapes.
    std::vector<orv::Handle> chosen;
    for (orv::Handle h : ed.doc.store.Handles(orv::ChainKind::Objects))
      if (chosen.size() < 8) chosen.push_back(h);
    auto isChosen = [&chosen](orv::Handle h) {
      return std::find(chosen.begin(), chosen.end(), h) != chosen.end();
    };
    for (orv::Handle h : chosen) orv::AddObjectToBlock(ed.editBlock, ed.res, *ed.doc.store.Object(h));
    for (orv::Handle h : ed.doc.store.Handles(orv::ChainKind::Connections)) {
      const orv::ConnectionRecord& c = *ed.doc.store.Connection(h);
      if (isChosen(c.fromObject) && isChosen(c.toObject)) orv::AddConnectionToBlock(ed.editBlock, ed.res, c);
    }
    int shapes = 0;
    for (orv::Handle h : ed.doc.store.Handles(orv::ChainKind::Shapes))
      if (shapes++ < 4) orv::AddShapeToBlock(ed.editBlock, ed.res, *ed.doc.store.Shape(h));
    Write(out / "template" / ("generated" + std::to_string(++templates) + ".stp"),
          orv::TemplateFileBytes(ed));
  }
  for (const char* target : {"diagramfile_fuzz", "diagramdraw_fuzz"}) {
    for (std::size_t i = 0; i < diagrams.size(); ++i)
      Write(out / target / ("diagram" + std::to_string(i) + ".ov1"), diagrams[i]);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out / "template", ec))
      fs::copy_file(entry.path(), out / target / entry.path().filename());
  }
  fs::remove_all(out / "template");

  // The JSON of orvan build: the dumps of the same diagrams, and a file
  // written by hand with only what matters.
  for (std::size_t i = 0; i < diagrams.size(); ++i) {
    orv::Editor reader;
    reader.ApplyStartValues();
    if (std::FILE* f = fmemopen(diagrams[i].data(), diagrams[i].size(), "rb")) {
      orv::LoadDiagramStream(reader, f, [](const orv::PageDefinition&) { return true; });
      std::fclose(f);
    }
    Write(out / "diagramjson_fuzz" / ("diagram" + std::to_string(i) + ".json"),
          orv::DiagramJson(reader, nullptr, orv::DumpForm::Exact));
  }
  Write(out / "diagramjson_fuzz" / "written.json",
        R"({"objects": [{"name": "A", "text": "Start", "pictureFile": "terminat.bmp",)"
        R"( "pictureRect": [1440, -1440, 2640, -1980]}, {"number": 7, "pictureFile": "text.bmp",)"
        R"( "pictureRect": [1440, -2880, 2640, -3540], "style": {"hAlign": 310, "faceNameTail": "00ff"}}],)"
        R"( "connections": [{"from": 1, "to": 2}, {"from": 0, "fromNumber": 9, "to": 2, "caption": "é"}],)"
        R"( "shapes": [{"rect": [0, 0, 100, -100], "shapeKind": 1850}], "page": {"password": true, "reserved": "0102"}})");
  return 0;
}
