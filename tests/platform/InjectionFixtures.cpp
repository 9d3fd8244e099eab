/*
 * Registers the header's probe assets and components in one source file, apart from their class
 * definitions.
 */
#include "InjectionFixtures.h"

namespace sf::test {
SF_REGISTER_DATA_ASSET(ProbeConfigInstaller)
SF_REGISTER_DATA_ASSET(ProbeRecord)
SF_REGISTER_COMPONENT(ProbeHub)
SF_REGISTER_COMPONENT(ProbeBoss)
SF_REGISTER_COMPONENT(ProbePlayer)
SF_REGISTER_COMPONENT(ProbeInstaller)
SF_REGISTER_COMPONENT(ProbeNeedy)
}  // namespace sf::test
