/*
 * Holds the texts in one constant table ordered by number and finds them by binary search. The
 * order is checked while compiling, so the search can rely on it without a test at run time.
 * LoadStringText hands out a pointer into the table, and LoadString builds on it for callers that
 * want a bounded string of their own. Nothing here changes after compilation, so lookups share no
 * mutable state.
 */
#include "editor/strings.h"

#include <algorithm>
#include <iterator>

namespace orv {

namespace {
// The texts are string literals, which last as long as the program: a pointer taken from an entry
// stays valid and is not to be freed.
struct Entry {
  int number;
  const char* text;
};

// Sorted by number.
constexpr Entry kStrings[] = {
    {1000, "File has not been saved. Save file before proceed ?"},
    {1005, "File was not read whole. Saving it will lose records. Save anyway ?"},
    {1006, "A diagram was not saved when Orvanta last ended. Restore it ?"},
    {1007, "%s was changed on disk since it was opened or saved here. Overwrite that change ?"},
    {1008, "%s is open in another Orvanta window. Open it here too ?"},
    {1009, "Discard the unsaved changes of %s for good ?"},
    {1010, "Are you sure to clear current image ?"},
    {1011, "Open %s in the web browser ?"},
    {5010, "Insufficent memory to create bitmap"},
    {5020, "Bitmap file not found"},
    {5030, "Not Able to read bitmap File"},
    {5040, "Incorrect bitmap file format"},
    {5050, "Unable to create bitmap"},
    {5060, "Unable to load ENCY.DAT"},
    {5070, "Insufficient memory to load Ency"},
    {5080, "ENCY.DAT not found"},
    {5090, "Unable to write to file"},
    {5100, "Unable to read file"},
    {5110, "No File Specified"},
    {5120, "No Font Selected"},
    {5130, "No Size Selected"},
    {5140, "OBJECT.DAT not found"},
    {5150, "Unable to draw object"},
    {5160, "Invalid position - Overlap"},
    {5170, "Unable Create Bitmap for Printing"},
    {5180, "Unable to print"},
    {5190, "Unable to get Display Context"},
    {5200, "Unable to initialize printer"},
    {5210, "Printer not support block move"},
    {5220, "Printer driver not found"},
    {5230, "Unable to load printer driver"},
    {5240, "Insufficient Memory"},
    {5250, "SELECT.DAT not found"},
    {5260, "Invalid file format"},
    {5270, "Memory Integrity Error"},
    {5280, "Invalid Password entered"},
    {5290, "Edit Block is too small to paste all objects"},
    {5291, "Horizontal and Vertical size must be equal"},
    {5292, "From Edge cannot be automatically routed."},
    {5293, "To Edge cannot be automatically routed"},
    {5294, "From Edge cannot equal to To Edge for Self Connection"},
    {5295, "CONNECT.DAT not Found"},
    {5296, "File not found"},
    {5297, "File already exists. Do you want to overwrite it?"},
    {5298, "Diagram too large: records past 65535 were not read. Saving it would lose them."},
    {6001, "OPENON"},
    {6002, "OPENOFF"},
    {6003, "NEWON"},
    {6004, "NEWOFF"},
    {6005, "SAVEON"},
    {6006, "SAVEOFF"},
    {6007, "PRTON"},
    {6008, "PRTOFF"},
    {6009, "RULERON"},
    {6010, "RULEROFF"},
    {6011, "COPYON"},
    {6012, "COPYOFF"},
    {6013, "CUTON"},
    {6014, "CUTOFF"},
    {6015, "PASTEON"},
    {6016, "PASTEOFF"},
    {6017, "VIEWON"},
    {6018, "VIEWOFF"},
    {6019, "DOBJON"},
    {6020, "DOBJOFF"},
    {6021, "DCTRON"},
    {6022, "DCTROFF"},
    {6023, "DSHPON"},
    {6024, "DSHPOFF"},
    {8000, "Invalid Format - Numeric expected"},
    {8001, "Value out of range ( %i to %i expected )"},
    {9000, "Refer object shape only ?"},
    {9010, "Start new diagram..."},
    {9020, "Open existing diagram..."},
    {9030, "Save current diagram"},
    {9040, "Save current file under different name..."},
    {9045, "Export current diagram into bitmap format..."},
    {9050, "Print current diagram..."},
    {9060, "Setup printer..."},
    {9070, "Setup current diagram page specification..."},
    {9080, "Invoke temporary MS/DOS session..."},
    {9090, "Exit Orvanta..."},
    {9510, "Clear selected objects"},
    {9512, "Undo the last change of the diagram"},
    {9513, "Redo the change undone last"},
    {9520, "Erase selected objects and place them in clipboard"},
    {9525, "Paste Objects from clipboard"},
    {9527, "Copy selected objects and place them in clipboard"},
    {9528, "Redraw current diagram"},
    {9530, "Lock/Unlock objects position"},
    {9540, "Center current diagram automatically"},
    {9545, "Set selected object as alignment marker"},
    {9550, "Align selected objects vertically..."},
    {9555, "Align selected objects Horizontally...."},
    {9560, "Space selected objects Vertically"},
    {9565, "Space selected objects horizontally"},
    {9570, "Adjust size of selected objects..."},
    {9575, "Replace selected objects from dictionary..."},
    {9585, "Add or refer to defined template..."},
    {9587, "Change font specification of selected objects..."},
    {9810, "Draw rectangle within the boundary specified..."},
    {9820, "Draw elipse within the boundary specified..."},
    {9830, "Draw Diamond within the boundary specified..."},
    {9840, "Draw Hexagon within the boundary specified..."},
    {9850, "Draw Octagon within the boundary specified..."},
    {9860, "Draw face up rectangle within the boundary specified..."},
    {9870, "Draw face down rectangle within the boundary specified..."},
    {9880, "Draw face left rectangle within the boundary specified..."},
    {9890, "Draw face right rectangle within the boundary specified..."},
    {10010, "Display object list..."},
    {10020, "Enable/Disable toolbox"},
    {10030, "Enable/Disable ruler"},
    {12020, "Setup default connection specification..."},
    {12030, "Use pre-set connection defaults for new connection"},
    {12035, "Use pre-set shape defaults for new shape"},
    {12038, "Use pre-set object defaults for new object"},
    {12040, "Enable/Disable Text background mode"},
    {12050, "Setup toolbox items..."},
    {12060, "Setup default shape specification..."},
    {12070, "Setup object list..."},
    {12075, "Setup connector list..."},
    {12080, "Setup default font specification..."},
    {13020, "Show current diagram in actual size"},
    {13025, "Show currnent diagram in 50% of actual size"},
    {13030, "Enable/Disable showing ruler guide while object is moving"},
    {13040, "Enable/Disable showing new connection lines while object is moving"},
    {13060, "Show the diagram larger, up to 400% of actual size"},
    {13065, "Show the diagram smaller, down to 25% of actual size"},
    {13070, "Show the whole page in the window"},
    {17020, "Bring up master help indxe..."},
    {17040, "How to use help..."},
    {17050, "Information about Orvanta..."},
};

// Compares neighbours, so a number that is equal to the one before it fails as well as a smaller
// one: 5290 followed by 5291 passes, 5290 followed by 5290 does not. Strict order therefore also
// proves that no number occurs twice. It has to stay constexpr for the assertion below to call it.
constexpr bool Sorted() {
  // Starts at 1 because the body looks back at i - 1; from 0 the unsigned index would wrap round
  // and read outside the table.
  for (std::size_t i = 1; i < std::size(kStrings); ++i)
    if (kStrings[i - 1].number >= kStrings[i].number) return false;
  return true;
}
// A new text put in the wrong place stops the build here. Without this the binary search could
// miss entries that are in the table, and they would look like missing strings.
static_assert(Sorted(), "string table must be sorted by number");
}  // namespace

// Returns the text as it stands in the table, so placeholders such as %s and %i are still
// unfilled. Callers must allow for nullptr, since the numbers have gaps.
const char* LoadStringText(int number) {
  // Finds the first entry whose number is not below the one asked for. The comparison takes the
  // entry first and the plain number second, the order in which lower_bound passes them;
  // upper_bound would need them the other way round.
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), number,
                             [](const Entry& e, int n) { return e.number < n; });
  // The search gives a position even when the number is absent, so both tests are needed. Asking
  // for 5285 lands on 5290, which differs; asking for 20000 runs past the last entry, 17050, and
  // the end must be ruled out before the entry is read.
  if (it == std::end(kStrings) || it->number != number) return nullptr;
  return it->text;
}

// An unknown number and an entry with an empty text would look alike here; code that must tell
// them apart needs LoadStringText.
std::string LoadString(int number) {
  const char* t = LoadStringText(number);
  // Building a std::string from a null pointer is undefined, so a missing entry has to leave
  // before the next line.
  if (!t) return {};
  std::string s(t);
  // Cuts by bytes. The present texts are all shorter, so this matters only for a longer one added
  // later; text put in place of a %s afterwards is not covered by the limit.
  if (s.size() > 127) s.resize(127);
  return s;
}

}  // namespace orv
