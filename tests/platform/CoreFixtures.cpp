/*
 * Registers Recorder as a component, so scene content can name it.
 */
#include "CoreFixtures.h"

using sf::test::Recorder;
SF_REGISTER_COMPONENT(Recorder)
