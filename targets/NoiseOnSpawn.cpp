/*
 * Reports one noise to the animal AI from Start, at the position the object has at that moment.
 */
#include "targets/NoiseOnSpawn.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "kits/ai/AnimalAI.hpp"

LONGSHOT_COMPONENT(NoiseOnSpawn, engine::Behaviour)

void NoiseOnSpawn::Reflect(engine::TypeBuilder<NoiseOnSpawn>& t) {
    t.field("radius", &NoiseOnSpawn::radius);
}

void NoiseOnSpawn::Start() {
    kits::AnimalAI::Noise(transform().position(), radius);
}
