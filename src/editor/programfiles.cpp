/*
 * Hands bare file names, together with the editor's szProgramDir, to the platform's directory
 * routines, and writes in two stages: first the target path, then the atomic replacement.
 */
#include "editor/programfiles.h"

#include "editor/editor.h"
#include "platform/progdir.h"
#include "platform/safefile.h"

namespace orv {

std::optional<std::string> ProgramFilePath(const Editor& ed, std::string_view name) {
  return FindFileInDirectory(ed.doc.szProgramDir, name);
}

std::optional<std::string> ProgramFileTarget(const Editor& ed, std::string_view name) {
  return FileTargetInDirectory(ed.doc.szProgramDir, name);
}

std::optional<std::string> ReadProgramFile(const Editor& ed, std::string_view name, std::uint64_t maxBytes) {
  return ReadFileInDirectory(ed.doc.szProgramDir, name, maxBytes);
}

bool WriteProgramFile(const Editor& ed, std::string_view name, std::string_view bytes) {
  std::optional<std::string> path = ProgramFileTarget(ed, name);
  // A refused name yields no path, and the && then skips the write and returns false.
  return path && WriteFileAtomically(*path, bytes);
}

}  // namespace orv
