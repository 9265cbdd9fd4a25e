// The command line of the sub-commands, and how every sub-command ends.
//
// A sub-command writes its result to standard output and every message to
// standard error, each naming the file or folder it is about. It ends with
// kToolDone (0) when its work was done, kToolFileError (1) when a file
// could not be read or written, and kToolUsageError (2) on a usage error:
// an unknown option or output type, a missing or extra argument (the usage
// line follows on standard error). `--help` after a sub-command's name
// prints its usage on standard output and ends with 0; RunProgram does
// that for every sub-command of its table, before the sub-command runs.
#pragma once

#include <QCommandLineParser>
#include <string>
#include <vector>

#include "app/headless.h"

namespace orv {

enum ToolStatus : int { kToolDone = 0, kToolFileError = 1, kToolUsageError = 2 };

struct ToolArgs {
  ToolInput input;
  std::vector<std::string> rest;  // positional arguments after FILE
};

// Adds the shared options (--program-dir DIR, --password-stdin) to `parser`
// (and any of the caller's own before the call), parses argv and checks
// that exactly `positionals` positional arguments came. False (after the
// error and the usage line on standard error) on a usage error: the
// sub-command then ends with kToolUsageError.
bool ParseToolArgs(QCommandLineParser& parser, int argc, char** argv, int positionals,
                   const char* usage, ToolArgs& out);

// Writes `what` and then the usage line to standard error; returns
// kToolUsageError.
int ToolUsageError(const std::string& what, const char* usage);

}  // namespace orv
