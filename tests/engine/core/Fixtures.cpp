/*
 * Registers the shared test components with their base type, engine::Behaviour.
 */
#include "Fixtures.hpp"

LONGSHOT_COMPONENT(coretest::Recorder, engine::Behaviour)
LONGSHOT_COMPONENT(coretest::EarlyRecorder, engine::Behaviour)
LONGSHOT_COMPONENT(coretest::Health, engine::Behaviour)
