// Any bytes as the JSON of `orvan build`: building must end in a diagram
// file or an error with its place; a file built from JSON must read back,
// and its dump must build the same bytes again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/diagrambuild.h"
#include "app/dumpjson.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "platform/msgbox.h"

namespace {

// Answers every box at once and keeps nothing.
class SilentBoxes : public orv::BoxPresenter {
 public:
  int Present(const orv::BoxRequest&) override { return orv::IDOK; }
};

bool Build(const std::string& json, orv::BuiltDiagram* built, orv::BuildError* error) {
  orv::BuildOptions options;
  options.markPassword = true;
  return orv::BuildDiagramFile(json, options, built, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orv::BuiltDiagram built;
  orv::BuildError error;
  if (!Build(std::string(reinterpret_cast<const char*>(data), size), &built, &error)) {
    if (error.line == 0 || error.column == 0 || error.message.empty()) std::abort();
    return 0;
  }
  // The file as `orvan dump` reads it.
  orv::Editor ed;
  ed.res.SetBoxes(std::make_shared<SilentBoxes>());
  ed.ApplyStartValues();
  std::FILE* f = fmemopen(built.bytes.data(), built.bytes.size(), "rb");
  if (!f) return 0;
  const orv::OpenReport report = orv::OpenDocumentStream(ed, f, [](const orv::PageDefinition&) { return true; });
  std::fclose(f);
  if (!report.opened || report.incomplete) std::abort();
  orv::BuiltDiagram again;
  if (!Build(orv::DiagramJson(ed, nullptr, orv::DumpForm::Exact), &again, &error)) std::abort();
  if (again.bytes != built.bytes) std::abort();
  return 0;
}
