// The page and default definitions: start values, the page reset of New,
// passwords and paper sizes; and the text style summary.
#pragma once

#include <string>

#include "diagram/fonttable.h"
#include "diagram/records.h"

namespace orv {

// The default text style at start: first face of the font table with its
// first size, centred over the anchor on one line. An empty table gives the
// "Default" font.
TextStyle StartTextStyle(const FontTable& fonts);

// Start values of the DefaultDefinition (every byte not set is zero).
DefaultDefinition StartDefaultDefinition(const TextStyle& defaultStyle);

// A new connection's record: the settings of the default connection and
// the default text style, no ends, nothing else.
ConnectionRecord ConnectionFromDefaults(const DefaultDefinition& defaults);

// Start values of the PageDefinition (every byte not set is zero).
PageDefinition StartPageDefinition(const TextStyle& defaultStyle);

// New: page text "", Tall, 8 x 10 inches, text style from the default style;
// version, copies, text rectangle and password stay.
void ResetPageForNew(PageDefinition& page, const TextStyle& defaultStyle);

// Passwords: at most 9 characters, one per 16-bit word, ended by 0xFFFF;
// the words after the end are 0.
constexpr int kPasswordMaxChars = 9;
void EncodePassword(PageDefinition& page, std::string_view text);
std::string DecodePassword(const PageDefinition& page);
// Sets the words after the first 0xFFFF to 0.
void ClearAfterPassword(PageDefinition& page);
bool HasPassword(const PageDefinition& page);

// Paper choices of the PAGE dialog. Each is the whole-inch page that the
// paper holds with the quarter-inch origin of printing: Letter 8 x 10,
// Legal 8 x 13, 11x17 10 x 16, A4 7 x 11, A3 11 x 16 (tall).
enum PaperChoice { kPaperLetter = 0, kPaperLegal = 1, kPaper11x17 = 2, kPaperA4 = 3, kPaperA3 = 4 };
constexpr int kPaperChoices = 5;
extern const char* const kPaperNames[kPaperChoices];
// Sets width and height for the paper and layout (0 Tall, 1 Wide); index -1
// (or any index outside the table) leaves them unchanged.
void ApplyPaperChoice(PageDefinition& page, int index, int layout);
// The paper choice matching the page's size in either orientation (the
// layout byte aside), or -1.
int PaperChoiceOf(const PageDefinition& page);

// The one-line summary of a text style shown by several dialogs.
std::string DescribeTextStyle(const TextStyle& style);

}  // namespace orv
