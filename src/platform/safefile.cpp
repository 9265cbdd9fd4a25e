#include "platform/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/ansi.h"

namespace orv {

bool WriteFileAtomically(const std::string& path, const std::function<bool(QIODevice&)>& writer,
                         std::string* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why.toStdString();
    return false;
  };
  if (path.empty()) return fail(QStringLiteral("No file name"));
  const QString name = PathToQString(path);
  if (QFileInfo(name).isDir()) return fail(QStringLiteral("Is a directory"));

  // QSaveFile writes to a temporary file beside the target, syncs it and
  // renames it over the target on commit; it never falls back to writing
  // the target in place (that would risk a short file).
  QSaveFile file(name);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  bool ok = writer(file);
  // Buffered bytes reach the file only here; a failure at this point (a
  // full disk) is not seen by commit(), which would otherwise put a short
  // file in place of the old one.
  ok = ok && file.flush() && file.error() == QFileDevice::NoError;
  if (!ok) {
    file.cancelWriting();
    return fail(QStringLiteral("Write failed"));
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  return WriteFileAtomically(
      path,
      [bytes](QIODevice& out) {
        return out.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
      },
      error);
}

std::FILE* OpenRegularFile(const std::string& path) {
  if (path.empty()) return nullptr;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
  // writer. The type is checked on the open descriptor, so the file cannot
  // be swapped between a check and the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

}  // namespace orv
