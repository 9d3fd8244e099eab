#pragma once
// The windowed game: an SDL2 window with a GL ES 3 context (desktop GL 3.3 where ES
// is missing), the frame loop at the target frame rate, sound, mouse and touch input.
// With --screenshot it renders offscreen and writes a PNG after the asked frames.
#include "app/CommandLine.h"

namespace sf::app {

int RunWindow(const Options& options);

}  // namespace sf::app
