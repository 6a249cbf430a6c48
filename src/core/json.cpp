#include "json.h"

#include <array>

namespace nilai {

namespace {

// One pass over the text, outside strings, counting open brackets and the members of each open
// object; the parser itself then checks everything else. Gives the offset of the first excess.
std::optional<std::size_t> melampauiBatas(std::string_view t)
{
    std::array<int, kedalamanMaks + 1> anggota{};
    std::array<bool, kedalamanMaks + 1> objek{};
    int dalam = 0;
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n; ++i) {
        switch (t[i]) {
        case '"':
            for (++i; i < n && t[i] != '"'; ++i)
                if (t[i] == '\\')
                    ++i;
            break;
        case '{':
        case '[':
            if (++dalam > kedalamanMaks)
                return i;
            objek[size_t(dalam)] = t[i] == '{';
            anggota[size_t(dalam)] = 0;
            break;
        case '}':
        case ']':
            if (dalam > 0)
                --dalam;
            break;
        case ':':
            if (dalam > 0 && objek[size_t(dalam)] && ++anggota[size_t(dalam)] > anggotaMaks)
                return i;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

Json bacaJson(std::string_view teks, const Json::parser_callback_t &cb)
{
    if (const auto di = melampauiBatas(teks))
        throw Json::parse_error::create(101, *di + 1, "nilai JSON terlalu dalam atau terlalu besar", nullptr);
    try {
        return Json::parse(teks.begin(), teks.end(), cb);
    } catch (const Json::out_of_range &e) {
        // A number beyond a double (1e999) is malformed input like any other.
        if (e.id != 406)
            throw;
        throw Json::parse_error::create(101, 0, e.what(), nullptr);
    }
}

QString teks(const Json &v)
{
    switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    case Json::value_t::string:
        return qs(v.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return qs(v.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

const Json &anggota(const Json &o, std::string_view key)
{
    static const Json kosong;
    if (!o.is_object())
        return kosong;
    const auto it = o.find(key);
    return it == o.end() ? kosong : *it;
}

} // namespace nilai
