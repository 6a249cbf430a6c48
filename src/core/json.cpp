#include "json.h"

namespace nilai {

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
