/*
 * Destroys the whole game object, this component included, so callers must not rely on either
 * after LoadIT.
 */
#include "menus/loadingcustom.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(loadingcustom, engine::Behaviour)

void loadingcustom::Reflect(engine::TypeBuilder<loadingcustom>& t) {
    t.method("LoadIT", &loadingcustom::LoadIT);
}

void loadingcustom::LoadIT() {
    engine::Engine::Get().Destroy(&gameObject());
}
