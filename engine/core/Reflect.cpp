/*
 * Checks JSON values from content and turns them into field values, stopping at the first misfit
 * with an error that carries the file and JSON path. Failures throw through ReadContext::Fail, so
 * a single number or colour is assigned only once it has passed. References are merely queued,
 * because the object they name may not exist yet. The closing lines register the engine's own
 * component types during static initialisation.
 */
#include "engine/core/Reflect.hpp"

#include <cmath>
#include <limits>

namespace engine {

std::string JsonKind(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

namespace detail {

void WrongType(ReadContext& ctx, const char* expected, const json& j) {
    ctx.Fail(std::string("expected ") + expected + ", got " + JsonKind(j));
}

float ReadFloat(const json& j, ReadContext& ctx) {
    if (!j.is_number()) WrongType(ctx, "a number", j);
    double d = j.get<double>();
    // Tested while still a double, because converting a value beyond float's range is undefined:
    // 1e39 stops here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        ctx.Fail("number out of range for a float");
    return static_cast<float>(d);
}

// Null queues nothing, so the field keeps the null its reader stored before calling. Anything else
// must be a path string or an object whose single key is "prefab"; an extra key is an error.
void DeferReference(const json& j, ReadContext& ctx, const char* typeName,
                    std::function<std::string(GameObject*)> assign) {
    if (j.is_null()) return;
    if (j.is_string()) {
        ctx.Defer(j.get<std::string>(), false, std::move(assign));
        return;
    }
    if (j.is_object() && j.size() == 1 && j.contains("prefab") && j["prefab"].is_string()) {
        ctx.Defer(j["prefab"].get<std::string>(), true, std::move(assign));
        return;
    }
    ctx.Fail(std::string("expected a reference to a ") + typeName +
             " (an object path, {\"prefab\": NAME} or null), got " + JsonKind(j));
}

// Walks the keys of the JSON, not the table, so a field that content leaves out keeps the value it
// already had.
void ReadRecordFields(void* obj, const std::vector<FieldInfo>& fields, const char* recordName,
                      const json& j, ReadContext& ctx) {
    if (!j.is_object()) WrongType(ctx, "an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = nullptr;
        for (const auto& fi : fields)
            if (fi.name == it.key()) f = &fi;
        // Pushed before the unknown-field check, so that the error's path ends in the offending
        // key.
        JsonPathScope s(ctx, it.key());
        if (!f) ctx.Fail(std::string("unknown field of ") + recordName);
        f->read(obj, it.value(), ctx);
    }
}

}  // namespace detail

void FieldTraits<int>::read(int& v, const json& j, ReadContext& ctx) {
    if (!j.is_number_integer()) {
        if (j.is_number_float()) {
            double d = j.get<double>();
            // A whole number written as a float is accepted: 5.0 reads as 5, while 5.5 falls
            // through to the type error. The bound keeps the cast defined.
            if (d == std::floor(d) && std::fabs(d) < 2147483648.0) {
                v = static_cast<int>(d);
                return;
            }
        }
        detail::WrongType(ctx, "an integer", j);
    }
    // Taken as 64 bits so that 3000000000 is seen and refused instead of being altered by the
    // cast.
    auto i = j.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        ctx.Fail("integer out of range");
    v = static_cast<int>(i);
}

// One rotation has several sets of Euler angles, so these may differ from the angles that were
// read.
json FieldTraits<Quaternion>::write(const Quaternion& v) {
    const Vector3 e = Quat::ToEuler(v);
    return json::array({e.x, e.y, e.z});
}

void FieldTraits<Color>::read(Color& v, const json& j, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Reads two hex digits as 0..1: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        // It indexes without a bounds check, so the length must be tested first.
        auto hex = [&](size_t at) -> float {
            int value = 0;
            for (size_t k = at; k < at + 2; ++k) {
                char ch = s[k];
                int d = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
                if (d < 0) ctx.Fail("bad colour \"" + s + "\" (use #rrggbb or #rrggbbaa)");
                value = value * 16 + d;
            }
            return static_cast<float>(value) / 255.f;
        };
        if (s.size() != 7 && s.size() != 9)
            ctx.Fail("bad colour \"" + s + "\" (use #rrggbb or #rrggbbaa)");
        if (s[0] != '#') ctx.Fail("bad colour \"" + s + "\" (use #rrggbb or #rrggbbaa)");
        v = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        detail::WrongType(ctx, "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")", j);
    // Alpha starts at 1, so a three-number colour is opaque.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        JsonPathScope s(ctx, i);
        c[i] = detail::ReadFloat(j[i], ctx);
    }
    v = Color(c[0], c[1], c[2], c[3]);
}

}  // namespace engine

// The engine's own base types.
LONGSHOT_COMPONENT_NAMED(engine::Component, engine::Component, "Component")
LONGSHOT_COMPONENT_NAMED(engine::Behaviour, engine::Component, "Behaviour")
namespace {
// The factory is cleared after RegisterComponent, which would otherwise set it again.
const bool transformRegistered = [] {
    engine::detail::RegisterComponent<engine::Transform, engine::Component>("Transform");
    engine::TypeOf<engine::Transform>().create = nullptr;  // every object has exactly one
    return true;
}();
}  // namespace
