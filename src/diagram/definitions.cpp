/*
 * Builds the starting page, default and connection records of a diagram, and reads and writes the
 * password and paper size kept in the page record. The start functions zero the whole record first
 * and then set fields, so what they do not name is zero on disk too. A text style from
 * StartTextStyle is passed into the default and page definitions, and ConnectionFromDefaults later
 * copies it from there into new connections. The password functions share one form, words closed
 * by 0xFFFF, and the paper functions share one table indexed by choice.
 */
#include "diagram/definitions.h"

#include <cstring>
#include <iterator>

namespace orv {

TextStyle StartTextStyle(const FontTable& fonts) {
  TextStyle s = ZeroRecord<TextStyle>();
  // A first size of 0 means the face lists no sizes. The style then keeps pointSize 0, which
  // DescribeTextStyle shows as the default font.
  if (!fonts.empty() && fonts.faces[0].sizes[0] != 0) {
    s.font = fonts.faces[0].fonts[0];
    s.pointSize = fonts.faces[0].sizes[0];
  } else {
    s.font.lfWeight = 400;
  }
  s.hAlign = kAlignCenter;
  s.vAlign = kAlignMiddle;
  s.lineCount = 1;
  s.show = 1;
  s.autoBreak = 1;
  s.delimiter[0] = '\0';
  return s;
}

static void StartConnector(ConnectorEntry& c) {
  SetFieldText(c.name, "None");
  SetFieldText(c.bitmapFile, "None");
  c.width = 0;
  c.height = 0;
}

// Copies field by field, so the handles, numbers, caption and boxes of the default connection do
// not reach the new record; they stay zero.
ConnectionRecord ConnectionFromDefaults(const DefaultDefinition& defaults) {
  const ConnectionRecord& d = defaults.connection;
  ConnectionRecord c = ZeroRecord<ConnectionRecord>();
  c.routing = d.routing;
  c.lineStyle = d.lineStyle;
  c.thickness = d.thickness;
  c.color = d.color;
  c.fromPoint = d.fromPoint;
  c.toPoint = d.toPoint;
  c.fromEdge = d.fromEdge;
  c.toEdge = d.toEdge;
  c.fromConnector = d.fromConnector;
  c.toConnector = d.toConnector;
  c.direct = d.direct;
  c.extend = d.extend;
  c.rounding = d.rounding;
  // Taken from the definition's own style: StartDefaultDefinition leaves the style inside its
  // connection zero.
  c.style = defaults.style;
  return c;
}

DefaultDefinition StartDefaultDefinition(const TextStyle& defaultStyle) {
  DefaultDefinition d = ZeroRecord<DefaultDefinition>();
  ConnectionRecord& c = d.connection;
  c.routing = kRoutingAutomatic;
  c.lineStyle = 0;
  c.thickness = 0;
  c.color = 0;
  c.fromPoint = 5;
  c.fromEdge = 0;
  StartConnector(c.fromConnector);
  c.toPoint = 5;
  c.toEdge = 0;
  StartConnector(c.toConnector);
  c.extend = 40;
  c.rounding = 0;
  c.direct = 0;

  d.style = defaultStyle;
  d.nObjectSize = 8;
  d.nArrowSize = 2;

  ObjectRecord& o = d.object;
  o.number = 0;
  // -1 means the picture comes from pictureFile, so that name must be filled in as well.
  o.kind = -1;
  SetFieldText(o.text, "Text");
  SetFieldText(o.pictureFile, "text.bmp");
  o.style = defaultStyle;

  ShapeRecord& s = d.shape;
  s.shapeKind = kShapeRectangle;
  s.innerStyle = kInnerSolid;
  s.innerWidth = kInnerThin;
  s.outerStyle = kOuterSolid;
  s.outerWidth = kOuterThin;
  s.frameLines = kFrameSingle;
  s.angle = 0;
  s.corners = kCornersSquare;
  return d;
}

PageDefinition StartPageDefinition(const TextStyle& defaultStyle) {
  PageDefinition p = ZeroRecord<PageDefinition>();
  SetFieldText(p.version, "V1.00");
  p.layout = 0;
  p.width = 8;
  p.height = 10;
  p.copies = 1;
  // The zeroed words hold no end mark, and HasPassword would take them for a password; this call
  // writes the mark.
  EncodePassword(p, "");
  p.style = defaultStyle;
  return p;
}

// Sets single fields because assigning a fresh StartPageDefinition would drop the password and put
// copies back to 1.
void ResetPageForNew(PageDefinition& page, const TextStyle& defaultStyle) {
  page.text[0] = '\0';
  page.layout = 0;
  page.width = 8;
  page.height = 10;
  page.style = defaultStyle;
}

void EncodePassword(PageDefinition& page, std::string_view text) {
  std::size_t n = text.size() < kPasswordMaxChars ? text.size() : kPasswordMaxChars;
  // The cast to u8 keeps a character of 0xFF from widening to 0xFFFF where char is signed, which
  // would read as the end mark. "abc" is stored as 0x61, 0x62, 0x63, 0xFFFF.
  for (std::size_t i = 0; i < n; ++i) page.password[i] = static_cast<u8>(text[i]);
  page.password[n] = 0xFFFF;
  // The words after the end would keep what is left of a longer password
  // set before, in a file that may have none now.
  ClearAfterPassword(page);
}

void ClearAfterPassword(PageDefinition& page) {
  std::size_t i = 0;
  while (i < std::size(page.password) && page.password[i] != 0xFFFF) ++i;
  // The first ++i steps over the mark itself. Without a mark, i is already past the array and
  // nothing changes.
  for (++i; i < std::size(page.password); ++i) page.password[i] = 0;
}

std::string DecodePassword(const PageDefinition& page) {
  std::string out;
  // Ten words cover nine characters and the mark, and bound the loop when a record has no mark.
  for (int i = 0; i < 10; ++i) {
    u16 w = page.password[i];
    if (w == 0xFFFF) break;
    out.push_back(static_cast<char>(w & 0xFF));
  }
  // A stored NUL ends the text as the NUL-terminated buffer would.
  auto nul = out.find('\0');
  if (nul != std::string::npos) out.resize(nul);
  return out;
}

bool HasPassword(const PageDefinition& page) { return page.password[0] != 0xFFFF; }

// Same order as PaperChoice and kPaperSizes, since one index serves all three.
const char* const kPaperNames[kPaperChoices] = {"Letter 8.5x11", "Legal 8.5x14", "11x17", "A4 210x297",
                                                "A3 297x420"};

namespace {
struct PaperSize {
  i16 tallWidth, tallHeight;
};
constexpr PaperSize kPaperSizes[kPaperChoices] = {{8, 10}, {8, 13}, {10, 16}, {7, 11}, {11, 16}};
}  // namespace

// The layout only picks the orientation and is not stored in the page. Index 1 with layout 1 gives
// 13 wide and 8 high.
void ApplyPaperChoice(PageDefinition& page, int index, int layout) {
  if (index < 0 || index >= kPaperChoices) return;
  const PaperSize& p = kPaperSizes[index];
  if (layout == 1) {
    page.width = p.tallHeight;
    page.height = p.tallWidth;
  } else {
    page.width = p.tallWidth;
    page.height = p.tallHeight;
  }
}

// No two table entries share the same pair of sides, so at most one matches: a page of 10 x 8
// gives 0, as does 8 x 10.
int PaperChoiceOf(const PageDefinition& page) {
  // The page's size in either orientation, whatever its layout byte says.
  for (int i = 0; i < kPaperChoices; ++i) {
    const PaperSize& p = kPaperSizes[i];
    if ((page.width == p.tallWidth && page.height == p.tallHeight) ||
        (page.width == p.tallHeight && page.height == p.tallWidth))
      return i;
  }
  return -1;
}

// The style StartTextStyle makes from an empty table reads "Font = Default, Size = Default ,Center
// Aligned at center ,Auto Line Break ,Line=1".
std::string DescribeTextStyle(const TextStyle& s) {
  std::string out;
  if (s.pointSize != 0) {
    out += "Font = " + FieldText(s.font.lfFaceName) + ", Size = " + std::to_string(s.pointSize) + " ";
  } else {
    out += "Font = Default, Size = Default";
  }
  if (s.font.lfWeight == 700) out += " ,Bold";
  if (s.font.lfItalic != 0) out += " ,Italic";
  if (s.font.lfUnderline != 0) out += " ,Underline";
  if (s.hAlign == kAlignLeft)
    out += " ,Left aligned";
  else if (s.hAlign == kAlignCenter)
    out += " ,Center Aligned";
  else
    out += " ,Right Aligned";
  if (s.vAlign == kAlignTop)
    out += " on top";
  else if (s.vAlign == kAlignMiddle)
    out += " at center";
  else
    out += " on bottom";
  if (s.autoBreak == 1) {
    out += " ,Auto Line Break";
  } else {
    out += " ,Delimited by ";
    // A NUL delimiter is skipped, as std::string would otherwise carry it inside the text.
    if (s.delimiter[0] != '\0') out += s.delimiter[0];
  }
  out += " ,Line=" + std::to_string(s.lineCount);
  if (s.show == 0) out += " ,Non-Display";
  return out;
}

}  // namespace orv
