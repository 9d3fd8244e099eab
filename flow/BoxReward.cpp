/*
 * Start finds the controller by tag and keeps its GameManager for GiveReward, which can also be
 * called by name through InvokeOperation.
 */
#include "flow/BoxReward.h"

#include "core/GameConstants.h"
#include "platform/Engine.h"

namespace sf {

SF_REGISTER_COMPONENT(BoxReward)

void BoxReward::Start() {
    GameObject* controller = FindWithTag(Tags::GameController);
    if (!controller) throw MissingReferenceError("no active object tagged \"GameController\" for the reward box");
    gameManager = &controller->RequireComponent<GameManager>();
}

// Start must have run first, since it sets gameManager.
void BoxReward::GiveReward() { gameManager->SetReward(); }

bool BoxReward::InvokeOperation(std::string_view op) {
    return CallOperation<BoxReward>(op, {{"GiveReward", &BoxReward::GiveReward}});
}

}  // namespace sf
