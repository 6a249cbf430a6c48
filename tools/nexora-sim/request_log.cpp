/*
 * Keeps a bounded history of requests that several threads may use at once. A handler calls add
 * when a request arrives, keeps the number it gets back and hands it to finish once the outcome is
 * known; list can be read at any point between. One mutex guards the deque and the counter, and
 * numbers rise from front to back.
 */
#include "request_log.h"

namespace sim {

namespace {

constexpr const char *kMasked = "[disembunyikan]";

} // namespace

void RequestLog::mask(LoggedRequest &entry) const
{
    if (m_showSecrets)
        return;
    for (auto &[name, value] : entry.headers) {
        if (lower(name) == "authorization")
            value = value.rfind("Bearer ", 0) == 0 ? std::string("Bearer ") + kMasked : kMasked;
    }
    for (auto &[name, value] : entry.fields) {
        if (name == "passwd")
            value = kMasked;
    }
}

std::uint64_t RequestLog::add(LoggedRequest entry)
{
    // Masking needs no lock: it touches this call's own copy, and m_showSecrets does not change
    // after construction.
    mask(entry);
    std::lock_guard lock(m_mutex);
    entry.seq = m_nextSeq++;
    m_entries.push_back(std::move(entry));
    while (m_entries.size() > m_limit)
        m_entries.pop_front();
    // With a limit of 0 the new entry is already gone; the 0 returned then matches no entry, as
    // numbering starts at 1.
    return m_entries.empty() ? 0 : m_entries.back().seq;
}

void RequestLog::finish(std::uint64_t seq, int status, std::string fault, Json checks)
{
    std::lock_guard lock(m_mutex);
    // Searched from the newest end. If the entry was pushed out or cleared meanwhile, nothing is
    // changed.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->seq == seq) {
            it->status = status;
            it->fault = std::move(fault);
            it->checks = std::move(checks);
            return;
        }
    }
}

Json RequestLog::list(std::string_view route, std::uint64_t since) const
{
    auto pairs = [](const Fields &fields) {
        Json list = Json::array();
        for (const auto &[name, value] : fields)
            list.push_back(Json::array({name, value}));
        return list;
    };
    std::lock_guard lock(m_mutex);
    Json list = Json::array();
    for (const LoggedRequest &e : m_entries) {
        if (e.seq <= since || (!route.empty() && e.route != route))
            continue;
        Json j;
        j["seq"] = e.seq;
        j["time"] = e.time;
        j["method"] = e.method;
        j["target"] = e.target;
        j["route"] = e.route;
        j["headers"] = pairs(e.headers);
        j["content_type"] = e.contentType;
        j["multipart"] = e.multipart;
        j["fields"] = pairs(e.fields);
        j["checks"] = e.checks;
        j["status"] = e.status;
        j["fault"] = e.fault.empty() ? Json(nullptr) : Json(e.fault);
        list.push_back(std::move(j));
    }
    return list;
}

void RequestLog::clear()
{
    std::lock_guard lock(m_mutex);
    // m_nextSeq keeps counting, so a `since` noted before the clear still works.
    m_entries.clear();
}

} // namespace sim
