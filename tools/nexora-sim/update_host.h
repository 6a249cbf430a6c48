#pragma once

#include "faults.h"

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace sim {

// A static web host behind a caching edge: files are read from the update
// directory, kept for max-age seconds, and read afresh when a request says
// "Cache-Control: no-cache".
class UpdateHost
{
public:
    UpdateHost(std::string dir, int maxAge);

    // Where the built-in manifest points when no directory is given.
    void setBaseUrl(std::string url) { m_baseUrl = std::move(url); }

    // Answers a single byte range with 206 (416 past the end) unless told to ignore it, as a
    // host without range support would.
    Outgoing serve(const httplib::Request &req, const std::string &file, bool ignoreRange = false);
    void forget();

private:
    struct Cached
    {
        std::string content;
        std::string etag;
        std::string lastModified;
        std::chrono::steady_clock::time_point fetched;
    };

    std::optional<Cached> readFile(const std::string &file) const;

    std::string m_dir;
    int m_maxAge;
    std::string m_baseUrl;
    std::mutex m_mutex;
    std::map<std::string, Cached> m_cache;
};

} // namespace sim
