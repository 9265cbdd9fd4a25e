/*
 * Moves whole files in and out of strings, prepares program directories, caps file sizes and runs
 * the program as a child process. The size cap applies to the whole test process, so its object
 * should live only around the writes under test.
 */
#include "support/files.h"

#include <sys/resource.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/diagramio.h"
#include "support/testing.h"

namespace orv::test {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, just like an empty file.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramDirCopy() {
  namespace fs = std::filesystem;
  const std::string dir = TempDir() + "/";
  for (const auto& e : fs::directory_iterator(ORVAN_PROGRAM_DIR))
    if (e.is_regular_file()) fs::copy_file(e.path(), dir + e.path().filename().string());
  return dir;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  struct rlimit limit {};
  getrlimit(RLIMIT_FSIZE, &limit);
  savedCur_ = limit.rlim_cur;
  savedMax_ = limit.rlim_max;
  // By default SIGXFSZ ends the process; ignored, it lets the oversized write return an error
  // instead.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops. The hard limit stays, since an unprivileged process could not raise
  // it again in the destructor.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  struct rlimit limit {};
  limit.rlim_cur = savedCur_;
  limit.rlim_max = savedMax_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, savedHandler_);
}

std::string Tag(const char* text) {
  std::string t(text);
  // Text longer than kTagSize is cut, and then no NUL follows it.
  t.resize(kTagSize, '\0');
  return t;
}

Outcome RunOrvan(const QStringList& args, int timeoutMs, const QByteArray* input) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(var);
  // As in a desktop session: Qt warns on standard error without one.
  if (!env.contains("XDG_RUNTIME_DIR")) env.insert("XDG_RUNTIME_DIR", QString::fromStdString(TempDir()));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(ORVAN_BINARY), args);
  if (input) p.write(*input);
  // Without the end of input, a program reading standard input to its end would wait until the
  // timeout.
  p.closeWriteChannel();
  Outcome r;
  // On a timeout the outcome keeps status -1 and empty output; the QProcess destructor then kills
  // the program.
  if (!p.waitForFinished(timeoutMs)) return r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

}  // namespace orv::test
