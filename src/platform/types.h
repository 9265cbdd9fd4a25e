// The Windows-shaped value types that records, drawing and dialogs share:
// 16-bit integers and handles, the 8-byte rectangle, the 50-byte LOGFONT,
// and the helpers for NUL-terminated text in fixed-size fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace orv {

using i16 = std::int16_t;
using u16 = std::uint16_t;
using u8 = std::uint8_t;

// `v` as an i16: values beyond the 16-bit range stop at its ends, and a
// fraction is cut towards zero.
template <typename T>
  requires std::is_arithmetic_v<T> && std::is_signed_v<T>
constexpr i16 ClampI16(T v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<i16>(v);
}

// Record handle: 0 means none.
using Handle = std::uint16_t;

#pragma pack(push, 1)

// Four signed 16-bit values: left, top, right, bottom. In page coordinates
// (twips) y grows upwards, so a normal rectangle has top > bottom.
struct Rect16 {
  i16 left = 0;
  i16 top = 0;
  i16 right = 0;
  i16 bottom = 0;

  bool operator==(const Rect16&) const = default;
};
static_assert(sizeof(Rect16) == 8);

// The Windows 3.x LOGFONT: 50 bytes.
struct LogFont {
  i16 lfHeight;
  i16 lfWidth;
  i16 lfEscapement;
  i16 lfOrientation;
  i16 lfWeight;
  u8 lfItalic;
  u8 lfUnderline;
  u8 lfStrikeOut;
  u8 lfCharSet;
  u8 lfOutPrecision;
  u8 lfClipPrecision;
  u8 lfQuality;
  u8 lfPitchAndFamily;
  char lfFaceName[32];
};
static_assert(sizeof(LogFont) == 50);
static_assert(offsetof(LogFont, lfHeight) == 0);
static_assert(offsetof(LogFont, lfWidth) == 2);
static_assert(offsetof(LogFont, lfEscapement) == 4);
static_assert(offsetof(LogFont, lfOrientation) == 6);
static_assert(offsetof(LogFont, lfWeight) == 8);
static_assert(offsetof(LogFont, lfItalic) == 10);
static_assert(offsetof(LogFont, lfUnderline) == 11);
static_assert(offsetof(LogFont, lfStrikeOut) == 12);
static_assert(offsetof(LogFont, lfCharSet) == 13);
static_assert(offsetof(LogFont, lfOutPrecision) == 14);
static_assert(offsetof(LogFont, lfClipPrecision) == 15);
static_assert(offsetof(LogFont, lfQuality) == 16);
static_assert(offsetof(LogFont, lfPitchAndFamily) == 17);
static_assert(offsetof(LogFont, lfFaceName) == 18);

#pragma pack(pop)

// Fixed-field string helpers. Reading stops at the first NUL or the end of
// the field; writing copies at most size-1 bytes and ends them with a NUL,
// leaving the bytes after the NUL as they were.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  std::size_t len = 0;
  while (len < N && field[len] != '\0') ++len;
  return std::string(field, len);
}

template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
  std::size_t len = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), len);
  field[len] = '\0';
}

// Raw bytes of a record, for files and whole-record comparisons.
template <typename T>
const std::uint8_t* RecordBytes(const T& record) {
  return reinterpret_cast<const std::uint8_t*>(&record);
}
template <typename T>
std::uint8_t* RecordBytes(T& record) {
  return reinterpret_cast<std::uint8_t*>(&record);
}

// A zero-filled record.
template <typename T>
T ZeroRecord() {
  T record;
  std::memset(static_cast<void*>(&record), 0, sizeof(T));
  return record;
}

}  // namespace orv
