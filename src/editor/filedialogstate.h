// The OPEN dialog's own memory, kept between its uses: the directory it
// last listed, the file pattern and the Export form's resolution; and the
// directory relative file names are taken from.
#pragma once

#include <string>

namespace orv {

struct FileDialogState {
  std::string currentDir;  // absolute; empty = the working directory of the process
  std::string pattern = "*.ov1";
  int exportDpi = 96;  // the Export form's resolution
};

// The directory relative file names are taken from: the one the OPEN
// dialog last listed, else the working directory of the process.
std::string CurrentDirectory(const FileDialogState& files);
// `name` as a full path: as it is when absolute, else the current
// directory, "/" and the name.
std::string FullPathOf(const FileDialogState& files, const std::string& name);

}  // namespace orv
