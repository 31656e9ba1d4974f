#pragma once
// Field reading for UI events (include in the .cpp that registers an event field). A binding
// that names an unknown component type or a method its type lacks, or whose argument cannot be
// passed to the method, fails the load with one line; so does a target without the component.
#include "engine/core/Reflect.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

template <>
struct FieldTraits<ui::BindingArgument> {
    static std::string name() { return "binding argument"; }
    static void read(ui::BindingArgument& v, const json& j, ReadContext& ctx);
    static void copy(ui::BindingArgument& d, const ui::BindingArgument& s, const CloneMap& m);
};

namespace ui {
void ReadBindings(std::vector<UiBinding>& bindings, const json& j, ReadContext& ctx);
}

template <typename... A>
struct FieldTraits<ui::UiEvent<A...>> {
    static std::string name() { return "UI event"; }
    static void read(ui::UiEvent<A...>& v, const json& j, ReadContext& ctx) {
        ui::ReadBindings(v.bindings, j, ctx);
    }
    // Clones keep the content bindings (remapped into the clone) but not code's closures.
    static void copy(ui::UiEvent<A...>& d, const ui::UiEvent<A...>& s, const CloneMap& m) {
        FieldTraits<std::vector<ui::UiBinding>>::copy(d.bindings, s.bindings, m);
    }
};

}  // namespace engine
