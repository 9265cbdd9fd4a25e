#include "support/files.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <fstream>
#include <iterator>

#include "editor/diagramio.h"
#include "support/testing.h"

namespace orv::test {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Tag(const char* text) {
  std::string t(text);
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
  p.closeWriteChannel();
  Outcome r;
  if (!p.waitForFinished(timeoutMs)) return r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

}  // namespace orv::test
