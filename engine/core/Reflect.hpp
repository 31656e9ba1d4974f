/*
 * Turns a class's list of fields and methods into tables of type-erased functions, so that code
 * without knowledge of the class can fill, copy and call it. FieldTraits says how one kind of
 * value is handled, MakeField ties that to a member pointer, and the builders collect the results
 * in a RecordInfo or TypeInfo. A component passes through this when its registration constant is
 * initialised; a record's table is built on first use. References are queued on the ReadContext
 * with the address of their field, so what has been read must stay in place until the queue is
 * worked off.
 */
#pragma once
// Registration of component types, their designer fields and their callable methods.
//
//   // Gun.hpp
//   class Gun : public engine::Behaviour {
//   public:
//       int magazine = 5;
//       void Shoot();
//       engine::Routine GunParts();
//       static void Reflect(engine::TypeBuilder<Gun>& t);
//   };
//   // Gun.cpp
//   LONGSHOT_COMPONENT(Gun, engine::Behaviour)
//   void Gun::Reflect(engine::TypeBuilder<Gun>& t) {
//       t.field("magazine", &Gun::magazine).method("Shoot", &Gun::Shoot)
//        .routine("GunParts", &Gun::GunParts);
//   }
//
// Field kinds: bool, int, float, double, std::string, Vector2/3/4, Color, Quaternion (Euler
// degrees in content), enums (LONGSHOT_ENUM), std::vector of any kind, records (a struct with a
// static Reflect(engine::RecordBuilder<S>&)), Ref<GameObject> and Ref<AnyComponent>. Other
// modules add kinds (clips, materials) by specialising engine::FieldTraits<T>.
#include <nlohmann/json.hpp>

#include <array>
#include <concepts>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/ReadContext.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

using json = nlohmann::json;

// The wording includes an article so it fits straight into "expected ..., got ...".
std::string JsonKind(const json& j);

// Left undefined, so a field of an unsupported type fails to compile. The second parameter lets a
// specialisation cover a family of types through enable_if. The functions write() and referents()
// are optional: the concepts below detect them, and MakeField wires up only what exists.
template <typename T, typename = void>
struct FieldTraits;  // specialise to add a field kind: name(), read(), copy()

namespace detail {
[[noreturn]] void WrongType(ReadContext& ctx, const char* expected, const json& j);
float ReadFloat(const json& j, ReadContext& ctx);
// The array must hold exactly N numbers; neither missing nor extra ones are tolerated. Each index
// is pushed on the path while its element is read, so a bad second number of "position" is
// reported at /position/1.
template <size_t N>
std::array<float, N> ReadFloats(const json& j, ReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != N) WrongType(ctx, what, j);
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        JsonPathScope s(ctx, i);
        out[i] = ReadFloat(j[i], ctx);
    }
    return out;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static std::string name() { return "bool"; }
    static void read(bool& v, const json& j, ReadContext& ctx) {
        if (!j.is_boolean()) detail::WrongType(ctx, "a bool", j);
        v = j.get<bool>();
    }
    static void copy(bool& d, const bool& s, const CloneMap&) { d = s; }
    static json write(const bool& v) { return v; }
};

template <>
struct FieldTraits<int> {
    static std::string name() { return "int"; }
    static void read(int& v, const json& j, ReadContext& ctx);
    static void copy(int& d, const int& s, const CloneMap&) { d = s; }
    static json write(const int& v) { return v; }
};

template <>
struct FieldTraits<float> {
    static std::string name() { return "float"; }
    static void read(float& v, const json& j, ReadContext& ctx) { v = detail::ReadFloat(j, ctx); }
    static void copy(float& d, const float& s, const CloneMap&) { d = s; }
    static json write(const float& v) { return v; }
};

template <>
struct FieldTraits<double> {
    static std::string name() { return "double"; }
    static void read(double& v, const json& j, ReadContext& ctx) {
        if (!j.is_number()) detail::WrongType(ctx, "a number", j);
        v = j.get<double>();
    }
    static void copy(double& d, const double& s, const CloneMap&) { d = s; }
    static json write(const double& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static std::string name() { return "string"; }
    static void read(std::string& v, const json& j, ReadContext& ctx) {
        // Null is taken as an empty string, which lets content clear a default.
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) detail::WrongType(ctx, "a string", j);
        v = j.get<std::string>();
    }
    static void copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
    static json write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vector2> {
    static std::string name() { return "Vector2"; }
    static void read(Vector2& v, const json& j, ReadContext& ctx) {
        auto a = detail::ReadFloats<2>(j, ctx, "[x, y]");
        v = {a[0], a[1]};
    }
    static void copy(Vector2& d, const Vector2& s, const CloneMap&) { d = s; }
    static json write(const Vector2& v) { return json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vector3> {
    static std::string name() { return "Vector3"; }
    static void read(Vector3& v, const json& j, ReadContext& ctx) {
        auto a = detail::ReadFloats<3>(j, ctx, "[x, y, z]");
        v = {a[0], a[1], a[2]};
    }
    static void copy(Vector3& d, const Vector3& s, const CloneMap&) { d = s; }
    static json write(const Vector3& v) { return json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Vector4> {
    static std::string name() { return "Vector4"; }
    static void read(Vector4& v, const json& j, ReadContext& ctx) {
        auto a = detail::ReadFloats<4>(j, ctx, "[x, y, z, w]");
        v = {a[0], a[1], a[2], a[3]};
    }
    static void copy(Vector4& d, const Vector4& s, const CloneMap&) { d = s; }
    static json write(const Vector4& v) { return json::array({v.x, v.y, v.z, v.w}); }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
    static std::string name() { return "Color"; }
    static void read(Color& v, const json& j, ReadContext& ctx);
    static void copy(Color& d, const Color& s, const CloneMap&) { d = s; }
    static json write(const Color& v) { return json::array({v.r, v.g, v.b, v.a}); }
};

// Rotations: Euler angles in degrees [x, y, z].
template <>
struct FieldTraits<Quaternion> {
    static std::string name() { return "rotation"; }
    static void read(Quaternion& v, const json& j, ReadContext& ctx) {
        auto a = detail::ReadFloats<3>(j, ctx, "Euler angles [x, y, z]");
        v = Quat::Euler(a[0], a[1], a[2]);
    }
    static void copy(Quaternion& d, const Quaternion& s, const CloneMap&) { d = s; }
    static json write(const Quaternion& v);
};

// Enums: register names with LONGSHOT_ENUM(Type, "First", "Second", ...); content may give the
// name or the number.
template <typename E>
struct EnumNames;

// Names are matched to values by position, so the enumerators must run 0, 1, 2 and so on in the
// order of the names. With "First" and "Second" registered, "Second" and 1 both give the value 1,
// and 2 is refused.
template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string name() { return "enum"; }
    static void read(E& v, const json& j, ReadContext& ctx) {
        const auto& names = EnumNames<E>::names();
        if (j.is_number_integer()) {
            auto i = j.get<int64_t>();
            if (i < 0 || i >= static_cast<int64_t>(names.size()))
                ctx.Fail("enum value " + std::to_string(i) + " is out of range");
            v = static_cast<E>(i);
            return;
        }
        if (!j.is_string()) detail::WrongType(ctx, "an enum name", j);
        const std::string s = j.get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) {
                v = static_cast<E>(i);
                return;
            }
        // Collected only on failure, so the message can list every accepted name.
        std::string all;
        for (const auto& n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        ctx.Fail("unknown value \"" + s + "\" (one of: " + all + ")");
    }
    static void copy(E& d, const E& s, const CloneMap&) { d = s; }
    static json write(const E& v) {
        const auto& names = EnumNames<E>::names();
        // A value without a name is written as its number, so it is not lost and the lookup stays
        // within the list.
        const auto i = static_cast<size_t>(v);
        return i < names.size() ? json(names[i]) : json(static_cast<int64_t>(i));
    }
};

// Use it at global scope, since the specialisation is named through engine::, and before the
// enum's first use as a field. The list is a local static, built on first call, so it is ready
// even when asked for during static initialisation.
#define LONGSHOT_ENUM(Type, ...)                                  \
    template <>                                                   \
    struct engine::EnumNames<Type> {                              \
        static const std::vector<std::string>& names() {          \
            static const std::vector<std::string> n{__VA_ARGS__}; \
            return n;                                             \
        }                                                         \
    };

// Kinds a script can read back, and kinds that hold references to objects.
template <typename T>
concept Writable = requires(const T& v) {
    { FieldTraits<T>::write(v) } -> std::convertible_to<json>;
};
// A kind takes part simply by having a static referents() of this shape.
template <typename T>
concept HoldsReferents = requires(const T& v, std::vector<Object*>& out) {
    FieldTraits<T>::referents(v, out);
};

// Handles elements through their own kind's traits, so vectors nest and may hold records or
// references. It can be written or asked for its referents only if its elements can.
template <typename T>
struct FieldTraits<std::vector<T>> {
    static std::string name() { return "array of " + FieldTraits<T>::name(); }
    static void read(std::vector<T>& v, const json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) detail::WrongType(ctx, "an array", j);
        // Emptied before it is sized, so every element starts from its defaults; otherwise a
        // record that omits a field would keep the value of the element that stood there before.
        v.clear();
        v.resize(j.size());  // sized first: deferred references keep pointers into it
        for (size_t i = 0; i < j.size(); ++i) {
            JsonPathScope s(ctx, i);
            FieldTraits<T>::read(v[i], j[i], ctx);
        }
    }
    // Goes element by element instead of assigning the whole vector, because references inside
    // have to pass through the clone map.
    static void copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(d[i], s[i], m);
    }
    static json write(const std::vector<T>& v) requires Writable<T> {
        json out = json::array();
        for (const T& e : v) out.push_back(FieldTraits<T>::write(e));
        return out;
    }
    // Appends to the caller's list, so nested vectors come out as one flat sequence.
    static void referents(const std::vector<T>& v,
                          std::vector<Object*>& out) requires HoldsReferents<T> {
        for (const T& e : v) FieldTraits<T>::referents(e, out);
    }
};

// ---- references ----
// In content: "Path/From/A/Root" (an object of the same file), {"prefab": "Name"}, or null.
namespace detail {
void DeferReference(const json& j, ReadContext& ctx, const char* typeName,
                    std::function<std::string(GameObject*)> assign);
}

template <>
struct FieldTraits<Ref<GameObject>> {
    static std::string name() { return "GameObject"; }
    static void read(Ref<GameObject>& v, const json& j, ReadContext& ctx) {
        // Cleared at once, so null in content overrides a default and the field reads as null
        // until the path is resolved.
        v = nullptr;
        // The lambda holds the field by reference and runs after reading has finished. Moving or
        // destroying the field before then, for instance by resizing the vector it sits in, would
        // leave it writing to dead memory.
        detail::DeferReference(j, ctx, "GameObject", [&v](GameObject* go) {
            v = go;
            return std::string();
        });
    }
    // The map chooses the target, so a reference within a copied hierarchy is not just assigned
    // across.
    static void copy(Ref<GameObject>& d, const Ref<GameObject>& s, const CloneMap& m) {
        d = m.remap(s.get());
    }
    // The test resolves the handle, so a destroyed object is written as null, just like a handle
    // that was never set.
    static json write(const Ref<GameObject>& v) { return v ? json(v->name) : json(); }
    static void referents(const Ref<GameObject>& v, std::vector<Object*>& out) {
        // Unset and destroyed references are pushed as null pointers, so whoever reads the list
        // has to allow for them.
        out.push_back(v.get());
    }
};

// Content names the game object, not the component. The component is looked up by the field's type
// when the queue is resolved, by which time the object can have its components.
template <typename T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string name() { return "reference"; }
    static void read(Ref<T>& v, const json& j, ReadContext& ctx) {
        v = nullptr;
        detail::DeferReference(j, ctx, "component", [&v](GameObject* go) {
            T* c = go->GetComponent<T>();
            // The returned text reports the misfit; the field stays null.
            if (!c) return "object '" + go->name + "' has no component of the field's type";
            v = c;
            return std::string();
        });
    }
    static void copy(Ref<T>& d, const Ref<T>& s, const CloneMap& m) { d = m.remap(s.get()); }
    static json write(const Ref<T>& v) { return v ? json(v->name()) : json(); }
    static void referents(const Ref<T>& v, std::vector<Object*>& out) { out.push_back(v.get()); }
};

// ---- records ----
template <typename S>
class RecordBuilder;

// Declared ahead because the record traits below use it before its body can be given.
template <typename S>
RecordInfo& RecordOf();

// True for a struct whose static Reflect accepts a RecordBuilder of that same struct. A
// component's Reflect takes a TypeBuilder instead, so components are not mistaken for records.
template <typename S>
concept Record = requires(RecordBuilder<S>& b) {
    S::Reflect(b);
};

template <typename S>
struct FieldTraits<S, std::enable_if_t<Record<S>>> {
    static std::string name() { return RecordOf<S>().name; }
    static void read(S& v, const json& j, ReadContext& ctx);
    // Copies registered fields only; any other member of the destination keeps its value.
    static void copy(S& d, const S& s, const CloneMap& m) {
        for (const auto& f : RecordOf<S>().fields) f.copy(&d, &s, m);
    }
    static json write(const S& v) {
        json out = json::object();
        // Fields of a kind without write() have an empty function here and are left out of the
        // result.
        for (const auto& f : RecordOf<S>().fields)
            if (f.write) out[f.name] = f.write(&v);
        return out;
    }
};

namespace detail {
void ReadRecordFields(void* obj, const std::vector<FieldInfo>& fields, const char* recordName,
                      const json& j, ReadContext& ctx);

// Hides the owner's type behind void pointers so that fields of different classes fit one table.
// The captured member pointer is applied after a cast to Owner, so callers must pass the address
// of an actual Owner; nothing checks it at run time.
template <typename Owner, typename F>
FieldInfo MakeField(const char* name, F Owner::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<F>::name();
    f.read = [member](void* owner, const json& j, ReadContext& ctx) {
        FieldTraits<F>::read(static_cast<Owner*>(owner)->*member, j, ctx);
    };
    f.copy = [member](void* dst, const void* src, const CloneMap& m) {
        FieldTraits<F>::copy(static_cast<Owner*>(dst)->*member,
                             static_cast<const Owner*>(src)->*member, m);
    };
    // Left empty when the kind cannot be written, so callers test the function before using it.
    if constexpr (Writable<F>)
        f.write = [member](const void* owner) {
            return json(FieldTraits<F>::write(static_cast<const Owner*>(owner)->*member));
        };
    // Likewise filled only for kinds that hold references.
    if constexpr (HoldsReferents<F>)
        f.referents = [member](const void* owner) {
            std::vector<Object*> out;
            FieldTraits<F>::referents(static_cast<const Owner*>(owner)->*member, out);
            return out;
        };
    return f;
}
}  // namespace detail

// Appends fields to the RecordInfo in the order they are named. It keeps a reference to that
// RecordInfo, so it is meant to live only for the length of a Reflect call.
template <typename S>
class RecordBuilder {
  public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    // The record's name in content error messages ("unknown field of Level").
    RecordBuilder& name(const char* recordName) {
        info_.name = recordName;
        return *this;
    }
    template <typename F>
    RecordBuilder& field(const char* name, F S::*member) {
        info_.fields.push_back(detail::MakeField<S>(name, member));
        return *this;
    }

  private:
    RecordInfo& info_;
};

template <typename S>
RecordInfo& RecordOf() {
    // Runs Reflect once, on first use, and keeps the table from then on. A record must not contain
    // itself, even inside a vector: MakeField asks for the field's type name, which would enter
    // this initialiser again while it is still running.
    static RecordInfo info = [] {
        RecordInfo r;
        RecordBuilder<S> b(r);
        S::Reflect(b);
        return r;
    }();
    return info;
}

// Defined down here because ReadRecordFields has to be declared before it can be called by its
// qualified name.
template <typename S>
void FieldTraits<S, std::enable_if_t<Record<S>>>::read(S& v, const json& j, ReadContext& ctx) {
    detail::ReadRecordFields(&v, RecordOf<S>().fields, RecordOf<S>().name.c_str(), j, ctx);
}

// ---- component types ----
template <typename T>
class TypeBuilder {
  public:
    // Writes straight into the given TypeInfo, so each chained call takes effect immediately.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Also accepts a member inherited from a base C of T. A reserved name throws, and since
    // registration runs during static initialisation, that ends the program at startup.
    template <typename F, typename C>
    TypeBuilder& field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        // Content uses these keys for the component itself.
        if (std::string_view(name) == "type" || std::string_view(name) == "enabled")
            throw std::logic_error(info_.name + ": a field may not be called \"" + name + "\"");
        // Converted to a member of T because the stored functions cast the owner to T; for a base
        // that does not sit at the start of T, the conversion adjusts the offset.
        info_.fields.push_back(detail::MakeField<T, F>(name, static_cast<F T::*>(member)));
        return *this;
    }

    // The argument passed at call time is ignored. The component is cast to T without a check, so
    // the stored function may only be used on a T or a class derived from it.
    template <typename C>
    TypeBuilder& method(const char* name, void (C::*m)()) {
        MethodInfo mi;
        mi.name = name;
        mi.invoke = [m](Component& c, const Value&) { (static_cast<T&>(c).*m)(); };
        info_.methods.push_back(std::move(mi));
        return *this;
    }
    // The parameter type is decayed, so a method taking const std::string& is registered as a
    // String argument and receives a temporary that lasts for the call.
    template <typename C, typename A>
    TypeBuilder& method(const char* name, void (C::*m)(A)) {
        MethodInfo mi;
        mi.name = name;
        mi.arg = KindOf<std::decay_t<A>>();
        mi.invoke = [m](Component& c, const Value& v) {
            (static_cast<T&>(c).*m)(Unwrap<std::decay_t<A>>(v));
        };
        info_.methods.push_back(std::move(mi));
        return *this;
    }
    // Fills startRoutine instead of invoke, which is how the two sorts of method are told apart.
    // The Routine is handed back to the caller.
    template <typename C>
    TypeBuilder& routine(const char* name, Routine (C::*m)()) {
        MethodInfo mi;
        mi.name = name;
        mi.startRoutine = [m](Component& c, const Value&) { return (static_cast<T&>(c).*m)(); };
        info_.methods.push_back(std::move(mi));
        return *this;
    }
    // Such a routine should take its argument by value: the unwrapped value is a temporary that is
    // gone once this call returns, while the Routine lives on.
    template <typename C, typename A>
    TypeBuilder& routine(const char* name, Routine (C::*m)(A)) {
        MethodInfo mi;
        mi.name = name;
        mi.arg = KindOf<std::decay_t<A>>();
        mi.startRoutine = [m](Component& c, const Value& v) {
            return (static_cast<T&>(c).*m)(Unwrap<std::decay_t<A>>(v));
        };
        info_.methods.push_back(std::move(mi));
        return *this;
    }
    // Runs this type's callbacks before (lower) or after (higher) other types'.
    TypeBuilder& order(int executionOrder) {
        // A plain assignment, so the last call wins.
        info_.executionOrder = executionOrder;
        return *this;
    }

  private:
    // Decided at compile time from the decayed type. The assertion's condition depends on A, so it
    // fires only when an unsupported type reaches the last branch, not whenever the header is
    // included.
    template <typename A>
    static constexpr ArgKind KindOf() {
        if constexpr (std::is_same_v<A, bool>)
            return ArgKind::Bool;
        else if constexpr (std::is_same_v<A, int>)
            return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float>)
            return ArgKind::Float;
        else if constexpr (std::is_same_v<A, std::string>)
            return ArgKind::String;
        else if constexpr (std::is_same_v<A, GameObject*>)
            return ArgKind::Object;
        else
            static_assert(
                sizeof(A) == 0,
                "methods take no argument, or one bool, int, float, string or GameObject*");
    }
    // A value of the wrong kind does not fail and is not converted: a float method handed the int
    // 3 receives 0.0, and a string method an empty string.
    template <typename A>
    static A Unwrap(const Value& v) {
        if constexpr (std::is_same_v<A, GameObject*>) {
            // Objects travel as handles, so one destroyed before the call arrives as a null
            // pointer.
            auto* r = std::get_if<Ref<GameObject>>(&v);
            return r ? r->get() : nullptr;
        } else {
            auto* p = std::get_if<A>(&v);
            return p ? *p : A{};
        }
    }
    TypeInfo& info_;
};

namespace detail {
// A member pointer's type names the class that declares the function. If Gun overrides Update,
// &Gun::Update is a void (Gun::*)(); if the one from Component is merely inherited, it is a void
// (Component::*)() and this gives false. An override in a class between the two counts as well.
template <typename T, typename M>
constexpr bool Declares() {
    return !std::is_same_v<M, void (Component::*)()>;
}

// Fills in the TypeInfo and then publishes it. Callback overrides must be public and not
// overloaded, because their addresses are taken here by name.
template <typename T, typename Base>
void RegisterComponent(const char* name) {
    TypeInfo& info = TypeOf<T>();
    info.name = name;
    // The root type is registered with itself as its base; skipping that case keeps the chain of
    // bases from looping.
    if constexpr (!std::is_same_v<T, Base>) info.base = &TypeOf<Base>();
    // Abstract types can be registered as bases but get no factory.
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    info.isBehaviour = std::is_base_of_v<Behaviour, T>;
    // The flags record which per-frame callbacks the type really provides.
    info.hasCallback[kFixedUpdate] = Declares<T, decltype(&T::FixedUpdate)>();
    info.hasCallback[kUpdate] = Declares<T, decltype(&T::Update)>();
    info.hasCallback[kLateUpdate] = Declares<T, decltype(&T::LateUpdate)>();
    info.hasCallback[kOnGUI] = Declares<T, decltype(&T::OnGUI)>();
    // A Reflect inherited from a base that takes the base's own builder does not accept this one,
    // so the type then adds no fields here and the base's are not listed twice.
    if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
    // Added last, when the description is complete, because the registry is handed its address.
    TypeRegistry::Get().Add(&info);
}
}  // namespace detail

#define LONGSHOT_CONCAT_(a, b) a##b
#define LONGSHOT_CONCAT(a, b) LONGSHOT_CONCAT_(a, b)
// Registers a component type under a name (content files use it as "type").
#define LONGSHOT_COMPONENT_NAMED(Type, Base, Name)                                                 \
    namespace {                                                                                    \
    const bool LONGSHOT_CONCAT(registered_,                                                        \
                               __LINE__) = (::engine::detail::RegisterComponent<Type, Base>(Name), \
                                            true);                                                 \
    }
// The name is the type exactly as spelled, so Gun registers as "Gun". A type given with its
// namespace would carry it into content; LONGSHOT_COMPONENT_NAMED sets a shorter name.
#define LONGSHOT_COMPONENT(Type, Base) LONGSHOT_COMPONENT_NAMED(Type, Base, #Type)

}  // namespace engine
