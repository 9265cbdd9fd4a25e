#include "platform/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace orv {

namespace {

// A new file beside `target` for the bytes that will replace it, open for
// writing: made with O_EXCL (never an existing file, never through a link)
// and the usual permissions of a new file; -1 with errno otherwise.
int CreateTemporaryBeside(const std::string& target, std::string* name) {
  thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = target + ".";
    for (int i = 0; i < 6; ++i) candidate += kLetters[random() % (sizeof kLetters - 1)];
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      *name = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

namespace {

bool WriteReplacing(const std::string& path, const std::function<bool(QIODevice&)>& writer, std::string* error,
                    bool followLink) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (path.empty()) return fail("No file name");
  // The file's own bytes are used (never a text form of them). A link to a
  // file is saved through, as a user who named the link means; the link
  // stays.
  std::string target = path;
  struct stat st {};
  if (followLink && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const bool exists = (followLink ? ::stat(target.c_str(), &st) : ::lstat(target.c_str(), &st)) == 0;
  if (exists && S_ISDIR(st.st_mode)) return fail("Is a directory");

  std::string temporary;
  const int fd = CreateTemporaryBeside(target, &temporary);
  if (fd < 0) return fail(std::strerror(errno));
  // A replaced file keeps its permission bits.
  if (exists && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
  bool ok;
  {
    QFile file;
    ok = file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    ok = ok && writer(file);
    // Buffered bytes reach the file only here; a failure at this point (a
    // full disk) must not let a short file replace the old one.
    ok = ok && file.flush() && file.error() == QFileDevice::NoError;
  }
  std::string why = ok ? std::string() : std::string("Write failed");
  if (ok && ::fsync(fd) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return fail(why);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::function<bool(QIODevice&)>& writer,
                         std::string* error) {
  return WriteReplacing(path, writer, error, true);
}

bool ReplaceFileNotFollowing(const std::string& path, std::string_view bytes, std::string* error) {
  return WriteReplacing(
      path,
      [bytes](QIODevice& out) {
        return out.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
      },
      error, false);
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

namespace orv {

std::optional<std::string> ReadRegularFile(const std::string& path, std::uint64_t maxBytes, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  FilePtr file(OpenRegularFile(path));
  if (!file) return std::nullopt;
  struct stat st {};
  if (::fstat(::fileno(file.get()), &st) != 0) return std::nullopt;
  // Too large is refused at once, before reading.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    if (tooLarge) *tooLarge = true;
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, n);
    if (bytes.size() > maxBytes) {
      if (tooLarge) *tooLarge = true;
      return std::nullopt;
    }
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

}  // namespace orv
