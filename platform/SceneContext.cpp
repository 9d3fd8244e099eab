#include "platform/SceneContext.h"

namespace sf {
SF_REGISTER_COMPONENT(SceneContext)
}  // namespace sf
