/*
 * Hands each caller the same accumulator, built on first use.
 */
#include "bench/busy_level/FrameProbe.h"

namespace sf::busy {

FrameProbe& Probe() {
    static FrameProbe probe;
    return probe;
}

}  // namespace sf::busy
