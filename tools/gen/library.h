// The library files and the sample diagram of the default program directory.
#pragma once

#include <string>

#include "diagram/fonttable.h"

namespace gen {

// object.dat, objdef.dat, select.dat, connect.dat and ency.dat. Returns
// false when a file cannot be written.
bool WriteLibraries(const std::string& dir, const orv::FontTable& fonts);

// sample.ov1: objects of several kinds, automatic and custom connections
// with connector pictures and captions, shapes and a page text.
bool WriteSample(const std::string& dir, const orv::FontTable& fonts);

}  // namespace gen
