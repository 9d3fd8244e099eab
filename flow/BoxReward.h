#pragma once
// Lets a reward box in a level grant the game controller's reward. The level's content
// binds GiveReward to an event of the box; the controller is found by its tag, since
// a level is built long after the scene's injection has run.
#include <string_view>

#include "flow/GameManager.h"

namespace sf {

class BoxReward : public Component {
    SF_COMPONENT(BoxReward)
public:
    void GiveReward();

    void Start() override;
    bool InvokeOperation(std::string_view op) override;

private:
    Ref<GameManager> gameManager;  // found when the box starts
};

}  // namespace sf
