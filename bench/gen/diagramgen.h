// Large diagrams on demand, for the benchmarks and as fuzz seeds: n objects
// with pictures from the default library and texts of one to three lines,
// about 1.5 n connections (automatic and custom, half of them with arrow
// pictures and captions) and n / 20 shapes, on a page of up to 16 x 10
// inches. The same n and seed always give the same diagram.
#pragma once

#include <string>

namespace orv {
struct Editor;
}

namespace orv::bench {

// The page size in whole inches for n objects: room for about 1.6 square
// inches per object, at most 16 x 10 (objects overlap beyond that).
void PageSizeFor(int n, int* width, int* height);

// Replaces the diagram held by `ed` with a generated one and makes its page
// bitmap. The pictures and connector pictures come from object.dat and
// connect.dat in the program directory. The records' extents and drawn
// boxes are those of one whole redraw, as in a diagram that was on screen.
// Returns false (with a reason) when the libraries cannot be read.
bool GenerateDiagram(Editor& ed, int n, unsigned seed = 1, std::string* error = nullptr);

}  // namespace orv::bench
