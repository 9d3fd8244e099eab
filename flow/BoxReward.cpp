/*
 * Finds the GameManager once at start, then forwards the GiveReward operation, invoked by name, to
 * its SetReward.
 */
#include "flow/BoxReward.h"

#include "platform/Engine.h"

namespace sf {

SF_REGISTER_COMPONENT(BoxReward)

namespace {
constexpr const char* kGameControllerTag = "GameController";
}

void BoxReward::Start() {
    GameObject* controller = FindWithTag(kGameControllerTag);
    if (!controller) throw MissingReferenceError("no active object tagged \"GameController\" for the reward box");
    gameManager = &controller->RequireComponent<GameManager>();
}

// Needs Start to have run, since gameManager is set there; health 1 becomes 2, and 3 stays 3.
void BoxReward::GiveReward() { gameManager->SetReward(); }

bool BoxReward::InvokeOperation(std::string_view op) {
    return CallOperation<BoxReward>(op, {{"GiveReward", &BoxReward::GiveReward}});
}

}  // namespace sf
