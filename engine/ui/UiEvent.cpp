/*
 * Carries a content binding from JSON to a call on a live object. At load, ReadBindings fills the
 * reflected fields and checks method, component and argument against the type registry, leaving
 * the check on the target itself to a deferred step. When the event fires, UiBinding::Invoke looks
 * the method up again on the actual target, converts the fixed argument or the event's value with
 * the same ConvertValue, and then invokes the method or starts it as a routine. Bad content ends
 * in ctx.Fail, while a call that cannot be made logs a warning and returns false.
 */
#include "engine/ui/UiEvent.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/ui/UiEventField.hpp"

namespace engine {

void FieldTraits<ui::BindingArgument>::read(ui::BindingArgument& v, const json& j,
                                            ReadContext& ctx) {
    if (j.is_null()) {
        v.value = std::monostate{};
    } else if (j.is_boolean()) {
        v.value = j.get<bool>();
    } else if (j.is_number_integer()) {
        // Integers are tested before numbers in general because an integer passes is_number too: 3
        // is kept as an int, 3.5 goes on to the float branch.
        int i = 0;
        FieldTraits<int>::read(i, j, ctx);
        v.value = i;
    } else if (j.is_number()) {
        v.value = j.get<float>();
    } else if (j.is_string()) {
        v.value = j.get<std::string>();
    } else if (j.is_object() && j.size() == 1 && j.contains("object")) {
        // The variant has to hold a Ref before std::get below can hand it to the reader.
        v.value = Ref<GameObject>();
        JsonPathScope s(ctx, "object");
        // The variant keeps its Ref in place from here on: the deferred assignment writes it.
        FieldTraits<Ref<GameObject>>::read(std::get<Ref<GameObject>>(v.value), j["object"], ctx);
    } else {
        ctx.Fail("expected a bool, a number, a string or {\"object\": PATH} as the argument, got " +
                 JsonKind(j));
    }
}

// An object argument goes through the clone map like any other reference; the remaining kinds are
// copied as they are.
void FieldTraits<ui::BindingArgument>::copy(ui::BindingArgument& d, const ui::BindingArgument& s,
                                            const CloneMap& m) {
    if (auto* r = std::get_if<Ref<GameObject>>(&s.value))
        d.value = Ref<GameObject>(m.remap(r->get()));
    else
        d.value = s.value;
}

}  // namespace engine

namespace engine::ui {

namespace {

// Record names for load errors ("unknown field of UI binding").
const bool kNamed = (RecordOf<UiBinding>().name = "UI binding", true);

// Worded to stand before " argument" in the load error: "which takes no argument", "which takes a
// bool argument".
const char* KindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
        case ArgKind::Object:
            return "an object";
    }
    return "?";
}

// The type of each literal picks the variant's alternative, so 0 and 0.f are not interchangeable;
// None gives the empty value.
Value DefaultOf(ArgKind k) {
    switch (k) {
        case ArgKind::Bool:
            return false;
        case ArgKind::Int:
            return 0;
        case ArgKind::Float:
            return 0.f;
        case ArgKind::String:
            return std::string();
        case ArgKind::Object:
            return Ref<GameObject>();
        case ArgKind::None:
            break;
    }
    return {};
}

bool IsGameObjectCall(const UiBinding& b) {
    return b.component == "GameObject";
}

}  // namespace

void UiBinding::Reflect(RecordBuilder<UiBinding>& b) {
    b.field("target", &UiBinding::target)
        .field("component", &UiBinding::component)
        .field("method", &UiBinding::method)
        .field("argument", &UiBinding::argument);
}

bool UiBinding::Invoke(const Value& eventValue) const {
    GameObject* go = target.get();
    if (!go) {
        LogWarning("UI binding '{}': the target object is missing or destroyed", method);
        return false;
    }
    // An argument written as null counts as not given, so the event's value is used then too.
    const Value& given = argument.given() ? argument.value : eventValue;
    if (IsGameObjectCall(*this)) {
        Value on;
        if (method != "SetActive" || !ConvertValue(given, ArgKind::Bool, on)) {
            LogWarning("UI binding on '{}': GameObject has no method '{}' taking {}", go->name,
                       method, DescribeValue(given));
            return false;
        }
        go->SetActive(std::get<bool>(on));
        return true;
    }
    Component* c = nullptr;
    const MethodInfo* m = nullptr;
    if (!component.empty()) {
        c = go->GetComponent(component);
        if (c) m = c->type().FindMethod(method);
    } else {
        // Component order decides when several have the method. The call is made after the loop,
        // so it cannot disturb the iteration.
        for (const auto& comp : go->components())
            if ((m = comp->type().FindMethod(method))) {
                c = comp.get();
                break;
            }
    }
    if (!c || !m) {
        LogWarning("UI binding on '{}': no {} with a method '{}'", go->name,
                   component.empty() ? std::string("component") : component, method);
        return false;
    }
    Value arg;
    if (!ConvertValue(given, m->arg, arg)) {
        // Only an argument fixed in content can cancel the call by not fitting.
        if (argument.given()) {
            LogWarning("UI binding {}.{}: {} does not fit its parameter", c->type().name, method,
                       DescribeValue(given));
            return false;
        }
        arg = DefaultOf(m->arg);  // the event's own value does not fit: the method's zero
    }
    if (m->isRoutine()) {
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->StartCoroutine(method, arg);
        return true;
    }
    m->invoke(*c, arg);
    return true;
}

void ReadBindings(std::vector<UiBinding>& bindings, const json& j, ReadContext& ctx) {
    FieldTraits<std::vector<UiBinding>>::read(bindings, j, ctx);
    for (size_t i = 0; i < bindings.size(); ++i) {
        const UiBinding& b = bindings[i];
        JsonPathScope at(ctx, i);
        if (b.method.empty()) ctx.Fail("a binding needs a \"method\"");
        if (IsGameObjectCall(b)) {
            if (b.method != "SetActive")
                ctx.Fail("GameObject has no bindable method '" + b.method + "' (only SetActive)");
            continue;
        }
        if (b.component.empty()) continue;  // found on the target when called
        const TypeInfo* type = TypeRegistry::Get().Find(b.component);
        // The next line dereferences type, so this relies on Fail not returning; the same holds
        // for m below.
        if (!type) ctx.Fail("unknown component type '" + b.component + "'");
        const MethodInfo* m = type->FindMethod(b.method);
        if (!m) ctx.Fail(b.component + " has no method '" + b.method + "'");
        // Only the success of the conversion matters here and the result is dropped: a misfit
        // stops the load instead of showing up when the event fires.
        Value converted;
        if (b.argument.given() && !ConvertValue(b.argument.value, m->arg, converted))
            ctx.Fail("argument " + DescribeValue(b.argument.value) + " does not fit " +
                     b.component + "." + b.method + ", which takes " + KindName(m->arg) +
                     " argument");
        // The target is a reference that may not be resolved yet, so its component is checked
        // later. The callback returns an empty string for success and the error text otherwise. It
        // copies the component's name instead of keeping b, which refers to a vector element that
        // may have moved or gone by then.
        if (j[i].contains("target")) {
            JsonPathScope t(ctx, "target");
            detail::DeferReference(j[i]["target"], ctx, "GameObject",
                                   [type, name = b.component](GameObject* go) -> std::string {
                                       if (go->GetComponent(*type)) return {};
                                       return "object '" + go->name + "' has no " + name;
                                   });
        }
    }
}

}  // namespace engine::ui
