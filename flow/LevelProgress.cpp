/*
 * Each frame this finds the level last built, projects the player's position onto the line between
 * its two points, and shows the furthest share reached as the bar's fill.
 */
#include "flow/LevelProgress.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/Engine.h"
#include "platform/ui/TextFormat.h"
#include "player/Player.h"

namespace sf {

SF_REGISTER_COMPONENT(LevelProgress)

namespace {
constexpr const char* kLevelFormat = "Level {0}";
}  // namespace

// Sideways distance drops out: from (0,0,0) to (0,0,10), a player at (3,0,4) gives 40 / 100 = 0.4.
float LevelProgress::Along(Vec3 start, Vec3 end, Vec3 position) {
    const Vec3 way = end - start;
    const float length2 = glm::dot(way, way);
    if (length2 <= 1e-6f) return 0;
    return std::clamp(glm::dot(position - start, way) / length2, 0.f, 1.f);
}

void LevelProgress::Update() {
    if (!gameManager_) gameManager_ = FindObjectOfType<GameManager>();
    if (!gameManager_) return;
    sf::LevelsManager* levels = gameManager_->LevelsManager();
    LevelController* level = levels ? levels->BuiltLevel() : nullptr;
    if (!level) return;
    // The reset must precede the max below, or a new level would open with the old one's share.
    // The text is written only here, so it keeps its number when a win moves the index on.
    if (level_.get() != level) {
        level_ = Ref<LevelController>(level);
        progress_ = 0;
        if (_levelText) _levelText->text = Format(kLevelFormat, levels->CurrentLevel() + 1);
    }
    sf::Player* player = gameManager_->Player();
    if (player && level->startPoint && level->endPoint)
        progress_ = std::max(progress_, Along(level->startPoint->position(), level->endPoint->position(),
                                              player->transform().position()));
    if (_fill) _fill->SetFillAmount(progress_);
}

}  // namespace sf
