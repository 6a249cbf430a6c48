#pragma once

#include "format.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

/// JSON with members kept in the order they were written or received: drafts and request
/// bodies fix the order, and some screens show values in their received order.
using Json = nlohmann::ordered_json;

/// @brief Lenient readers of JSON values from Nexora: any value to text, number or date.
namespace nilai {

/// Deepest nesting accepted from outside: reading, copying and writing a value recurse once per
/// level, so a few thousand levels would overflow the stack.
inline constexpr int kedalamanMaks = 64;
/// Most members of one object accepted from outside: an ordered object finds a member by a
/// linear search, so filling a huge one takes time growing with the square of its size.
inline constexpr int anggotaMaks = 10000;

/// Reads JSON text that comes from outside (answers, drafts, the manifest, the tool's input).
/// Throws Json::parse_error for text that is not JSON, that nests deeper than kedalamanMaks or
/// has an object of more than anggotaMaks members, or that holds a number too large for a double.
[[nodiscard]] Json bacaJson(std::string_view teks, const Json::parser_callback_t &cb = nullptr);

inline QString qs(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

inline std::string ss(const QString &s)
{
    return s.toStdString();
}

/// The value as text, untrimmed: a string as it is, a number in its JSON form, null as empty.
QString teks(const Json &v);

/// Member of an object, or null when absent or when `o` is not an object.
const Json &anggota(const Json &o, std::string_view key);

/// Text: absent or null gives empty; numbers become their decimal text; trimmed.
[[nodiscard]] inline QString _s(const Json &v)
{
    return teks(v).trimmed();
}
[[nodiscard]] inline QString _s(const Json &o, std::string_view key)
{
    return _s(anggota(o, key));
}

/// Whole number: the text read as a decimal number, rounded half away from zero; 0 otherwise.
[[nodiscard]] inline qint64 _i(const Json &v)
{
    const auto d = format::bacaDesimal(_s(v));
    return d ? format::bulat(*d) : 0;
}
[[nodiscard]] inline qint64 _i(const Json &o, std::string_view key)
{
    return _i(anggota(o, key));
}

/// Date: the text read as ISO-8601 date or date-time; none when it cannot be read.
[[nodiscard]] inline std::optional<QDateTime> _t(const Json &v)
{
    return format::bacaIso(_s(v));
}
[[nodiscard]] inline std::optional<QDateTime> _t(const Json &o, std::string_view key)
{
    return _t(anggota(o, key));
}

} // namespace nilai
