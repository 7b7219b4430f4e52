// vantrel [FILE]: the desktop program.
#include "ui/shell/VantrelApp.h"

int main(int argc, char** argv) { return VantrelMain(argc, argv); }
