// A small JSON reader for `orvan build`: the whole document as a tree of
// values, each with the line and column where it starts, so that an error
// can say where it is. Strict JSON (RFC 8259) in UTF-8, with a leading
// byte-order mark allowed; a member name given twice in one object is an
// error, as are nesting deeper than kMaxDepth and more than kMaxValues
// values (no diagram's JSON comes near either).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum class JsonType : std::uint8_t { Null, Bool, Number, String, Array, Object };

struct JsonValue {
  JsonType type = JsonType::Null;
  bool boolean = false;
  // A number written without fraction or exponent that fits in 64 bits.
  bool integral = false;
  std::int64_t integer = 0;
  std::uint32_t line = 0, column = 0;  // from 1; columns count characters
  std::string_view key;                // the member's name, for a member of an object
  std::string_view text;               // a string's characters (UTF-8); a number as written
  // Elements of an array, members of an object in their order.
  std::uint32_t first = 0, count = 0;
};

struct JsonError {
  std::uint32_t line = 0, column = 0;
  std::string message;
};

class JsonDocument {
 public:
  static constexpr int kMaxDepth = 64;
  static constexpr std::size_t kMaxValues = 8u << 20;

  JsonDocument() = default;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  // Reads `text` (kept by the document). False with `error` set when it is
  // not one JSON value, with nothing but white space around it.
  bool Parse(std::string text, JsonError* error);

  const JsonValue& Root() const { return values_.back(); }
  const JsonValue& Child(const JsonValue& v, std::size_t i) const { return values_[v.first + i]; }
  // The member named `key` of an object, or nullptr.
  const JsonValue* Member(const JsonValue& object, std::string_view key) const;

 private:
  friend class JsonParser;
  std::string text_;
  std::deque<std::string> unescaped_;  // strings that held escapes, decoded
  std::vector<JsonValue> values_;      // children before their parents; the root last
};

}  // namespace orv
