// vantrel [FILE]: the desktop program.
#include <optional>
#include <string>

#include "shell/VantrelApp.h"

int main(int argc, char** argv) {
    std::optional<std::string> file;
    if (argc > 1) file = argv[1];
    CVantrelApp app(argc, argv);
    return app.InitInstance(file);
}
