// Removing an installation (install --uninstall): exactly the files its
// manifest lists, as they were installed.
#pragma once

#include <string>

#include "install/copy.h"

namespace orv::install {

enum class RemoveOutcome {
  kRefused,  // the target is no installation (or no valid path); nothing removed
  kFailed,   // a file could not be removed; the manifest keeps naming it
  kRemoved,  // every listed file is gone (or kept as the user's)
};

// Removes every file the manifest of `target` lists whose bytes are still
// those installed; a file the user changed since is kept and reported
// through observer.Kept(file, ""), a file the user added is not listed and
// stays. Then the manifest goes, and the folders this left empty, the
// target last. Each file removed is shown through observer.Status first.
// Paths are walked from the target without following links: a file whose
// folder in the target is a link is left alone and named through
// observer.Skipped, and a target that is a link is refused.
RemoveOutcome UninstallFiles(const std::string& target, CopyObserver& observer);

}  // namespace orv::install
