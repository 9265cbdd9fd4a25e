/*
 * Turns a sub-command's arguments into a ToolArgs, or reports on standard error why they cannot be
 * used. The shared options join whatever the caller's parser already holds, and a failed check
 * goes through ToolUsageError before `out` has been touched.
 */
#include "app/toolargs.h"

#include <cstdio>

#include "platform/ansi.h"

namespace orv {

int ToolUsageError(const std::string& what, const char* usage) {
  if (!what.empty()) std::fprintf(stderr, "%s\n", what.c_str());
  std::fprintf(stderr, "Usage: %s\n", usage);
  return kToolUsageError;
}

bool ParseToolArgs(QCommandLineParser& parser, int argc, char** argv, int positionals,
                   const char* usage, ToolArgs& out) {
  QCommandLineOption programDir("program-dir", "Pictures and libraries from DIR.", "DIR");
  QCommandLineOption passwordStdin("password-stdin",
                                   "Read the diagram's password from the first line of standard input.");
  parser.addOption(programDir);
  parser.addOption(passwordStdin);
  // Lets -program-dir mean --program-dir instead of a cluster of one-letter options; it has to be
  // set before parse().
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // parse() only reports a failure, so the usage line can follow; process() would print its own
  // message and end the program.
  const bool parsed = parser.parse(ArgumentList(argc, argv));
  const QStringList args = parser.positionalArguments();
  if (!parsed || args.size() != positionals || args.front().isEmpty()) {
    std::string what;
    if (!parsed)
      what = parser.errorText().toStdString();
    else if (args.size() < positionals || (!args.isEmpty() && args.front().isEmpty()))
      what = "Missing argument.";
    else
      what = "Too many arguments.";
    ToolUsageError(what, usage);
    return false;
  }
  out.input.file = QStringToPath(args.front());
  for (qsizetype i = 1; i < args.size(); ++i) out.rest.push_back(QStringToPath(args[i]));
  out.input.programDir = QStringToPath(parser.value(programDir));
  out.input.passwordFromStdin = parser.isSet(passwordStdin);
  return true;
}

}  // namespace orv
