// The resources: what the program brings to every diagram it shows, apart
// from the diagram itself. The program directory with the user's folder
// beside it, the application's title, the font table, the toolbox table,
// the pictures read, and where message boxes go. The library, connector
// and refer files, the bitmaps and the program directory's files are read
// and written through them.
#pragma once

#include <memory>
#include <string>

#include "diagram/fonttable.h"
#include "diagram/records.h"
#include "platform/msgbox.h"

namespace orv {

struct PictureCache;

// The toolbox table: 12 slots in the library-entry layout; slot k belongs
// to button 101 + k.
struct ToolboxTable {
  LibraryEntry slots[12] = {};
};

struct Resources {
  Resources();

  std::string szAppTitle = "Orvanta";
  std::string szProgramDir;  // ends in a separator
  // The user's folder beside a program directory the editor does not
  // write (editor/programfiles.h); ends in a separator, empty when the
  // program directory is written itself.
  std::string szUserDir;
  FontTable fonts;
  ToolboxTable toolbox;
  // Pictures read (objects/bitmapfile), made at their first use; editors
  // drawing the same program directory may share them.
  std::shared_ptr<PictureCache> pictureCache;

  // Where message boxes go: a console presenter at first; the main window
  // installs a Qt presenter, tests a scripted one.
  BoxPresenter& Boxes() const { return *boxes_; }
  void SetBoxes(std::shared_ptr<BoxPresenter> p) { boxes_ = std::move(p); }

 private:
  std::shared_ptr<BoxPresenter> boxes_;
};

}  // namespace orv
