#include "platform/ansi.h"


namespace orv {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks the five unused bytes,
// which map to the C1 control of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString AnsiToQString(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text) {
    // Where plain char is signed, bytes from 0x80 up would be negative and fail the range test
    // below.
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
      out.append(QChar(kHigh[b - 0x80]));
    else
      out.append(QChar(b));
  }
  return out;
}

std::string QStringToAnsi(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar ch : text) {
    char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    char mapped = '?';
    // Searches the table backwards: U+20AC equals entry 0 and gives 0x80, U+0081 meets the unused
    // entry 1 and gives 0x81. A surrogate pair matches nothing and becomes two question marks.
    for (int i = 0; i < 32; ++i)
      if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) mapped = static_cast<char>(0x80 + i);
    out.push_back(mapped);
  }
  return out;
}

namespace {

// The length of the valid UTF-8 sequence at the start of `s` (overlong
// forms, surrogates and values past U+10FFFF are not valid), 0 when there
// is none; its code point in *code.
std::size_t Utf8Sequence(std::string_view s, char32_t* code) {
  const auto c = static_cast<unsigned char>(s[0]);
  const std::size_t more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
  if (more == 4 || s.size() <= more) return 0;
  char32_t value = more == 0 ? c : c & (0x3F >> more);
  for (std::size_t k = 1; k <= more; ++k) {
    const auto d = static_cast<unsigned char>(s[k]);
    if ((d & 0xC0) != 0x80) return 0;
    value = (value << 6) | (d & 0x3F);
  }
  if ((more == 1 && value < 0x80) || (more == 2 && value < 0x800) || (more == 3 && value < 0x10000) ||
      value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  *code = value;
  return more + 1;
}

int HexValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// True when `s` at `i` begins "x" and two hex digits (what follows a
// backslash in an escape).
char16_t Unit(char c) { return static_cast<unsigned char>(c); }
char16_t Unit(QChar c) { return c.unicode(); }

template <typename Text>
bool EscapeFollows(const Text& s, std::size_t i) {
  return i + 2 < static_cast<std::size_t>(s.size()) && Unit(s[i]) == 'x' && HexValue(Unit(s[i + 1])) >= 0 &&
         HexValue(Unit(s[i + 2])) >= 0;
}

void AppendEscape(QString& out, unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  out += QLatin1String("\\x");
  out += QChar(kHex[byte >> 4]);
  out += QChar(kHex[byte & 0xF]);
}

}  // namespace

QString PathToQString(std::string_view path) {
  QString out;
  out.reserve(static_cast<qsizetype>(path.size()));
  for (std::size_t i = 0; i < path.size();) {
    char32_t code = 0;
    const std::size_t n = Utf8Sequence(path.substr(i), &code);
    // A byte that is no UTF-8, and a control character, shows as \xHH; so
    // does a backslash that would read as the start of one.
    if (n == 0 || code < 0x20 || code == 0x7F || (code == '\\' && EscapeFollows(path, i + 1))) {
      AppendEscape(out, static_cast<unsigned char>(path[i]));
      ++i;
      continue;
    }
    if (code < 0x10000) {
      out += QChar(static_cast<char16_t>(code));
    } else {
      out += QChar(QChar::highSurrogate(code));
      out += QChar(QChar::lowSurrogate(code));
    }
    i += n;
  }
  return out;
}

std::string QStringToPath(const QString& path) {
  std::string out;
  out.reserve(static_cast<std::size_t>(path.size()));
  const qsizetype size = path.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t u = path[i].unicode();
    if (u == '\\' && EscapeFollows(path, static_cast<std::size_t>(i) + 1)) {
      out.push_back(static_cast<char>(HexValue(path[i + 2].unicode()) * 16 + HexValue(path[i + 3].unicode())));
      i += 3;
      continue;
    }
    char32_t code = u;
    if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(path[i + 1].unicode())) {
      code = QChar::surrogateToUcs4(u, path[i + 1].unicode());
      ++i;
    } else if (QChar::isSurrogate(u)) {
      code = 0xFFFD;  // half a pair: no character
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

}  // namespace orv

namespace orv {

std::string PathToAnsi(std::string_view path) { return QStringToAnsi(PathToQString(path)); }

}  // namespace orv
