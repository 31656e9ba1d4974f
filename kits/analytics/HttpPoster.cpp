/*
 * Sends a body with libcurl and blocks until an answer arrives or the time limit passes. A
 * completed exchange fills in the status, even for an HTTP error such as 404, while a transport
 * failure leaves the status at 0 and fills in the error text.
 */
#include "kits/analytics/HttpPoster.hpp"

#include <curl/curl.h>

#include <mutex>

namespace kits::analytics {

namespace {
// Claims every byte as consumed. A smaller return value would make libcurl abort the transfer, and
// without a callback the response would go to standard output.
size_t Discard(char*, size_t size, size_t n, void*) {
    return size * n;
}
}  // namespace

PostResult PostJson(const std::string& url, const std::string& body, long timeoutMs) {
    static std::once_flag init;
    // Global setup must not race between threads, so it runs once, at the first post.
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    PostResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "no HTTP client";
        return result;
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only the web: no file:// or other schemes, whatever the settings say.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying, which works because body outlives the blocking
    // perform call. The explicit size below spares it from searching for a terminating zero.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals for its timeouts, which would be unsuitable off the main
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    else
        result.error = curl_easy_strerror(code);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace kits::analytics
