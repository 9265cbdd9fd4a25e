/*
 * Starts message boxes on a console presenter, so Boxes() has a target before SetBoxes is called.
 */
#include "editor/resources.h"

namespace orv {

Resources::Resources() : boxes_(std::make_shared<ConsoleBoxPresenter>()) {}

}  // namespace orv
