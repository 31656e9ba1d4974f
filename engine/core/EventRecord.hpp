#pragma once
// The analytics events the game has reported this run, by name, in order. The analytics back end
// receives what is reported here; scripts and tests ask whether an event was sent.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class EventRecord {
  public:
    static void Report(std::string name);
    static bool Has(std::string_view name);
    static const std::vector<std::string>& all();
    static void Clear();  // tests and a new run
};

}  // namespace engine
