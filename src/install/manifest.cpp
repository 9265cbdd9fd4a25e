/*
 * Converts between a manifest's text and its map of paths to digests, and computes the SHA-256
 * digests compared with those entries. ReadManifest loads the whole file before handing it to
 * ParseManifest, which admits a path only after IsInsidePath accepts it, so UninstallFiles gets no
 * entry with an absolute path or a ".." part. FileSha256 and FileSha256At share one reading loop
 * and report failure as an empty string. No state is kept between calls.
 */
#include "install/manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>
#include <vector>

#include "install/paths.h"

namespace orv::install {

namespace {

// Upper-case digits are refused because digests are compared as text with toHex(), which writes
// lower case.
bool IsHex64(std::string_view s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ManifestText(const Manifest& manifest) {
  std::string out;
  for (const auto& [rel, sha] : manifest) {
    // sha256sum's escapes: a name holding a backslash or a line break is
    // written with them escaped and the line starts with a backslash.
    const bool escape = rel.find_first_of("\\\n\r") != std::string::npos;
    std::string name;
    for (char c : rel) {
      if (escape && c == '\\') name += "\\\\";
      else if (escape && c == '\n') name += "\\n";
      else if (escape && c == '\r') name += "\\r";
      else name += c;
    }
    // The leading backslash tells the parser to undo the escapes: the name a\b is written as a\\b
    // on a line that starts with one. The map's order makes equal manifests give equal text.
    out += (escape ? "\\" : "") + sha + "  " + name + "\n";
  }
  return out;
}

Manifest ParseManifest(std::string_view text) {
  Manifest out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    const bool escaped = !line.empty() && line.front() == '\\';
    if (escaped) line.remove_prefix(1);
    // 66 is 64 digits plus two separator characters; sha256sum puts '*' second for binary mode. A
    // line of exactly 66 has an empty name, which IsInsidePath drops below.
    if (line.size() < 66 || !IsHex64(line.substr(0, 64)) || line[64] != ' ' ||
        (line[65] != ' ' && line[65] != '*'))
      continue;
    std::string rel;
    bool ok = true;
    for (std::size_t i = 66; i < line.size() && ok; ++i) {
      char c = line[i];
      if (escaped && c == '\\') {
        if (++i >= line.size()) ok = false;
        else if (line[i] == '\\') rel += '\\';
        else if (line[i] == 'n') rel += '\n';
        else if (line[i] == 'r') rel += '\r';
        else ok = false;
      } else {
        rel += c;
      }
    }
    // A path listed twice keeps its last digest.
    if (ok && IsInsidePath(rel)) out[rel] = std::string(line.substr(0, 64));
  }
  return out;
}

bool ReadManifest(const std::string& target, Manifest* manifest) {
  // O_NONBLOCK keeps the open from waiting on a FIFO of that name; the S_ISREG check then turns it
  // down.
  const int fd = ::open(JoinPath(target, kManifestName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  std::string text;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buffer[8192];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // After a read error the partial text is dropped and *manifest stays untouched.
  if (!ok) return false;
  *manifest = ParseManifest(text);
  return true;
}

bool IsInsidePath(std::string_view rel) {
  if (rel.empty() || rel.front() == '/') return false;
  std::size_t pos = 0;
  // "<=" gives a trailing slash its empty last part: for "a/" the second pass starts at 2, the
  // size, and refuses it.
  while (pos <= rel.size()) {
    std::size_t end = rel.find('/', pos);
    if (end == std::string_view::npos) end = rel.size();
    const std::string_view part = rel.substr(pos, end - pos);
    if (part.empty() || part == "." || part == "..") return false;
    pos = end + 1;
  }
  return true;
}

std::string Sha256Hex(std::string_view bytes) {
  return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

std::string FileSha256(const std::string& path) { return FileSha256At(AT_FDCWD, path, true); }

std::string FileSha256At(int dirFd, const std::string& name, bool followLink) {
  const int fd =
      ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
  if (fd < 0) return {};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {};
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  std::vector<char> buffer(65536);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    hash.addData(QByteArrayView(buffer.data(), n));
  }
  ::close(fd);
  // An empty result equals no parsed digest, so UninstallFiles keeps a file it cannot read.
  return ok ? hash.result().toHex().toStdString() : std::string();
}

bool IsUserFile(std::string_view rel) {
  // Five characters is the shortest match, as in "a.dat"; a bare ".dat" does not count.
  if (rel.find('/') != std::string_view::npos || rel.size() < 5) return false;
  std::string ext;
  for (char c : rel.substr(rel.size() - 4)) ext += Lower(c);
  return ext == ".dat" || ext == ".ov1" || ext == ".stp" || ext == ".bmp";
}

std::string NewDefaultName(std::string_view rel) { return std::string(rel) + ".new"; }

}  // namespace orv::install
