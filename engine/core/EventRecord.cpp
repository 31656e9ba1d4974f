/*
 * Keeps one process-wide list of event names in the order reported, repeats included, and searches
 * it from the front.
 */
#include "engine/core/EventRecord.hpp"

#include <algorithm>

namespace engine {

namespace {
// Built on first use, so it exists even for calls during static initialisation.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
}  // namespace

void EventRecord::Report(std::string name) {
    Events().push_back(std::move(name));
}

bool EventRecord::Has(std::string_view name) {
    const auto& e = Events();
    return std::find(e.begin(), e.end(), name) != e.end();
}

const std::vector<std::string>& EventRecord::all() {
    return Events();
}

void EventRecord::Clear() {
    Events().clear();
}

}  // namespace engine
