#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// Member order matters on the wire (the client's tests compare it), so every
// answer is built as an ordered object.
using Json = nlohmann::ordered_json;

// Form fields in the order the client sent them; a name may repeat.
using Fields = std::vector<std::pair<std::string, std::string>>;

using Date = std::chrono::sys_days;

std::string urlDecode(std::string_view text);
Fields parseUrlEncoded(std::string_view body);

// PHP keeps the last of repeated names in $_POST; so do we.
const std::string *fieldValue(const Fields &fields, std::string_view name);
std::string fieldOr(const Fields &fields, std::string_view name, std::string_view fallback = {});

std::string trim(std::string_view text);
std::string lower(std::string_view text);
std::string upper(std::string_view text);
bool containsIgnoreCase(std::string_view haystack, std::string_view needle);

std::string md5Hex(std::string_view data);
std::string sha256Hex(std::string_view data);
std::string randomHex(std::size_t bytes);
std::string base64Url(std::string_view data);
std::optional<std::string> fromBase64Url(std::string_view text);

// Characters outside Latin-1 become "?", as iconv//TRANSLIT would leave them.
std::string toLatin1(std::string_view utf8);

std::optional<Date> parseYmd(std::string_view text);
std::string ymd(Date d);
std::string yymm(Date d);
Date addMonths(Date d, int months);
Date todayLocal();
// Local date and time as "YYYY-MM-DD HH:MM:SS", `offset` seconds from now.
std::string nowText(std::int64_t offset = 0);

// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isUtf8(std::string_view text);
// JSON text sent inside a form field: none when it is not JSON, nests deeper than
// `maxDepth` or holds a number too large for a double.
std::optional<Json> parseJsonField(std::string_view text, int maxDepth = 16);

// Plain decimal number, optionally with a fraction; no separators.
std::optional<double> parseNumber(std::string_view text);
std::string ribuan(std::int64_t amount);
std::string fixed2(std::int64_t amount);

std::string statusText(int status);
std::string htmlErrorPage(int status, std::string_view host);

} // namespace sim
