// The command line of the sub-commands: FILE and further positional
// arguments, --program-dir DIR and --password-stdin, parsed with Qt.
#pragma once

#include <QCommandLineParser>
#include <string>
#include <vector>

#include "app/headless.h"

namespace orv {

struct ToolArgs {
  ToolInput input;
  std::vector<std::string> rest;  // positional arguments after FILE
};

// Adds the shared options to `parser` (and any of the caller's own before
// the call), parses argv and checks that exactly `positionals` positional
// arguments came. False (after the usage line on standard error) on a
// usage error.
bool ParseToolArgs(QCommandLineParser& parser, int argc, char** argv, int positionals,
                   const char* usage, ToolArgs& out);

}  // namespace orv
