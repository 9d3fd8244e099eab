#pragma once
// A scene load running over several frames. The loader updates it once a frame; the
// game polls it (a loading bar reads `progress`). `progress` climbs from 0 to 1 and
// reaches 1 in the frame the new scene replaces the old one, when `isDone` turns true.
// A load that fails (or is replaced by a later load) also ends with `isDone`, with
// `failed` set, `progress` where it stopped and the reasons in `errors`.
#include <string>
#include <vector>

namespace sf {

class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    std::vector<std::string> errors;
};

}  // namespace sf
