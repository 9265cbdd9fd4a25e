// orvan dump FILE.ov1: the diagram of a file as JSON on standard output.
#pragma once

#include <string>

namespace orv {

struct Editor;

// The sub-command; argv[0] is "dump". Returns the exit status.
int RunDumpCommand(int argc, char** argv);

// The JSON text of the diagram held by the editor.
std::string DiagramJson(const Editor& ed);

}  // namespace orv
