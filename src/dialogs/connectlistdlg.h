// The Connection List (CONNECTLIST): the connections between the two
// objects of a connection gesture, one to choose when there are several,
// followed by the connection dialog loop on the one chosen.
#pragma once

#include <functional>
#include <string>

#include "diagram/records.h"
#include "platform/dialog.h"

namespace orv {

struct Editor;

// The controls of the connection list dialog.
namespace connection_list {
enum : int { kIdList = 2010 };
}  // namespace connection_list

const DialogTemplate& ConnectListTemplate();

// A list line: the from-edge text, " To ", the to-edge text: "Left", "Top",
// "Right", "Bottom" for 1..4; any other from-edge reads "Auto", any other
// to-edge nothing.
std::string ConnectionListLine(const ConnectionRecord& c);

// The connection dialog as the loop runs it: default mode, existing flag
// and pair count; it returns 1 when it made a new connection (Add) to be
// edited next.
using ConnectionDialogFn = std::function<int(int defaultMode, int existed, int pairCount)>;

// OpenConnectionList: the list for hFromObject and hToObject (closed at once
// when there is at most one connection between them); then, while a
// connection is selected, `connectionDialog` on it, again for as long as it
// returns 1 (with the pair count one higher each time). Without a
// connection dialog the loop ends after the list.
void OpenConnectionList(Editor& ed, int defaultMode, int existed, const ConnectionDialogFn& connectionDialog);

}  // namespace orv
