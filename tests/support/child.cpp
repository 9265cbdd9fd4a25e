/*
 * Registrations fill one name-to-function map, from which the environment variable picks the
 * helper to run.
 */
#include "support/child.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace orv::test {

namespace {
// Built on first use, so registration works during static initialisation in any order.
std::map<std::string, ChildMain>& Children() {
  static std::map<std::string, ChildMain> children;
  return children;
}
}  // namespace

RegisterChild::RegisterChild(const char* name, ChildMain run) { Children()[name] = run; }

bool RunChildIfAsked(int* status) {
  const char* name = std::getenv(kChildVariable);
  if (!name || !*name) return false;
  auto it = Children().find(name);
  if (it == Children().end()) {
    // An unknown name still counts as asked: true, status 2.
    std::fprintf(stderr, "no test helper %s\n", name);
    *status = 2;
  } else {
    *status = it->second();
  }
  return true;
}

}  // namespace orv::test
