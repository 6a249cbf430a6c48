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
    static const Json kosong = Json::array();
    const Json &v = anggota(j, key);
    if (v.is_null())
        return kosong;
    if (!v.is_array())
        throw Json::type_error::create(302, std::string(key) + " bukan daftar", &v);
    for (const Json &e : v)
        if (!e.is_object())
            throw Json::type_error::create(302, std::string(key) + " berisi nilai yang bukan objek", &e);
    return v;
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
    return {_s(j, "tag_id"), _s(j, "tag_title"), _s(j, "tag_color")};
}

Json UnitTag::toJson() const
{
    return {{"tag_id", ss(tag_id)}, {"tag_title", ss(tag_title)}, {"tag_color", ss(tag_color)}};
}

Unit Unit::fromJson(const Json &j)
{
    Unit u;
    u.sprop_id = _s(j, "sprop_id");
    u.prj_id = _s(j, "prj_id");
    u.prj_nm = _s(j, "prj_nm");
    u.spjns_id = _s(j, "spjns_id");
    u.pjns_nm = _s(j, "pjns_nm");
    u.tp_id = _s(j, "tp_id");
    u.sprop_type = _s(j, "sprop_type");
    u.sprop_cluster = _s(j, "sprop_cluster");
    u.sprop_blok = _s(j, "sprop_blok");
    u.sprop_luas_b = _s(j, "sprop_luas_b");
    u.sprop_luas_t = _s(j, "sprop_luas_t");
    u.subkategori_nama = _s(j, "subkategori_nama");
    if (u.subkategori_nama == u"-")
        u.subkategori_nama.clear();
    u.prop_hrg_std = _i(j, "prop_hrg_std");
    for (const Json &e : daftarObjek(j, "tags_list")) {
        UnitTag t = UnitTag::fromJson(e);
        if (t.tag_id != u"0" && t.tag_title != u"-")
            u.tags.append(std::move(t));
    }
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
    QSet<QString> ada;
    for (const Json &e : daftarObjek(j, "detail_data")) {
        QString prj = _s(e, "prj_id");
        if (!ada.contains(prj)) {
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
    h.ppn = format::bacaDesimal(_s(j, "ppn")).value_or(0.0);
    h.prop_nom_tb = _i(j, "prop_nom_tb");
    return h;
}

Json HargaUnit::toJson() const
{
    Json ppnJson = ppn;
    // A whole rate is written as an integer, as Nexora does.
    if (ppn == double(format::bulat(ppn)) && std::abs(ppn) < 1e15)
        ppnJson = format::bulat(ppn);
    return {{"harga", harga},           {"cons_add4", ss(cons_add4)}, {"cons_add3", cons_add3},
            {"bookingfee", bookingfee}, {"ppn", std::move(ppnJson)},  {"prop_nom_tb", prop_nom_tb}};
}

MarketingItem MarketingItem::fromJson(const Json &j)
{
    return {_s(j, "kry_id"), _s(j, "kry_nm"), _s(j, "kry_group"), _s(j, "kry_atasan"), _s(j, "atasan_nm")};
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

Konsumen Konsumen::fromJson(const Json &j)
{
    Konsumen k;
    k.cus_id = _s(j, "cus_id");
    k.cus_kd = _s(j, "cus_kd");
    k.cus_nm = _s(j, "cus_nm");
    k.cus_identitas = _s(j, "cus_identitas");
    k.cus_hp = _s(j, "cus_hp");
    if (k.cus_hp.isEmpty())
        k.cus_hp = _s(j, "cus_telp");
    k.cus_mail = _s(j, "cus_mail");
    k.cus_alm = _s(j, "cus_alm");
    k.cus_npwp = _s(j, "cus_npwp");
    k.cus_profesi = _s(j, "cus_profesi");
    k.cus_profesi_desc = _s(j, "cus_profesi_desc");
    k.cus_alm_surat = _s(j, "cus_alm_surat");
    return k;
}
