// Message boxes: captions, texts, buttons and icons of every kind, and the
// numeric field checks.
#include <gtest/gtest.h>

#include "editor/messages.h"
#include "editor/strings.h"
#include "support/testing.h"

namespace orv {
namespace {

// Runs the message and field-check calls on a test editor whose t.boxes records the caption, text
// and style of each box and hands back queued answers. The record accumulates, so a test that
// counts boxes clears it first. For ShowText the number picks the kind: 5000 gives an Error and
// 4999 a Warning. A style adds buttons and icon, so 0x23 is Yes/No/Cancel (3) plus the question
// mark (0x20). A number without a text still shows a box, with empty text.
TEST(Messages, BoxKinds) {
  test::TestEditor t;
  struct Case {
    const char* what;
    std::function<int(Editor&)> call;
    std::string caption, text;
    unsigned style;
  };
  const Case cases[] = {
      {"error", [](Editor& e) { return ShowMessage(e, 5160); }, "Error - 5160", "Invalid position - Overlap", 0x10},
      {"warning", [](Editor& e) { return ShowMessage(e, 1010); }, "Warning - 1010",
       "Are you sure to clear current image ?", 0x01},
      {"prompt", [](Editor& e) { return Ask(e, 1000); }, "Prompt - 1000",
       "File has not been saved. Save file before proceed ?", 0x24},
      {"prompt with cancel", [](Editor& e) { return AskWithCancel(e, 1000); }, "Prompt - 1000",
       "File has not been saved. Save file before proceed ?", 0x23},
      {"text error", [](Editor& e) { return ShowText(e, 5000, "abc"); }, "Error", "abc", 0x10},
      {"text warning", [](Editor& e) { return ShowText(e, 4999, "Current Object definition is set as default"); },
       "Warning", "Current Object definition is set as default", 0x01},
      {"unknown number", [](Editor& e) { return ShowMessage(e, 5999); }, "Error - 5999", "", 0x10},
  };
  for (const Case& c : cases) {
    t.boxes->shown.clear();
    c.call(t.ed);
    ASSERT_EQ(t.boxes->shown.size(), 1u) << c.what;
    EXPECT_EQ(t.boxes->shown[0].caption, c.caption) << c.what;
    EXPECT_EQ(t.boxes->shown[0].text, c.text) << c.what;
    EXPECT_EQ(t.boxes->shown[0].style, c.style) << c.what;
  }
}

// Answers are used up in the order they were queued, so each call here must open exactly one box;
// an extra box would shift the later replies.
TEST(Messages, AnswersAreReportedSeparately) {
  test::TestEditor t;
  t.boxes->Answer(IDCANCEL);
  t.boxes->Answer(IDNO);
  t.boxes->Answer(IDYES);
  EXPECT_EQ(AskWithCancel(t.ed, 1000), IDCANCEL);
  EXPECT_EQ(AskWithCancel(t.ed, 1000), IDNO);
  EXPECT_EQ(Ask(t.ed, 1000), IDYES);
}

TEST(Messages, CheckFormat) {
  test::TestEditor t;
  struct Case {
    const char* text;
    bool ok;
  };
  // A minus sign is accepted once and only in front: "-5" passes, "5-" and "--1" do not.
  const Case cases[] = {{"-5", true}, {"5-", false}, {"", true}, {"12", true}, {"1a", false}, {"--1", false}};
  for (const Case& c : cases) {
    t.boxes->shown.clear();
    EXPECT_EQ(CheckFormat(t.ed, c.text, 1), c.ok) << c.text;
    if (c.ok) {
      EXPECT_TRUE(t.boxes->shown.empty()) << c.text;
    } else {
      ASSERT_EQ(t.boxes->shown.size(), 1u);
      EXPECT_EQ(t.boxes->shown[0].caption, "Error - 8000");
      EXPECT_EQ(t.boxes->shown[0].text, "Invalid Format - Numeric expected");
    }
  }
  // With 0 as the last argument the numeric check is off, so letters pass.
  EXPECT_TRUE(CheckFormat(t.ed, "anything", 0));
}

TEST(Messages, CheckRangeFormatsBounds) {
  test::TestEditor t;
  // The upper bound itself is allowed: with 5 to 20, 20 passes and 21 is refused.
  EXPECT_TRUE(CheckRange(t.ed, 20, 5, 20));
  EXPECT_TRUE(t.boxes->shown.empty());
  EXPECT_FALSE(CheckRange(t.ed, 21, 5, 20));
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error");
  EXPECT_EQ(t.boxes->shown[0].text, "Value out of range ( 5 to 20 expected )");
  EXPECT_EQ(t.boxes->shown[0].style, 0x10u);
  // An empty field passes the format check and fails a range above 0.
  t.boxes->shown.clear();
  EXPECT_TRUE(CheckFormat(t.ed, "", 1));
  EXPECT_FALSE(CheckRange(t.ed, ToNumber(""), 1, 5));
  EXPECT_EQ(t.boxes->shown.size(), 1u);
}

TEST(Messages, ToNumber) {
  EXPECT_EQ(ToNumber("-5"), -5);
  EXPECT_EQ(ToNumber("123"), 123);
  EXPECT_EQ(ToNumber(""), 0);
  // The result is narrowed to 16 bits, so 40000 comes back as 40000 - 65536 = -25536.
  EXPECT_EQ(ToNumber("40000"), static_cast<i16>(40000));
}

TEST(Messages, StringTableHoldsToolbarNamesAndMenuHelp) {
  EXPECT_STREQ(LoadStringText(6001), "OPENON");
  EXPECT_STREQ(LoadStringText(6024), "DSHPOFF");
  // Menu help is stored at the command number plus 8010, so the help for 1020 is string 9030.
  EXPECT_STREQ(LoadStringText(1020 + 8010), "Save current diagram");
  EXPECT_STREQ(LoadStringText(5015 + 8010), "Show currnent diagram in 50% of actual size");
  // A number not in the table gives a null pointer rather than an empty string.
  EXPECT_EQ(LoadStringText(1234), nullptr);
}

}  // namespace
}  // namespace orv
