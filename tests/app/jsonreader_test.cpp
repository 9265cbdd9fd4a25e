// The JSON reader of orvan build: what it makes of valid text (escapes,
// numbers, where each value starts) and where it says invalid text fails.
#include <gtest/gtest.h>

#include <string>

#include "app/jsonreader.h"

namespace orv {
namespace {

// The text is hand-laid so that each position can be counted: CR LF ends one line, and the leading
// spaces of each line fix the column that the checks below expect.
TEST(JsonReader, ValuesTheirTextAndWhereTheyStart) {
  JsonDocument doc;
  JsonError error;
  // A byte-order mark, CR LF line ends, escapes of every kind, numbers at
  // the ends of 64 bits.
  ASSERT_TRUE(doc.Parse("\xEF\xBB\xBF{\r\n \"t\": \"\\u00e9\\ud83d\\ude00\\n\\/\\\"\\\\\\b\\f\\r\\t\",\r\n"
                        "  \"\xC3\xA9\\u0041\": [-0, 9223372036854775807, -9223372036854775808,\n"
                        "   9223372036854775808, 1e2, 2.50, true, false, null, {}, []]}",
                        &error))
      << error.line << ":" << error.column << ": " << error.message;
  const JsonValue& root = doc.Root();
  ASSERT_EQ(root.type, JsonType::Object);
  ASSERT_EQ(root.count, 2u);
  const JsonValue& t = doc.Child(root, 0);
  EXPECT_EQ(t.key, "t");
  // The two surrogate escapes make one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which
  // is four bytes in UTF-8.
  EXPECT_EQ(t.text, "\xC3\xA9\xF0\x9F\x98\x80\n/\"\\\b\f\r\t");
  EXPECT_EQ(t.line, 2u);
  EXPECT_EQ(t.column, 2u);
  // Members are found by their decoded name, here written half as raw UTF-8 and half as an escape.
  // The literal is split because "A" would otherwise be read as another digit of \xA9.
  const JsonValue* list = doc.Member(root, "\xC3\xA9" "A");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->line, 3u);
  EXPECT_EQ(list->column, 3u);
  ASSERT_EQ(list->count, 11u);
  // A number is integral when it has neither fraction nor exponent and fits 64 signed bits. So 1e2
  // is not, though its value is whole, nor is 9223372036854775808, one past INT64_MAX.
  struct Number {
    bool integral;
    long long value;
  } numbers[] = {{true, 0}, {true, INT64_MAX}, {true, INT64_MIN}, {false, 0}, {false, 0}, {false, 0}};
  for (std::uint32_t i = 0; i < 6; ++i) {
    const JsonValue& n = doc.Child(*list, i);
    EXPECT_EQ(n.type, JsonType::Number);
    EXPECT_EQ(n.integral, numbers[i].integral) << n.text;
    if (n.integral) {
      EXPECT_EQ(n.integer, numbers[i].value);
    }
  }
  // The source spelling is kept, so a number too large for the integer field loses no digits and
  // 2.50 keeps its last zero.
  EXPECT_EQ(doc.Child(*list, 3).text, "9223372036854775808");
  EXPECT_EQ(doc.Child(*list, 3).line, 4u);
  EXPECT_EQ(doc.Child(*list, 3).column, 4u);
  EXPECT_EQ(doc.Child(*list, 5).text, "2.50");
  EXPECT_TRUE(doc.Child(*list, 6).boolean);
  EXPECT_EQ(doc.Child(*list, 7).type, JsonType::Bool);
  EXPECT_EQ(doc.Child(*list, 8).type, JsonType::Null);
  EXPECT_EQ(doc.Child(*list, 9).type, JsonType::Object);
  EXPECT_EQ(doc.Child(*list, 10).type, JsonType::Array);
}

TEST(JsonReader, InvalidTextSaysWhereAndWhat) {
  struct Case {
    const char* text;
    std::uint32_t line, column;
    const char* message;
  } cases[] = {
      {"  ", 1, 3, "the text ends where a value should follow"},
      {"{\"a\" 1}", 1, 6, "'1' where ':' after the member name should be"},
      {"{\"a\": 1,}", 1, 9, "'}' where a member name in double quotes should be"},
      {"[1 2]", 1, 4, "'2' where ',' or ']' should be"},
      {"[01]", 1, 3, "'1' where ',' or ']' should be"},
      {"[-]", 1, 3, "']' where a digit should be"},
      {"[1.]", 1, 4, "']' where a digit should be"},
      {"[1e]", 1, 4, "']' where a digit should be"},
      {"[tru]", 1, 2, "'t' where a value should be"},
      {"[\"a\\x\"]", 1, 4, "an unknown escape in a string"},
      {"[\"\\u12G4\"]", 1, 5, "four hexadecimal digits expected after \\u"},
      {"[\"\\udc00\"]", 1, 3, "a lone low surrogate escape"},
      {"[\"\\ud800x\"]", 1, 3, "a high surrogate escape without its low surrogate"},
      {"[\"\xC0\x80\"]", 1, 3, "the text is not UTF-8 here"},
      {"[\"\xED\xA0\x80\"]", 1, 3, "the text is not UTF-8 here"},
      {"[\"\xF4\x90\x80\x80\"]", 1, 3, "the text is not UTF-8 here"},
      {"[\"\xE2\x82\"]", 1, 3, "the text is not UTF-8 here"},
      {"[\"abc", 1, 6, "the text ends inside a string"},
      {"[\n\"\xC3\xA9\t\"]", 2, 3, "a control character in a string (write it as an escape, such as \\n)"},
      {"{\"a\": 1, \"b\": 2,\n \"a\": 3}", 2, 2, "member \"a\" given twice (first at line 1, column 2)"},
      {"{} {}", 1, 4, "text after the end of the JSON value"},
      {"\xEF\xBB\xBF \x01", 1, 2, "byte 0x01 where a value should be"},
  };
  // Columns count from 1 in characters, not bytes: in the case with the tab, the quote is 1, the
  // two-byte é is 2 and the tab 3. A byte-order mark takes no column, and text that ends early is
  // reported one past its last character.
  for (const Case& c : cases) {
    JsonDocument doc;
    JsonError error;
    EXPECT_FALSE(doc.Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace orv
