/*
 * Start picks one analytics handle and reports the level's start on it; later wins and losses go
 * to the same handle.
 */
#include "flow/Marketing.h"

#include <climits>

#include "core/PlayerPrefsHelper.h"
#include "platform/Engine.h"
#include "platform/Errors.h"
#include "platform/Math.h"

namespace sf {

SF_REGISTER_COMPONENT(Marketing)

namespace {
constexpr const char* kBossSceneName = "BossScene";
constexpr const char* kBossLevelName = "boss_level";

ILevel& Handle(ILevel* level) {
    if (!level) throw MissingReferenceError("Marketing has no analytics level yet: it reports after its Start");
    return *level;
}
}  // namespace

void Marketing::Start() {
    curLevelNum = math::SaturatingAdd(PlayerPrefsHelper::ReadInt(GamePrefsKeys::Level), 1);
    // The boss handle goes by name, yet a boss win still advances the stored number.
    if (CurrentScene().name == kBossSceneName)
        kLevel = Analytics::Instance().GetLevel(kBossLevelName);
    else
        kLevel = Analytics::Instance().GetLevel(curLevelNum);
    LevelStart();
}

void Marketing::LevelStart() { Handle(kLevel).ProgressionStart(); }

void Marketing::LevelEnd() {
    Handle(kLevel).ProgressionComplete();
    // Writes the number fixed in Start, so a second win in one opening stores the same value.
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::Level, curLevelNum);
}

void Marketing::LevelFailed() { Handle(kLevel).ProgressionFailed(); }

}  // namespace sf
