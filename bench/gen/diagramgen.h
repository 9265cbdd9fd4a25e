// Large diagrams on demand, for the benchmarks and as fuzz seeds: n objects
// with pictures from the default library, about 1.5 n connections and n / 20
// shapes, on a page of up to 16 x 10 inches, in one of three families:
//
//   grid    objects on a grid in one font, each joined to its right-hand
//           neighbour and every other one to the one below (short
//           connections, half with arrow pictures and captions), shapes
//           framing blocks of cells;
//   random  the shape of a large diagram assembled over years: each text in
//           a style of its own (eight faces of the font table in many sizes,
//           weights, slants and underlines: thousands of distinct LOGFONTs),
//           pictures drawn at many sizes, objects overlapping anywhere on the
//           page, connections between random pairs running across the page,
//           large shapes under the objects;
//   real    a flowchart as users draw one: lanes of steps in three text
//           styles and a handful of pictures, each step joined to the next
//           and some to the neighbouring lane, shapes framing groups;
//   legacy  a diagram kept since the days of Windows 3.x: its styles name
//           the faces of that time (Arial, Times New Roman, MS Sans Serif,
//           Courier New, Helv, Tms Rmn, ...) that this machine may not
//           have, with the heights and bytes several machines wrote over
//           the years; texts of one to four lines, some with accented
//           letters; pictures of the default library; steps on a loose
//           grid joined to their neighbours, now and then across the page.
//
// The same family, n and seed always give the same diagram.
#pragma once

#include <string>
#include <string_view>

namespace orv {
struct Editor;
}

namespace orv::bench {

enum class Family { Grid, Random, Real, Legacy };

// "grid", "random", "real" or "legacy"; false for any other name.
bool FamilyFromName(std::string_view name, Family* family);
const char* FamilyName(Family family);

// The page size in whole inches for n objects: room for about 1.6 square
// inches per object, at most 16 x 10 (objects overlap beyond that).
void PageSizeFor(int n, int* width, int* height);

// Replaces the diagram held by `ed` with a generated one and makes its page
// bitmap. The pictures and connector pictures come from object.dat and
// connect.dat in the program directory. The records' extents and drawn
// boxes are those of one whole redraw, as in a diagram that was on screen.
// Returns false (with a reason) when the libraries cannot be read.
bool GenerateDiagram(Editor& ed, int n, unsigned seed = 1, std::string* error = nullptr,
                     Family family = Family::Grid);

// Gives every object text and connection caption of the diagram a style of
// its own (faces, the sizes of ordinary text, heights a few twips apart,
// weights, slants and underlines in turn) and redraws it; returns the number of distinct
// LOGFONTs.
int GiveTextsStylesOfTheirOwn(Editor& ed);

// Gives every object text and connection caption a font that no other
// text has, in the sizes of ordinary text: eight faces of the font table,
// character heights of 8 to 27 pixels, bold, slanted, underlined and
// struck out or not (2,560 fonts to realise), past those the heights a few
// twips apart; redraws the diagram and returns the number of distinct
// LOGFONTs.
int GiveTextsFontsOfTheirOwn(Editor& ed);

}  // namespace orv::bench
