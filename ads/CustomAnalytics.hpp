#pragma once
// The game's one way of reporting an analytics event: the name is `level` + "_" + `levelNo`.
// Errors of the back end are written to the log and go no further. Before the player has
// agreed to data collection there is no back end, and a report does nothing at all.
#include <string>

class CustomAnalytics {
  public:
    static void logLevelStarted(const std::string& level, const std::string& levelNo);
};
