// vantrel [FILE]: the desktop program.
#include "shell/VantrelApp.h"

int main(int argc, char** argv) { return VantrelMain(argc, argv); }
