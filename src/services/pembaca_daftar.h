#pragma once

#include "json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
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

/// Reorders `l` by the text `teks` of each record in plain character-code order (stable), as
/// `QString::operator<` orders: the references are sorted on the first twelve code units first,
/// and only records that share them are compared in full; then the records are put in place, each
/// moved once along the cycles of the new order (no second list).
template<typename T>
void urutTeks(QList<T> &l, QString T::*teks)
{
    struct Rujukan
    {
        std::array<quint64, 3> awal;
        qsizetype i;
    };
    std::vector<Rujukan> urut(size_t(l.size()));
    for (qsizetype i = 0; i < l.size(); ++i) {
        const QString &t = l[i].*teks;
        // A missing code unit counts as 0, below every other: a shorter text sorts first, and a
        // real U+0000 ties and is settled by the full comparison.
        std::array<char16_t, 12> awal{};
        std::memcpy(awal.data(), t.constData(), size_t(std::min<qsizetype>(t.size(), 12)) * sizeof(char16_t));
        Rujukan &r = urut[size_t(i)];
        r.i = i;
        for (size_t k = 0; k < 3; ++k)
            r.awal[k] = quint64(awal[4 * k]) << 48 | quint64(awal[4 * k + 1]) << 32 | quint64(awal[4 * k + 2]) << 16
                | quint64(awal[4 * k + 3]);
    }
    std::sort(urut.begin(), urut.end(), [&l, teks](const Rujukan &a, const Rujukan &b) {
        for (size_t k = 0; k < 3; ++k)
            if (a.awal[k] != b.awal[k])
                return a.awal[k] < b.awal[k];
        const QString &x = l[a.i].*teks, &y = l[b.i].*teks;
        // Repeated values are often one shared text.
        const int beda = x.constData() == y.constData() && x.size() == y.size() ? 0 : QtPrivate::compareStrings(x, y);
        return beda != 0 ? beda < 0 : a.i < b.i;
    });
    // Place j takes the record at urut[j].i; a place done points to itself. The records are
    // relocatable, so each is moved as its bytes.
    static_assert(QTypeInfo<T>::isRelocatable);
    T *const d = l.data();
    const auto pindah = [](void *ke, const void *dari) { std::memcpy(ke, dari, sizeof(T)); };
    alignas(T) unsigned char sementara[sizeof(T)];
    for (size_t awal = 0; awal < urut.size(); ++awal) {
        if (urut[awal].i == qsizetype(awal))
            continue;
        pindah(sementara, d + awal);
        size_t j = awal;
        for (;;) {
            const size_t k = size_t(std::exchange(urut[j].i, qsizetype(j)));
            if (k == awal) {
                pindah(d + j, sementara);
                break;
            }
            pindah(d + j, d + k);
            j = k;
        }
    }
}
