#pragma once

#include "json.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// @brief An answer as read: its top-level object, and the caller's result when it made one while reading.
struct UraiJawaban
{
    Json kepala;
    std::shared_ptr<void> hasil;
    /// What is wrong with the list, when something is; told only when the answer is no refusal.
    std::optional<std::string> cacat;
};

/// The reference reader. Reads an answer, handing each element of the list under `key` to
/// `perElemen` as soon as it is read and then dropping it; the top-level object comes back
/// without that list's elements. Throws Json::parse_error for text that is not JSON (the limits
/// of nilai::bacaJson included), Json::type_error for an element that is not an object or a
/// `key` that holds something other than a list. With `cacat`, such a fault (or one thrown by
/// `perElemen`) is written there instead and reading goes on to the end.
[[nodiscard]] Json uraiDaftar(const QByteArray &teks, const std::string &key,
                              const std::function<void(const Json &)> &perElemen, std::string *cacat = nullptr);

/// The fast reader of a big list (Konsumen, Unit, MarketingItem, BookingRingkas) under `key`:
/// simdjson, each element's member texts converted to a record on the other cores while the
/// structure is still being read. An answer it does not take as it is (a member that is an object
/// or a list where the record wants text, text that is not JSON, a second list) is read again by
/// `uraiDaftar`, so both give the same records, the same top-level object and the same faults,
/// which land in `cacat` and never hide a refusal. `hasil` holds a QList<T>.
template<typename T>
[[nodiscard]] UraiJawaban uraiDaftarCepat(const QByteArray &teks, const std::string &key);

/// The list of T in `u.hasil`, moved out.
template<typename T>
[[nodiscard]] QList<T> ambilDaftar(UraiJawaban &u)
{
    return std::move(*std::static_pointer_cast<QList<T>>(u.hasil));
}

/// Reorders `l` by `kurang` (stable): the references are sorted, then each record moved once.
template<typename T, typename Kurang>
void urutRujukan(QList<T> &l, Kurang kurang)
{
    std::vector<qsizetype> urut(size_t(l.size()));
    for (size_t i = 0; i < urut.size(); ++i)
        urut[i] = qsizetype(i);
    std::stable_sort(urut.begin(), urut.end(), [&l, &kurang](qsizetype a, qsizetype b) { return kurang(l[a], l[b]); });
    QList<T> hasil;
    hasil.reserve(l.size());
    for (const qsizetype i : urut)
        hasil.append(std::move(l[i]));
    l = std::move(hasil);
}
