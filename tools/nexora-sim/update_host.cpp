/*
 * Serves update files over HTTP from a per-name cache shared by all requests. A request name is
 * checked first; then a young enough cached copy is used, or the file is read again and the cache
 * entry replaced. The resulting copy supplies the headers and decides between 304, 416, 206 and
 * 200. Without a directory the only file is a manifest built in memory, whose link starts with the
 * base URL, so that must be set before the first request or the link stays without a host while
 * cached. The mutex guards the cache map alone.
 */
#include "update_host.h"

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

// Uses gmtime_r because gmtime shares one static result between threads. A time of 0 gives "Thu,
// 01 Jan 1970 00:00:00 GMT" in the C locale.
std::string httpDate(std::time_t t)
{
    std::tm utc {};
    gmtime_r(&t, &utc);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return buf;
}

std::string contentTypeOf(const std::string &file)
{
    auto endsWith = [&](std::string_view suffix) {
        // The size test must come first: for a name shorter than the suffix the subtraction would
        // wrap around and compare would throw.
        return file.size() >= suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith(".json"))
        return "application/json";
    if (endsWith(".zip"))
        return "application/zip";
    if (endsWith(".txt") || endsWith(".md"))
        return "text/plain; charset=UTF-8";
    return "application/octet-stream";
}

bool safeName(const std::string &file)
{
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos
        || file.find('\0') != std::string::npos)
        return false;
    std::size_t pos = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second pass starts at 2,
    // the size, and finds an empty part. For "a" pos becomes 2, past the size of 1, and the loop
    // ends.
    while (pos <= file.size()) {
        std::size_t end = file.find('/', pos);
        if (end == std::string::npos)
            end = file.size();
        const std::string part = file.substr(pos, end - pos);
        if (part.empty() || part == "." || part == "..")
            return false;
        pos = end + 1;
    }
    return true;
}

bool asksForFreshCopy(const httplib::Request &req)
{
    const std::string cacheControl = lower(req.get_header_value("Cache-Control"));
    return cacheControl.find("no-cache") != std::string::npos || cacheControl.find("no-store") != std::string::npos
        || cacheControl.find("max-age=0") != std::string::npos
        || lower(req.get_header_value("Pragma")).find("no-cache") != std::string::npos;
}

// "bytes=N-" or "bytes=N-M", one range only: the first and last byte asked for (-1: to the end).
std::optional<std::pair<std::int64_t, std::int64_t>> singleRange(const std::string &header)
{
    const std::string prefix = "bytes=";
    if (header.compare(0, prefix.size(), prefix) != 0 || header.find(',') != std::string::npos)
        return std::nullopt;
    const std::string rentang = header.substr(prefix.size());
    const std::size_t dash = rentang.find('-');
    // A dash at the front is the suffix form, as in "bytes=-5", which is not handled here and
    // counts as no range.
    if (dash == std::string::npos || dash == 0)
        return std::nullopt;
    try {
        std::size_t used = 0;
        const std::int64_t first = std::stoll(rentang.substr(0, dash), &used);
        // The number must fill everything before the dash. In "100-199" the dash is at 3, so three
        // characters must be used; "1x-" stops after one and is refused.
        if (used != dash || first < 0)
            return std::nullopt;
        std::int64_t last = -1;
        if (dash + 1 < rentang.size()) {
            last = std::stoll(rentang.substr(dash + 1), &used);
            if (used != rentang.size() - dash - 1 || last < first)
                return std::nullopt;
        }
        return std::make_pair(first, last);
    } catch (const std::exception &) {
        // stoll throws on text without digits and on values beyond 64 bits; both count as no
        // range.
        return std::nullopt;
    }
}

} // namespace

UpdateHost::UpdateHost(std::string dir, int maxAge)
    : m_dir(std::move(dir))
    , m_maxAge(maxAge)
{ }

std::optional<UpdateHost::Cached> UpdateHost::readFile(const std::string &file) const
{
    Cached c;
    // Taken before the read, so the age never understates how old the content may be.
    c.fetched = std::chrono::steady_clock::now();
    if (m_dir.empty()) {
        if (file != "version.json")
            return std::nullopt;
        Json manifest;
        manifest["versi"] = "0.0.0";
        manifest["build"] = 0;
        manifest["url"] = m_baseUrl + "/salvaro-0.0.0.zip";
        manifest["sha256"] = sha256Hex("");
        manifest["catatan"] = "Server simulasi tanpa berkas pembaruan.";
        c.content = manifest.dump(2) + "\n";
        // Differs on each rebuild, while the ETag stays the same as long as the manifest text
        // does.
        c.lastModified = httpDate(std::time(nullptr));
    } else {
        const std::string path = m_dir + "/" + file;
        struct stat st = {};
        // Directories and other special files are refused here, as opening alone might not fail
        // for them.
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::stringstream buffer;
        buffer << in.rdbuf();
        c.content = buffer.str();
        c.lastModified = httpDate(st.st_mtime);
    }
    // Derived from the content, so reading an unchanged file again keeps the tag and clients still
    // get 304. The quotes are part of the tag.
    c.etag = "\"" + sha256Hex(c.content).substr(0, 20) + "\"";
    return c;
}

Outgoing UpdateHost::serve(const httplib::Request &req, const std::string &file, bool ignoreRange)
{
    Outgoing out;
    if (!safeName(file)) {
        out.status = 404;
        out.body = htmlErrorPage(404, req.get_header_value("Host"));
        out.contentType = "text/html; charset=UTF-8";
        return out;
    }
    const auto now = std::chrono::steady_clock::now();
    const bool fresh = asksForFreshCopy(req);
    std::optional<Cached> entry;
    bool hit = false;
    {
        // The entry is copied out under the lock, since another thread may replace or erase it
        // right after. With a max-age of 60, a copy 59 seconds old is a hit and one of 60 is read
        // again.
        std::lock_guard lock(m_mutex);
        const auto it = m_cache.find(file);
        if (!fresh && it != m_cache.end() && now - it->second.fetched < std::chrono::seconds(m_maxAge)) {
            entry = it->second;
            hit = true;
        }
    }
    if (!entry) {
        // Read without the lock, so a slow disk does not hold up hits. Two threads may read the
        // same file at once; the later store wins.
        entry = readFile(file);
        std::lock_guard lock(m_mutex);
        if (entry)
            m_cache[file] = *entry;
        else
            m_cache.erase(file);
    }
    if (!entry) {
        out.status = 404;
        out.body = htmlErrorPage(404, req.get_header_value("Host"));
        out.contentType = "text/html; charset=UTF-8";
        return out;
    }
    const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - entry->fetched).count();
    // Set before the 304 check so that 304, 416, 206 and 200 all carry them. On a miss the file
    // was fetched after now was taken, hence the fixed age of 0.
    out.headers = {
        {"Cache-Control", "public, max-age=" + std::to_string(m_maxAge)},
        {"ETag", entry->etag},
        {"Last-Modified", entry->lastModified},
        {"Age", std::to_string(hit ? age : 0)},
        {"X-Cache", hit ? "HIT" : "MISS"},
    };
    if (req.get_header_value("If-None-Match") == entry->etag) {
        out.status = 304;
        out.body.clear();
        out.contentType.clear();
        return out;
    }
    out.status = 200;
    // Moves from the local copy; the cached content stays intact.
    out.body = std::move(entry->content);
    out.contentType = contentTypeOf(file);
    out.headers.emplace_back("Accept-Ranges", "bytes");
    // A download that broke off asks for the rest; a range that fails to parse gets the whole file.
    if (const auto range = singleRange(req.get_header_value("Range")); range && !ignoreRange) {
        const auto size = static_cast<std::int64_t>(out.body.size());
        if (range->first >= size) {
            out.status = 416;
            out.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
            out.body.clear();
            return out;
        }
        // The HTTP layer cuts a 206 answer to the asked range and writes Content-Range itself.
        out.status = 206;
    }
    return out;
}

void UpdateHost::forget()
{
    std::lock_guard lock(m_mutex);
    m_cache.clear();
}

} // namespace sim
