#pragma once
// What a button click, a slider change or a toggle change calls: bindings set in content (a
// method of a component on a scene object, by name through the reflection registry, with an
// optional fixed argument) and closures added by code. Bindings run first, in content order.
//
// In content an event is an array of bindings:
//   "onClick": [{"target": "Canvas/Shop", "component": "Guns_Selection_KT1",
//                "method": "Select_Gun", "argument": 3}]
// "component" may be left out (the first component of the target that has the method) or be
// "GameObject" for the object's own SetActive(bool). Without "argument" a method that takes one
// gets the event's value (the slider's value, the toggle's state), or zero / false / empty.
// An object argument is written {"object": "Path/To/Object"}.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Value.hpp"

namespace engine::ui {

struct BindingArgument {
    Value value;  // monostate when none was given
    bool given() const { return !std::holds_alternative<std::monostate>(value); }
};

struct UiBinding {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    BindingArgument argument;

    // Calls the bound method; eventValue stands in for a missing argument. Logs a warning and
    // returns false when the target, the component or the method is missing.
    bool Invoke(const Value& eventValue = {}) const;
    static void Reflect(RecordBuilder<UiBinding>& b);
};

template <typename... A>
class UiEvent {
  public:
    using Listener = std::function<void(A...)>;
    std::vector<UiBinding> bindings;

    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(A... args) const {
        Value v = EventValue(args...);
        // Both lists copied first: a call may change them, or destroy the widget owning them.
        const std::vector<UiBinding> calls = bindings;
        const std::vector<Listener> ls = listeners_;
        for (const UiBinding& b : calls) b.Invoke(v);
        for (const Listener& l : ls) l(args...);
    }

  private:
    static Value EventValue() { return {}; }
    template <typename T>
    static Value EventValue(T v) {
        return Value(v);
    }
    std::vector<Listener> listeners_;
};

using ClickEvent = UiEvent<>;
using FloatEvent = UiEvent<float>;
using BoolEvent = UiEvent<bool>;

}  // namespace engine::ui
