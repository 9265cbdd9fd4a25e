// Any bytes as a diagram file and as a template file: reading must end in
// a diagram or a message, and what was read must dump and save.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/dumpjson.h"
#include "editor/diagramio.h"
#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/templateio.h"
#include "platform/msgbox.h"

namespace {

// Answers every box at once and keeps nothing.
class SilentBoxes : public orv::BoxPresenter {
 public:
  int Present(const orv::BoxRequest&) override { return orv::IDOK; }
};

orv::Editor& FuzzEditor() {
  static orv::Editor* ed = [] {
    auto* e = new orv::Editor;
    e->res.SetBoxes(std::make_shared<SilentBoxes>());
    e->ApplyStartValues();
    return e;
  }();
  return *ed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orv::Editor& ed = FuzzEditor();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (std::FILE* f = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb")) {
    orv::LoadDiagramStream(ed, f, [](const orv::PageDefinition&) { return true; });
    std::fclose(f);
  }
  (void)orv::DiagramJson(ed);
  (void)orv::DiagramFileBytes(ed);
  if (std::FILE* f = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb")) {
    orv::ReadTemplateStream(ed, f);
    std::fclose(f);
  }
  (void)orv::TemplateFileBytes(ed);
  return 0;
}
