#pragma once
// One implementation of the busy level: built once, then driven frame by frame by
// the benchmark (or a test), and asked at the end what it counted.
#include <memory>

#include "bench/busy_level/Workload.h"

namespace sf::busy {

class BusySide {
public:
    virtual ~BusySide() = default;
    virtual const char* Name() const = 0;
    // Frame f = 1 ... kFrames: the script work of frame f and one physics step.
    virtual void RunFrame(int f) = 0;
    // What the run counted, with the end-of-run figures filled in.
    virtual Counts Finish() = 0;
};

// The workload on bare Bullet: the floor.
std::unique_ptr<BusySide> MakeBareBulletSide();
// The workload on our engine layer, as a game would write it.
std::unique_ptr<BusySide> MakeEngineSide();

}  // namespace sf::busy
