// ASCII letter case: file names, patterns, passwords and the title compare
// and convert only A-Z and a-z, as the program's 8-bit texts always did;
// every other byte stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace orv {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiLowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

inline std::string AsciiUppered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The order of name lists: without regard to letter case, and names that
// differ only in case in byte order.
inline bool AsciiNameLess(std::string_view a, std::string_view b) {
  const std::string la = AsciiLowered(a), lb = AsciiLowered(b);
  return la != lb ? la < lb : a < b;
}

}  // namespace orv
