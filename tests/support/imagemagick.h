// Outside checks with ImageMagick: files we write are decoded by it, and
// files it writes are read by us.
#pragma once

#include <QImage>
#include <string>

namespace orv::test {

// True when the `convert` tool can be run.
bool HaveImageMagick();

// Runs `convert` with the given arguments (already quoted as needed);
// true when it exits with status 0.
bool RunConvert(const std::string& args);

// ImageMagick's own decoding of the picture file at `path` as an RGB32
// image (through an 8-bit PPM); a null image when it cannot decode it.
QImage DecodeWithImageMagick(const std::string& path);

// Single-quoted for the shell.
std::string ShellQuote(const std::string& s);

}  // namespace orv::test
