/*
 * Stateless helpers that turn request text into values and values back into reply text: form
 * fields, base64url, hashes, dates, numbers and error pages. Parsers that can refuse their input
 * return an empty optional, while digest and randomHex throw std::runtime_error when OpenSSL
 * fails. Form bodies pass through parseUrlEncoded, which splits first and decodes with urlDecode
 * afterwards, and are then read with fieldValue or fieldOr. Dates are whole days, so parseYmd,
 * addMonths and ymd can be chained with no time of day involved.
 */
#include "util.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace sim {

namespace {

// Gives -1 for a character that is not a hex digit, which urlDecode relies on to spot a broken
// escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string digest(const EVP_MD *md, std::string_view data)
{
    // EVP_MAX_MD_SIZE fits the longest digest OpenSSL has; len then says how many bytes this one
    // filled, 16 for MD5 and 32 for SHA-256.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), out, &len, md, nullptr) != 1)
        throw std::runtime_error("digest failed");
    static const char *hex = "0123456789abcdef";
    std::string text;
    text.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        text += hex[out[i] >> 4];
        text += hex[out[i] & 0xf];
    }
    return text;
}

} // namespace

std::string urlDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A bare plus means a space in form encoding; a literal plus arrives as %2B and is decoded
        // by the branch below.
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            // A broken escape is kept as it stands: only the percent sign is written here, and the
            // two characters after it go through the loop as usual, so "%zz" stays "%zz".
            if (hi < 0 || lo < 0) {
                out += c;
            } else {
                out += static_cast<char>(hi * 16 + lo);
                // Skips the two digits just used; the loop's own step moves past the percent sign.
                // "%41" gives 4 * 16 + 1 = 65, the letter A.
                i += 2;
            }
        } else {
            out += c;
        }
    }
    return out;
}

Fields parseUrlEncoded(std::string_view body)
{
    Fields fields;
    std::size_t pos = 0;
    // The test is <= so that an empty tail ends cleanly: after a trailing '&' pos equals the size,
    // the pair is empty and skipped, and the next pos ends the loop.
    while (pos <= body.size()) {
        std::size_t end = body.find('&', pos);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view pair = body.substr(pos, end - pos);
        if (!pair.empty()) {
            // Splitting comes before decoding, so an encoded %26 or %3D stays inside its name or
            // value. Only the first '=' separates: "a=b=c" gives "a" and "b=c", and a lone "a"
            // gets an empty value.
            const std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos)
                fields.emplace_back(urlDecode(pair), std::string());
            else
                fields.emplace_back(urlDecode(pair.substr(0, eq)), urlDecode(pair.substr(eq + 1)));
        }
        pos = end + 1;
    }
    return fields;
}

const std::string *fieldValue(const Fields &fields, std::string_view name)
{
    // Searches from the back so that the last of repeated names wins. The pointer refers into
    // fields and is valid only as long as that vector is alive and unchanged.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if (it->first == name)
            return &it->second;
    }
    return nullptr;
}

std::string fieldOr(const Fields &fields, std::string_view name, std::string_view fallback)
{
    // The fallback is for a missing name only; a field sent with an empty value returns the empty
    // string.
    const std::string *value = fieldValue(fields, name);
    return value ? *value : std::string(fallback);
}

std::string trim(std::string_view text)
{
    // Takes unsigned char because std::isspace is undefined for negative values, which bytes above
    // 0x7f are where char is signed.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && isSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string lower(std::string_view text)
{
    // Works byte by byte, so the length never changes and multi-byte UTF-8 letters are not
    // case-mapped as characters.
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

bool containsIgnoreCase(std::string_view haystack, std::string_view needle)
{
    // An empty needle is found in any haystack, as std::string::find returns 0 for it.
    return lower(haystack).find(lower(needle)) != std::string::npos;
}

std::string md5Hex(std::string_view data)
{
    return digest(EVP_md5(), data);
}

std::string sha256Hex(std::string_view data)
{
    return digest(EVP_sha256(), data);
}

std::string randomHex(std::size_t bytes)
{
    // The text comes out twice as long as the count asked for: 16 bytes give 32 hex digits.
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes");
    static const char *hex = "0123456789abcdef";
    std::string text;
    for (unsigned char c : raw) {
        text += hex[c >> 4];
        text += hex[c & 0xf];
    }
    return text;
}

std::string base64Url(std::string_view data)
{
    static const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : data) {
        // Older bits are never cleared; they shift out at the top, and the 0x3f mask picks out the
        // six wanted. At most 4 bits wait here, so 12 are in use at once.
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += alphabet[(buffer >> bits) & 0x3f];
        }
    }
    // Pads the last group with zero bits on the right and adds no '='. The single byte 0x4d gives
    // 19 (T), then its last two bits, 01, become 010000 = 16 (Q), so "TQ".
    if (bits > 0)
        out += alphabet[(buffer << (6 - bits)) & 0x3f];
    return out;
}

// Reverses base64Url. A character outside the alphabet, '=' included, makes the whole text fail;
// fewer than eight bits left at the end yield no byte, so "TQ" gives back just 0x4d.
std::optional<std::string> fromBase64Url(std::string_view text)
{
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '-')
            value = 62;
        else if (c == '_')
            value = 63;
        else
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    return out;
}

std::string toLatin1(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow and holds the top bits of the
        // code point.
        int extra = 0;
        std::uint32_t cp = 0;
        if ((c & 0xe0) == 0xc0) {
            extra = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A stray continuation byte or an impossible lead byte costs one "?" and one step, so
            // decoding can pick up again at the next byte.
            out += '?';
            ++i;
            continue;
        }
        // The sequence runs past the end, so one "?" stands for the rest; this test also keeps the
        // loop below from reading beyond the text.
        if (i + extra >= utf8.size()) {
            out += '?';
            break;
        }
        // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9, a single
        // Latin-1 byte. A larger code point becomes one "?", however many bytes it took.
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        out += cp <= 0xff ? static_cast<char>(cp) : '?';
        i += extra + 1;
    }
    return out;
}

std::optional<Date> parseYmd(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // Checks the digits first, since std::atoi would accept signs and spaces and turn other text
    // into 0.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
    }
    const int y = std::atoi(std::string(text.substr(0, 4)).c_str());
    const unsigned m = static_cast<unsigned>(std::atoi(std::string(text.substr(5, 2)).c_str()));
    const unsigned d = static_cast<unsigned>(std::atoi(std::string(text.substr(8, 2)).c_str()));
    const std::chrono::year_month_day date {std::chrono::year {y}, std::chrono::month {m}, std::chrono::day {d}};
    // Rejects days the calendar lacks: 2025-02-30 has the right shape but fails here.
    if (!date.ok())
        return std::nullopt;
    return Date {date};
}

std::string ymd(Date d)
{
    const std::chrono::year_month_day date {d};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return buf;
}

std::string yymm(Date d)
{
    const std::chrono::year_month_day date {d};
    char buf[8];
    // Two digits of the year and two of the month: March 2025 gives "2503". World builds its
    // booking number prefixes from this.
    std::snprintf(buf, sizeof buf, "%02d%02u", static_cast<int>(date.year()) % 100,
                  static_cast<unsigned>(date.month()));
    return buf;
}

Date addMonths(Date d, int months)
{
    using namespace std::chrono;
    const year_month_day date {d};
    const year_month target = year_month {date.year(), date.month()} + std::chrono::months {months};
    // The day is capped at the target month's last one: 31 January 2025 plus one month is 28
    // February. Going back a month then gives 28 January, so compute from the original date rather
    // than step by step.
    const day last = year_month_day_last {target.year(), month_day_last {target.month()}}.day();
    return sys_days {year_month_day {target.year(), target.month(), std::min(date.day(), last)}};
}

Date todayLocal()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions. The local calendar day
    // is stored as a plain day, comparable with what parseYmd returns.
    return sys_days {year_month_day {year {local.tm_year + 1900}, month {static_cast<unsigned>(local.tm_mon + 1)},
                                     day {static_cast<unsigned>(local.tm_mday)}}};
}

std::string nowText(std::int64_t offset)
{
    // The offset is added before the conversion to local time, so it carries over into hours, days
    // and months by itself; a negative one gives a past time.
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(offset);
    std::tm local {};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

bool isUtf8(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        std::size_t len = 0;
        // These bounds apply to the second byte only, where some lead bytes allow less than
        // 80..BF; later bytes are checked against the full range.
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 2;
            if (c == 0xE0)
                lo = 0xA0; // no overlong forms
            if (c == 0xED)
                hi = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 3;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F; // nothing past U+10FFFF
        } else {
            return false;
        }
        // The length test must come first, as it keeps p[i + 1] and the loop below within the
        // text.
        if (n - i - 1 < len || p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (std::size_t k = 2; k <= len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += len + 1;
    }
    return true;
}

std::optional<Json> parseJsonField(std::string_view text, int maxDepth)
{
    struct TooDeep
    { };
    try {
        return Json::parse(text, [maxDepth](int depth, Json::parse_event_t, Json &) {
            // Throwing stops the parse at once; returning false would only discard the value and
            // let the parser go on through the deep nesting.
            if (depth > maxDepth)
                throw TooDeep {};
            return true;
        });
    } catch (const Json::exception &) {
        // Not JSON, or a number such as 1e999 that no double holds.
    } catch (const TooDeep &) {
    }
    return std::nullopt;
}

std::optional<double> parseNumber(std::string_view text)
{
    const std::string t = trim(text);
    if (t.empty())
        return std::nullopt;
    std::size_t i = 0;
    if (t[i] == '-' || t[i] == '+')
        ++i;
    bool digits = false;
    bool point = false;
    // The shape is checked by hand because std::strtod also takes exponents, hex, "inf" and
    // trailing text. ".5" and "5." pass, while "." and "1.2.3" do not.
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return std::strtod(t.c_str(), nullptr);
}

std::string ribuan(std::int64_t amount)
{
    const bool negative = amount < 0;
    std::string digits = std::to_string(negative ? -amount : amount);
    std::string out;
    // The first group takes what is left over from threes, or a full three so that it is never
    // empty: 1234567 starts with 1 and gives "1.234.567", while 123456 starts with 123.
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out += digits.substr(0, first);
    for (std::size_t i = first; i < digits.size(); i += 3) {
        out += '.';
        out += digits.substr(i, 3);
    }
    // The sign was left out of the digits so that it did not count towards a group: -1234 gives
    // "-1.234".
    return negative ? "-" + out : out;
}

std::string fixed2(std::int64_t amount)
{
    // The amount is in whole units, so the decimals are fixed text: 1500 gives "1500.00".
    return std::to_string(amount) + ".00";
}

std::string statusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Error";
    }
}

std::string htmlErrorPage(int status, std::string_view host)
{
    const std::string title = std::to_string(status) + " " + statusText(status);
    std::string detail;
    // Status 500 alone gets the look of a PHP error block; other codes share one plain paragraph
    // and differ in title and heading.
    if (status == 500) {
        detail = "<div style=\"border:1px solid #990000;padding-left:20px;margin:0 0 10px 0;\">\n"
                 "<h4>A PHP Error was encountered</h4>\n"
                 "<p>Severity: Error</p>\n"
                 "<p>Message:  Uncaught mysqli_sql_exception: Deadlock found when trying to get lock; "
                 "try restarting transaction</p>\n"
                 "<p>Filename: models/M_booking.php</p>\n"
                 "<p>Line Number: 418</p>\n</div>\n";
    } else {
        detail = "<p>The server encountered an error and could not complete your request.</p>\n";
    }
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title
        + "</title>\n</head>\n<body>\n<h1>" + std::string(statusText(status)) + "</h1>\n" + detail
        + "<hr>\n<address>Apache/2.4.57 (Debian) Server at " + std::string(host) + "</address>\n</body>\n</html>\n";
}

} // namespace sim
