// The runner's life and its test scripts, apart from the widget code of
// dialog.cpp: an editor always holds a runner, and the command-line tools,
// which show no dialog, are then linked without the widget library.
#include "platform/dialog.h"

namespace orv {

DialogRunner::DialogRunner() = default;

DialogRunner::~DialogRunner() {
  if (closeAll_) closeAll_(*this);
}

void DialogRunner::Script(const std::string& name, ScriptFn script) {
  scripts_.emplace_back(name, std::move(script));
}

}  // namespace orv
