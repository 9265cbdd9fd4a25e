// The toolbox table: twelve slots in the library-entry layout, read from
// select.dat in the program directory.
#pragma once

namespace orv {

struct Editor;

// Reads select.dat into ed.toolbox: four words per slot (name, bitmap,
// width, height), from slot 0 on; the slots after the last line are
// emptied. A missing file shows 5250 and leaves every slot empty. Words
// longer than their fields are cut; lines beyond the twelfth are ignored.
void LoadToolboxTable(Editor& ed);

}  // namespace orv
