/*
 * Registers the header's two recording components in one source file, however many tests include
 * the header.
 */
#include "FlowFixtures.h"

namespace sf::test {
SF_REGISTER_COMPONENT(TestPerson)
SF_REGISTER_COMPONENT(TestProp)
}  // namespace sf::test
