#include "app/Window.h"

#include <cstdio>

namespace sf::app {

int RunWindow(const Options&) {
    std::fprintf(stderr, "slowfire: the window is not ready yet; use --headless\n");
    return 2;
}

}  // namespace sf::app
