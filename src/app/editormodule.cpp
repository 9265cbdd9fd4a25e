// The entry of the editor library (see app/editorstart.h): the only name
// the library shows.
#include "app/editorstart.h"

extern "C" __attribute__((visibility("default"))) int orvan_run_editor(int argc, char** argv) {
  return orv::RunEditor(argc, argv);
}
