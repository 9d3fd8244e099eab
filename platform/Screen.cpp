/*
 * Hands every caller the same ScreenInfo, built on first call.
 */
#include "platform/Screen.h"

namespace sf {

ScreenInfo& Screen() {
    static ScreenInfo screen;
    return screen;
}

}  // namespace sf
