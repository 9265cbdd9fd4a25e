// Placeholder until the routing lands: draws nothing.
#include "connections/connection.h"

namespace orv {

void DrawConnection(Editor&, Dc&) {}

}  // namespace orv
