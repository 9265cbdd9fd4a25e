/*
 * Normalises installation paths and decides whether a source and target pair may be used.
 * CheckPaths tests the strings first and touches the file system only once both are known to be
 * absolute, then compares the resolved forms component by component. Nothing is written, and a
 * failure comes back as message text, with an empty string meaning success.
 */
#include "install/paths.h"

#include <sys/stat.h>
#include <filesystem>

#include "install/texts.h"

namespace orv::install {

namespace fs = std::filesystem;

std::string TidyPath(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

bool IsPrintableUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return false;
    int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // Lead bytes C0 and C1 could only start overlong two-byte forms, such as C1 BF for 7F.
    if (more < 0 || (more == 1 && c < 0xC2)) return false;
    if (text.size() - i - 1 < static_cast<std::size_t>(more)) return false;
    // The mask keeps the lead byte's payload bits: E2 82 AC starts as 2, becomes 0x82 and ends as
    // 0x20AC.
    unsigned code = more == 0 ? c : c & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates, values past U+10FFFF and C1 controls.
    if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF) || (code >= 0x80 && code < 0xA0))
      return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

namespace {

// The path with every symbolic link of its existing part followed.
fs::path Resolved(const std::string& path) {
  // With an error code a failed lookup does not throw; the fallback then tidies the text alone and
  // follows no links.
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return fs::path(path).lexically_normal();
  return p;
}

// True when `inner` is `outer` or lies inside it.
bool Within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // the empty name after a trailing slash
    // Whole components are compared, so /opt/orvan2 is not inside /opt/orvan.
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace

std::string CheckPaths(const std::string& source, const std::string& target) {
  if (source.empty() || source.front() != '/') return kInvalidSource;
  if (target.empty() || target.front() != '/' || !IsPrintableUtf8(target)) return kInvalidTarget;
  const fs::path s = Resolved(source), t = Resolved(target);
  // Tested both ways, since either directory may hold the other.
  if (Within(s, t) || Within(t, s)) return kSameDirectory;
  struct stat st {};
  if (::stat(JoinPath(source, kEditorName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kNoProgram;
  return {};
}

}  // namespace orv::install
