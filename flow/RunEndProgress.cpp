/*
 * Copies the level bar's fill and label into this screen's own widgets when it is enabled, and
 * leaves them untouched when no bar is found.
 */
#include "flow/RunEndProgress.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/TextFormat.h"

namespace sf {

SF_REGISTER_COMPONENT(RunEndProgress)

namespace {
constexpr const char* kStoppedFormat = "{0}: {1} % of the way";
}  // namespace

void RunEndProgress::OnEnable() {
    if (!_source) _source = FindObjectOfType<LevelProgress>();
    if (!_source) return;
    const float progress = _source->Progress();
    if (_fill) _fill->SetFillAmount(progress);
    const std::string level = _source->_levelText ? _source->_levelText->text : std::string("Level");
    // Rounds to the nearest whole percent: 0.996 shows as 100.
    if (_levelText) _levelText->text = Format(kStoppedFormat, level, static_cast<int>(std::lround(progress * 100)));
}

}  // namespace sf
