#pragma once
// One HTTP POST of a JSON body, with a time limit. The uploader's worker calls it; it never runs
// on the frame's thread.
#include <string>

namespace kits::analytics {

struct PostResult {
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string error;  // why there was no answer
    bool ok() const { return status >= 200 && status < 300; }
};

PostResult PostJson(const std::string& url, const std::string& body, long timeoutMs);

}  // namespace kits::analytics
