// orvan: the diagram editor, and its command-line sub-commands.
#include "shell/app.h"

int main(int argc, char** argv) { return orv::RunProgram(argc, argv); }
