// The Connection List (CONNECTLIST): the connections between the two
// objects of a connection gesture, one to choose when there are several.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {


// The controls of the connection list dialog.
namespace connection_list {
enum : int { kIdList = 2010 };
}  // namespace connection_list

const DialogTemplate& ConnectListTemplate();

// A list line: the from-edge text, " To ", the to-edge text: "Left", "Top",
// "Right", "Bottom" for 1..4; any other from-edge reads "Auto", any other
// to-edge nothing.
std::string ConnectionListLine(const ConnectionRecord& c);

// A connection the list offers: its handle and its record as it is.
struct ListedConnection {
  Handle handle;
  ConnectionRecord record;
};
// The list holds at most this many (further connections between the same
// pair are not offered).
inline constexpr std::size_t kMaxListedConnections = 16;

// What the list ended with: the connection chosen (the only one when there
// was one, 0 when there was none or the list was cancelled).
struct ConnectionListChoice {
  Handle connection = 0;
};

// The Connection List on `between` (the connections joining two objects,
// at most kMaxListedConnections), closed at once when it holds at most one.
ConnectionListChoice AskConnectionFromList(DialogContext ui, const std::vector<ListedConnection>& between);

}  // namespace orv
