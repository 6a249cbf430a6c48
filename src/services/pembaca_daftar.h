#pragma once

#include "json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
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
/// structure is still being read (with one processor, by the reader itself every few elements).
/// An answer it does not take as it is (a member that is an object or a list where the record
/// wants text, text that is not JSON, a second list) is read again by `uraiDaftar`, so both give
/// the same records, the same top-level object and the same faults, which land in `cacat` and
/// never hide a refusal. `hasil` holds a QList<T>. The list is read in slices of about
/// `besarIris` bytes (tests read in small ones).
template<typename T>
[[nodiscard]] UraiJawaban uraiDaftarCepat(const QByteArray &teks, const std::string &key,
                                          size_t besarIris = size_t(256) << 10);

/// While it lives, the fast reader on this thread tells `lewat` how far it has read an answer:
/// the bytes before that are not looked at again, unless the reference reader reads it again.
class PantauBacaan
{
public:
    explicit PantauBacaan(std::function<void(size_t)> lewat);
    ~PantauBacaan();
    PantauBacaan(const PantauBacaan &) = delete;
    PantauBacaan &operator=(const PantauBacaan &) = delete;

private:
    std::function<void(size_t)> m_lewat;
    const std::function<void(size_t)> *m_sebelum;
};

/// The list of T in `u.hasil`, moved out.
template<typename T>
[[nodiscard]] QList<T> ambilDaftar(UraiJawaban &u)
{
    return std::move(*std::static_pointer_cast<QList<T>>(u.hasil));
}

namespace pembaca_rinci {
/// Reorders `n` relocatable records of `besar` bytes at `data` by the QString `letak` bytes into each.
void urutRekaman(void *data, qsizetype n, size_t besar, size_t letak);
} // namespace pembaca_rinci

/// Reorders `l` by the text `teks` of each record in plain character-code order (stable), as
/// `QString::operator<` orders. Only references are sorted; each record is then moved once, as
/// its bytes, into its place (no second list).
template<typename T>
void urutTeks(QList<T> &l, QString T::*teks)
{
    static_assert(QTypeInfo<T>::isRelocatable);
    if (l.size() < 2)
        return;
    T *const d = l.data();
    const size_t letak = size_t(reinterpret_cast<const char *>(&(d->*teks)) - reinterpret_cast<const char *>(d));
    pembaca_rinci::urutRekaman(d, l.size(), sizeof(T), letak);
}
