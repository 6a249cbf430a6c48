/*
 * Turns Nexora's master records into plain values and back into JSON. For the records of the big
 * lists, fromJson gathers the members' texts through teksDari, in namaMedan() order, and dariTeks
 * moves them into the fields; the smaller records read their members directly. Blank markers,
 * fallbacks, unreadable numbers and repeats are settled while reading, so toJson writes the
 * settled values. Medan, namaMedan() and the slots of Teks must keep one common order, since a
 * text is found by its position alone.
 */
#include "master.h"

#include <QSet>

#include <cmath>

using nilai::_i;
using nilai::_s;
using nilai::anggota;
using nilai::ss;

namespace {

// A list member that must hold objects: absent is empty, anything else is a type error.
const Json &daftarObjek(const Json &j, std::string_view key)
{
    // Static because a reference to it is returned and must outlive the call.
    static const Json kosong = Json::array();
    const Json &v = anggota(j, key);
    if (v.is_null())
        return kosong;
    if (!v.is_array())
        throw Json::type_error::create(302, std::string(key) + " bukan daftar", &v);
    // The elements are checked before the caller sees the first one, so a bad list throws instead
    // of being half consumed.
    for (const Json &e : v)
        if (!e.is_object())
            throw Json::type_error::create(302, std::string(key) + " berisi nilai yang bukan objek", &e);
    return v;
}

// Each named member's text as `_s` reads it.
template<typename T>
typename T::Teks teksDari(const Json &j)
{
    typename T::Teks t;
    // Slot i belongs to name i: Teks and namaMedan() share the size jumlahMedan, so neither index
    // can run past the end.
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = _s(j, T::namaMedan()[i]);
    return t;
}

} // namespace

Proyek Proyek::fromJson(const Json &j)
{
    return {_s(j, "id"), _s(j, "nama"), _i(j, "unit")};
}

Json Proyek::toJson() const
{
    return {{"id", ss(id)}, {"nama", ss(nama)}, {"unit", unit}};
}

UnitTag UnitTag::fromJson(const Json &j)
{
    return dariTeks(teksDari<UnitTag>(j));
}

const std::array<std::string_view, UnitTag::jumlahMedan> &UnitTag::namaMedan()
{
    // In Medan order. One name too few would still compile and leave an empty entry at the end, so
    // a new enumerator needs its name here at the same position.
    static constexpr std::array<std::string_view, jumlahMedan> nama{"tag_id", "tag_title", "tag_color"};
    return nama;
}

UnitTag UnitTag::dariTeks(Teks t)
{
    // Aggregate initialisation: the texts land in the members by declaration order, not by name.
    return {std::move(t[size_t(Medan::tag_id)]), std::move(t[size_t(Medan::tag_title)]),
            std::move(t[size_t(Medan::tag_color)])};
}

Json UnitTag::toJson() const
{
    return {{"tag_id", ss(tag_id)}, {"tag_title", ss(tag_title)}, {"tag_color", ss(tag_color)}};
}

const std::array<std::string_view, Unit::jumlahMedan> &Unit::namaMedan()
{
    static constexpr std::array<std::string_view, jumlahMedan> nama{
        "sprop_id",      "prj_id",     "prj_nm",       "spjns_id",     "pjns_nm",          "tp_id",        "sprop_type",
        "sprop_cluster", "sprop_blok", "sprop_luas_b", "sprop_luas_t", "subkategori_nama", "prop_hrg_std", "tags_list",
    };
    return nama;
}

Unit Unit::fromJson(const Json &j)
{
    // The tags are read as records, and a wrongly typed list throws before the texts are gathered.
    // teksDari fills a slot for "tags_list" too, which dariTeks leaves unread.
    QList<UnitTag> tags;
    for (const Json &e : daftarObjek(j, "tags_list"))
        tags.append(UnitTag::fromJson(e));
    return dariTeks(teksDari<Unit>(j), std::move(tags));
}

Unit Unit::dariTeks(Teks t, QList<UnitTag> tags)
{
    // Returns a reference into t, and the text leaves its slot when it is assigned. A slot must
    // therefore be assigned from once; a second read would find a moved-from text.
    auto m = [&t](Medan medan) -> QString && { return std::move(t[size_t(medan)]); };
    Unit u;
    u.sprop_id = m(Medan::sprop_id);
    u.prj_id = m(Medan::prj_id);
    u.prj_nm = m(Medan::prj_nm);
    u.spjns_id = m(Medan::spjns_id);
    u.pjns_nm = m(Medan::pjns_nm);
    u.tp_id = m(Medan::tp_id);
    u.sprop_type = m(Medan::sprop_type);
    u.sprop_cluster = m(Medan::sprop_cluster);
    u.sprop_blok = m(Medan::sprop_blok);
    u.sprop_luas_b = m(Medan::sprop_luas_b);
    u.sprop_luas_t = m(Medan::sprop_luas_t);
    u.subkategori_nama = m(Medan::subkategori_nama);
    // A lone dash stands for no subcategory and is stored as empty text.
    if (u.subkategori_nama == u"-")
        u.subkategori_nama.clear();
    // An unreadable price becomes 0 rather than an error; PenjualanInput::pilihUnit shows a price
    // below 1 as an empty field.
    const auto harga = format::bacaDesimal(m(Medan::prop_hrg_std));
    u.prop_hrg_std = harga ? format::bulat(*harga) : 0;
    // Nexora pads the list with placeholder tags.
    tags.removeIf([](const UnitTag &tag) { return tag.tag_id == u"0" || tag.tag_title == u"-"; });
    u.tags = std::move(tags);
    return u;
}

Json Unit::toJson() const
{
    Json tagsJson = Json::array();
    for (const UnitTag &t : tags)
        tagsJson.push_back(t.toJson());
    return {
        {"sprop_id", ss(sprop_id)},
        {"prj_id", ss(prj_id)},
        {"prj_nm", ss(prj_nm)},
        {"spjns_id", ss(spjns_id)},
        {"pjns_nm", ss(pjns_nm)},
        {"tp_id", ss(tp_id)},
        {"sprop_type", ss(sprop_type)},
        {"sprop_cluster", ss(sprop_cluster)},
        {"sprop_blok", ss(sprop_blok)},
        {"sprop_luas_b", ss(sprop_luas_b)},
        {"sprop_luas_t", ss(sprop_luas_t)},
        {"subkategori_nama", ss(subkategori_nama)},
        {"prop_hrg_std", prop_hrg_std},
        {"tags_list", std::move(tagsJson)},
    };
}

bool CaraBayar::didukung() const
{
    // The ids are compared as text, so "042" would not match.
    return cons_id == u"42" || cons_id == u"6" || cons_id == u"43";
}

CaraBayar CaraBayar::fromJson(const Json &j)
{
    CaraBayar c;
    c.cons_id = _s(j, "cons_id");
    c.cons_nm = _s(j, "cons_nm");
    c.cons_label = _s(j, "cons_label");
    if (c.cons_label.isEmpty())
        c.cons_label = c.cons_nm;
    // The set only answers whether an id was seen; the list keeps the order. Rows for projects 3,
    // 5, 3 give 3, 5.
    QSet<QString> ada;
    for (const Json &e : daftarObjek(j, "detail_data")) {
        QString prj = _s(e, "prj_id");
        if (!ada.contains(prj)) {
            // Inserted before the move below, which may leave prj empty.
            ada.insert(prj);
            c.projects.append(std::move(prj));
        }
    }
    return c;
}

Json CaraBayar::toJson() const
{
    Json detail = Json::array();
    for (const QString &p : projects)
        detail.push_back({{"prj_id", ss(p)}});
    return {{"cons_id", ss(cons_id)}, {"cons_nm", ss(cons_nm)}, {"cons_label", ss(cons_label)}, {"detail_data", std::move(detail)}};
}

HargaUnit HargaUnit::fromJson(const Json &j)
{
    HargaUnit h;
    h.harga = _i(j, "harga");
    h.cons_add4 = _s(j, "cons_add4");
    h.cons_add3 = _i(j, "cons_add3");
    h.bookingfee = _i(j, "bookingfee");
    // Read as text and then parsed; an unreadable rate counts as 0, which terapkanHarga takes as
    // no tax.
    h.ppn = format::bacaDesimal(_s(j, "ppn")).value_or(0.0);
    h.prop_nom_tb = _i(j, "prop_nom_tb");
    return h;
}

Json HargaUnit::toJson() const
{
    // Starts as a floating-point value: 11.5 stays so, while 11.0 is replaced by the integer 11.
    // The 1e15 bound keeps the replacement within the range where a double holds whole numbers
    // exactly.
    Json ppnJson = ppn;
    // A whole rate is written as an integer, as Nexora does.
    if (ppn == double(format::bulat(ppn)) && std::abs(ppn) < 1e15)
        ppnJson = format::bulat(ppn);
    return {{"harga", harga},           {"cons_add4", ss(cons_add4)}, {"cons_add3", cons_add3},
            {"bookingfee", bookingfee}, {"ppn", std::move(ppnJson)},  {"prop_nom_tb", prop_nom_tb}};
}

const std::array<std::string_view, MarketingItem::jumlahMedan> &MarketingItem::namaMedan()
{
    // dariTeks takes these by bare index, so a change of order here has to be made there, in Medan
    // and in the struct together.
    static constexpr std::array<std::string_view, jumlahMedan> nama{"kry_id", "kry_nm", "kry_group", "kry_atasan",
                                                                   "atasan_nm"};
    return nama;
}

MarketingItem MarketingItem::fromJson(const Json &j)
{
    return dariTeks(teksDari<MarketingItem>(j));
}

MarketingItem MarketingItem::dariTeks(Teks t)
{
    return {std::move(t[0]), std::move(t[1]), std::move(t[2]), std::move(t[3]), std::move(t[4])};
}

Json MarketingItem::toJson() const
{
    return {{"kry_id", ss(kry_id)},
            {"kry_nm", ss(kry_nm)},
            {"kry_group", ss(kry_group)},
            {"kry_atasan", ss(kry_atasan)},
            {"atasan_nm", ss(atasan_nm)}};
}

Koordinator Koordinator::fromJson(const Json &j)
{
    return {_s(j, "id"), _s(j, "nama")};
}

Json Koordinator::toJson() const
{
    return {{"id", ss(id)}, {"nama", ss(nama)}};
}

const std::array<std::string_view, Konsumen::jumlahMedan> &Konsumen::namaMedan()
{
    // Twelve names for eleven members: cus_telp has no field of its own and serves as the fallback
    // for cus_hp in dariTeks.
    static constexpr std::array<std::string_view, jumlahMedan> nama{
        "cus_id",   "cus_kd",  "cus_nm",   "cus_identitas", "cus_hp",           "cus_telp",
        "cus_mail", "cus_alm", "cus_npwp", "cus_profesi",   "cus_profesi_desc", "cus_alm_surat",
    };
    return nama;
}

Konsumen Konsumen::fromJson(const Json &j)
{
    return dariTeks(teksDari<Konsumen>(j));
}

Konsumen Konsumen::dariTeks(Teks t)
{
    auto m = [&t](Medan medan) -> QString && { return std::move(t[size_t(medan)]); };
    Konsumen k;
    k.cus_id = m(Medan::cus_id);
    k.cus_kd = m(Medan::cus_kd);
    k.cus_nm = m(Medan::cus_nm);
    k.cus_identitas = m(Medan::cus_identitas);
    // isEmpty() looks at the slot without emptying it, so the mobile number is still there for the
    // last branch. The telephone number is used when the mobile number is empty.
    k.cus_hp = m(Medan::cus_hp).isEmpty() ? m(Medan::cus_telp) : m(Medan::cus_hp);
    k.cus_mail = m(Medan::cus_mail);
    k.cus_alm = m(Medan::cus_alm);
    k.cus_npwp = m(Medan::cus_npwp);
    k.cus_profesi = m(Medan::cus_profesi);
    k.cus_profesi_desc = m(Medan::cus_profesi_desc);
    k.cus_alm_surat = m(Medan::cus_alm_surat);
    return k;
}
