/*
 * Gives ClickTarget its reflection table, so that its call counter and four handlers can be
 * reached by the names listed here.
 */
#include "UiFixture.hpp"

namespace uitest {

LONGSHOT_COMPONENT(ClickTarget, engine::Behaviour)
LONGSHOT_COMPONENT(PointerProbe, engine::Behaviour)

void ClickTarget::Reflect(engine::TypeBuilder<ClickTarget>& t) {
    t.field("calls", &ClickTarget::calls)
        .method("Count", &ClickTarget::Count)
        .method("Take", &ClickTarget::Take)
        .method("Level", &ClickTarget::Level)
        .method("Say", &ClickTarget::Say);
}

}  // namespace uitest
