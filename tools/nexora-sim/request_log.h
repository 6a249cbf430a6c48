#pragma once

#include "util.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace sim {

struct LoggedRequest
{
    std::uint64_t seq = 0;
    std::string time;
    std::string method;
    std::string target;
    std::string route;
    Fields headers;
    std::string contentType;
    bool multipart = false;
    Fields fields;
    Json checks = Json::object(); // what the server made of the credentials
    int status = 0; // 0 while the answer is still being made
    std::string fault;
};

// The requests received, for tests that check exactly what a client sent.
// Tokens and password hashes are masked unless the server was started with
// --log-secrets.
class RequestLog
{
public:
    RequestLog(std::size_t limit, bool showSecrets)
        : m_limit(limit)
        , m_showSecrets(showSecrets)
    { }

    std::uint64_t add(LoggedRequest entry);
    void finish(std::uint64_t seq, int status, std::string fault, Json checks);
    // Entries after `since`, optionally only those of one route.
    Json list(std::string_view route, std::uint64_t since) const;
    void clear();

private:
    void mask(LoggedRequest &entry) const;

    mutable std::mutex m_mutex;
    std::deque<LoggedRequest> m_entries;
    std::uint64_t m_nextSeq = 1;
    std::size_t m_limit;
    bool m_showSecrets;
};

} // namespace sim
