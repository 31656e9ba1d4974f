/*
 * Sends one named event to the analytics back end and logs the outcome.
 */
#include "ads/CustomAnalytics.hpp"

#include <exception>

#include "engine/core/Log.hpp"
#include "kits/analytics/AnalyticsBackend.hpp"

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
    kits::analytics::AnalyticsBackend* backend = kits::analytics::AnalyticsBackend::Get();
    if (!backend) return;
    engine::Log("level  {}", level);
    try {
        // For example, level "Forest" with number "3" is sent as "Forest_3". The success line
        // below is skipped if this throws.
        backend->LogEvent(level + "_" + levelNo);
        engine::Log("Analytics: logLevelStarted:{}:{}", level, levelNo);
    } catch (const std::exception& e) {
        engine::Log("Analytics: Error in Analytics: {}", e.what());
    }
}
