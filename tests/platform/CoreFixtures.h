/*
 * Provides a component whose handlers append lines such as "crate.Awake" to one shared list, so
 * tests can compare the order of calls across objects. Nothing here empties the list; a test that
 * compares it has to clear it first.
 */
#pragma once
// Small components for the core tests: they record which handlers ran, in order.
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace sf::test {

// Being inline, the function has one static list for all source files that include it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public Component {
    SF_COMPONENT(Recorder)
public:
    std::string label = "r";
    int speed = 1;
    Ref<GameObject> target;
    Ref<Recorder> peer;
    template <class V>
    void Visit(V& v) {
        v("label", label);
        v("speed", speed);
        v("target", target);
        v("peer", peer);
    }
    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    // Only counted, so stepping frames does not fill the journal.
    void Update() override { ++updates; }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
    int updates = 0;
};

}  // namespace sf::test
