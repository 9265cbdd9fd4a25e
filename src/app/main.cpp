// orvan: the diagram editor, and its command-line sub-commands.
#include "app/app.h"

int main(int argc, char** argv) { return orv::RunProgram(argc, argv); }
