// Start-up of the editor's state, in the order the main window runs it.
#pragma once

#include <memory>
#include <string>

namespace orv {

struct Editor;

// The program directory of a program file path: the path cut after its
// last separator.
std::string ProgramDirOf(const std::string& programPath);

// Steps 2 to 12 of start-up: title from "Untitled", font table, start
// values, group items grayed, page bitmap, View Mode and ruler-guide and
// marker items, program directory, toolbox table, pixel metrics. Returns
// false when the page bitmap cannot be made (the program then ends).
// `userDir`: the user folder beside a program directory the editor does not
// write (editor/programfiles.h), empty for none.
bool StartEditor(Editor& ed, const std::string& programDir, const std::string& userDir = {});

// An editor of its own, started as `like` was, with the diagram at `path`
// opened in it and its page bitmap made, to draw where no one sees it:
// message boxes it would show are not shown, and a diagram that asks for a
// password is not opened. It shares `like`'s picture cache. Null when the
// diagram does not open.
std::unique_ptr<Editor> OpenScratchEditor(Editor& like, const std::string& path);

}  // namespace orv
