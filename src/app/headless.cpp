#include "app/headless.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/installdirs.h"
#include "app/diagrambuild.h"
#include "diagram/definitions.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/programfiles.h"
#include "platform/ansi.h"
#include "platform/ascii.h"
#include "platform/msgbox.h"
#include "platform/progdir.h"

namespace orv {

void StartHeadlessApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "orvan";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // No event loop runs here: Qt's own dispatcher is enough.
  if (!std::getenv("QT_NO_GLIB")) setenv("QT_NO_GLIB", "1", 1);
  // Kept until the process ends (see RunProgram).
  static std::unique_ptr<QGuiApplication> app;
  app = std::make_unique<QGuiApplication>(argc, argv);
  // The tools read and write only what Qt has built in (BMP, PNG, SVG,
  // PDF): no image format plugins are looked for and loaded.
  QCoreApplication::setLibraryPaths(QStringList());
}

QStringList ArgumentList(int argc, char** argv) {
  QStringList list;
  // As path text, so that QStringToPath gives back each argument's bytes.
  for (int i = 0; i < argc; ++i) list << PathToQString(argv[i]);
  return list;
}

// The longest line --password-stdin reads, without its line break.
constexpr std::size_t kMaxPasswordLine = 256;

bool ReadPasswordLine(std::string* line) {
  // One line of at most kMaxPasswordLine bytes: more is refused unread, so
  // that endless input (a device, a runaway pipe) cannot hold the tool or
  // its memory.
  line->clear();
  bool ended = false;
  while (line->size() <= kMaxPasswordLine) {
    const int c = std::getc(stdin);
    if (c == EOF || c == '\n') {
      ended = true;
      break;
    }
    line->push_back(static_cast<char>(c));
  }
  if (!ended) {
    line->clear();
    return false;
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

bool OpenHeadless(Editor& ed, const ToolInput& input, const char* tool) {
  // Every message names what it is about: a picture, or else the diagram.
  ed.res.SetBoxes(std::make_shared<ConsoleBoxPresenter>(std::string("orvan ") + tool, input.file));
  ed.ApplyStartValues();
  std::string dir = input.programDir;
  bool installed = false;
  if (dir.empty() && QCoreApplication::instance()) {
    const ProgramPlaces places = ProgramPlacesOf(ExecutableDir());
    dir = places.programDir;
    installed = places.installed;
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';
  ed.res.szProgramDir = dir;
  // The pictures the user keeps beside a read-only installation are drawn
  // as the editor draws them.
  ed.res.szUserDir = UserDataDirFor(dir, installed);

  // The password is the diagram's gate here as in the editor. It is read
  // from standard input, never from an argument (which other users of the
  // machine can see), and typed as the PASSWORD dialog takes it: at most
  // nine characters, letters in upper case.
  const char* refusal = nullptr;
  PasswordGate gate = [&](const PageDefinition& page) {
    if (!input.passwordFromStdin) {
      refusal = "password required";
      return false;
    }
    std::string line;
    if (!ReadPasswordLine(&line)) {
      refusal = "password line longer than 256 bytes";
      return false;
    }
    if (AsciiUppered(line.substr(0, kPasswordMaxChars)) != DecodePassword(page)) {
      refusal = "wrong password";
      return false;
    }
    return true;
  };
  const std::string path = FullPathOf(ed, input.file);
  const OpenReport report =
      IsJsonFileName(path) ? OpenJsonDocument(ed, path, input.file, tool) : OpenDocument(ed, path, gate);
  LayOutOpenedDocument(ed, report);
  if (report.opened) {
    // Named as the editor names a diagram it opened (the title of vector
    // exports).
    ed.doc.szFileName = std::filesystem::path(path).lexically_normal().string();
    ed.doc.bNamed = 1;
    return true;
  }
  if (refusal) std::fprintf(stderr, "orvan %s: %s: %s\n", tool, input.file.c_str(), refusal);
  return false;
}

}  // namespace orv
