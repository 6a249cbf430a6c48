#pragma once

#include "json.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <string_view>

// Master records from Nexora. Plain immutable values: fromJson reads leniently (nilai::_s and
// nilai::_i), toJson gives the form that drafts embed.
//
// The records of the big lists also name the members they are made of (`Medan`, `namaMedan()`)
// and are built from those members' texts (`dariTeks`, which takes them over), so that a reader
// other than nlohmann's builds exactly what fromJson builds. They hold only Qt's implicitly shared
// values and numbers, so lists move them as bytes (Q_RELOCATABLE_TYPE).

/// @brief A project; derived from the available units rather than fetched.
struct Proyek
{
    QString id;
    QString nama;
    qint64 unit = 0;

    [[nodiscard]] static Proyek fromJson(const Json &j);
    [[nodiscard]] Json toJson() const;
    bool operator==(const Proyek &) const = default;
};

/// @brief A tag attached to units, with its colour as hexadecimal text.
struct UnitTag
{
    QString tag_id;
    QString tag_title;
    QString tag_color;

    [[nodiscard]] static UnitTag fromJson(const Json &j);

    enum class Medan { tag_id, tag_title, tag_color };
    static constexpr int jumlahMedan = int(Medan::tag_color) + 1;
    using Teks = std::array<QString, jumlahMedan>;
    [[nodiscard]] static const std::array<std::string_view, jumlahMedan> &namaMedan();
    [[nodiscard]] static UnitTag dariTeks(Teks teks);
    [[nodiscard]] Json toJson() const;
    bool operator==(const UnitTag &) const = default;
};
Q_DECLARE_TYPEINFO(UnitTag, Q_RELOCATABLE_TYPE);

/// @brief An available unit (stock item).
struct Unit
{
    QString sprop_id;
    QString prj_id;
    QString prj_nm;
    QString spjns_id;
    QString pjns_nm;
    QString tp_id;
    QString sprop_type;
    QString sprop_cluster;
    QString sprop_blok;
    QString sprop_luas_b;
    QString sprop_luas_t;
    QString subkategori_nama;
    qint64 prop_hrg_std = 0;
    QList<UnitTag> tags;

    [[nodiscard]] QString luas() const { return sprop_luas_b + u'/' + sprop_luas_t; }

    /// Throws Json::type_error when "tags_list" or one of its elements has the wrong type.
    [[nodiscard]] static Unit fromJson(const Json &j);

    enum class Medan {
        sprop_id, prj_id, prj_nm, spjns_id, pjns_nm, tp_id, sprop_type, sprop_cluster, sprop_blok,
        sprop_luas_b, sprop_luas_t, subkategori_nama, prop_hrg_std, tags_list,
    };
    static constexpr int jumlahMedan = int(Medan::tags_list) + 1;
    using Teks = std::array<QString, jumlahMedan>;
    [[nodiscard]] static const std::array<std::string_view, jumlahMedan> &namaMedan();
    /// The member that holds a list of records of their own (`Anak`), read as their texts too.
    static constexpr Medan medanDaftar = Medan::tags_list;
    using Anak = UnitTag;
    /// As `fromJson`; `tags` are the elements of "tags_list" as read, the blank ones included.
    [[nodiscard]] static Unit dariTeks(Teks teks, QList<UnitTag> tags);
    [[nodiscard]] Json toJson() const;
    bool operator==(const Unit &) const = default;
};
Q_DECLARE_TYPEINFO(Unit, Q_RELOCATABLE_TYPE);

/// @brief A payment method and the projects it is set up for.
struct CaraBayar
{
    QString cons_id;
    QString cons_nm;
    QString cons_label;
    QStringList projects; ///< project ids in received order, without repeats

    /// Only cash (6), KPR (42) and instalments (43) can be computed and sent.
    [[nodiscard]] bool didukung() const;

    [[nodiscard]] static CaraBayar fromJson(const Json &j);
    [[nodiscard]] Json toJson() const;
    bool operator==(const CaraBayar &) const = default;
};

/// @brief The price of one unit under one payment method.
struct HargaUnit
{
    qint64 harga = 0;
    QString cons_add4;
    qint64 cons_add3 = 0;
    qint64 bookingfee = 0;
    double ppn = 0;
    qint64 prop_nom_tb = 0;

    [[nodiscard]] static HargaUnit fromJson(const Json &j);
    [[nodiscard]] Json toJson() const;
    bool operator==(const HargaUnit &) const = default;
};

/// @brief A marketing staff member and their coordinator.
struct MarketingItem
{
    QString kry_id;
    QString kry_nm;
    QString kry_group;
    QString kry_atasan;
    QString atasan_nm;

    [[nodiscard]] static MarketingItem fromJson(const Json &j);

    enum class Medan { kry_id, kry_nm, kry_group, kry_atasan, atasan_nm };
    static constexpr int jumlahMedan = int(Medan::atasan_nm) + 1;
    using Teks = std::array<QString, jumlahMedan>;
    [[nodiscard]] static const std::array<std::string_view, jumlahMedan> &namaMedan();
    [[nodiscard]] static MarketingItem dariTeks(Teks teks);
    [[nodiscard]] Json toJson() const;
    bool operator==(const MarketingItem &) const = default;
};
Q_DECLARE_TYPEINFO(MarketingItem, Q_RELOCATABLE_TYPE);

/// @brief A marketing coordinator; equal by id alone.
struct Koordinator
{
    QString id;
    QString nama;

    [[nodiscard]] static Koordinator fromJson(const Json &j);
    [[nodiscard]] Json toJson() const;
    bool operator==(const Koordinator &o) const { return id == o.id; }
};

inline size_t qHash(const Koordinator &k, size_t seed = 0)
{
    return qHash(k.id, seed);
}

/// @brief A customer registered in Nexora (read only).
struct Konsumen
{
    QString cus_id;
    QString cus_kd;
    QString cus_nm;
    QString cus_identitas;
    QString cus_hp;
    QString cus_mail;
    QString cus_alm;
    QString cus_npwp;
    QString cus_profesi;
    QString cus_profesi_desc;
    QString cus_alm_surat;

    [[nodiscard]] static Konsumen fromJson(const Json &j);

    enum class Medan {
        cus_id, cus_kd, cus_nm, cus_identitas, cus_hp, cus_telp, cus_mail, cus_alm, cus_npwp,
        cus_profesi, cus_profesi_desc, cus_alm_surat,
    };
    static constexpr int jumlahMedan = int(Medan::cus_alm_surat) + 1;
    using Teks = std::array<QString, jumlahMedan>;
    [[nodiscard]] static const std::array<std::string_view, jumlahMedan> &namaMedan();
    [[nodiscard]] static Konsumen dariTeks(Teks teks);
    bool operator==(const Konsumen &) const = default;
};
Q_DECLARE_TYPEINFO(Konsumen, Q_RELOCATABLE_TYPE);
