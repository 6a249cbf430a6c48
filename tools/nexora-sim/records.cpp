#include "records.h"

#include "rng.h"

#include <cmath>
#include <cstdio>

namespace sim {

namespace {

// The cancel codes 0 to 3 are listed in three functions, here, in statusLong and in statusLabel,
// so a new code needs a case in each. Other codes give an empty text, never a null pointer.
const char *statusColor(int cancel)
{
    switch (cancel) {
    case 0:
        return "#1E88E5";
    case 1:
        return "#E53935";
    case 2:
        return "#2E7D32";
    case 3:
        return "#8E24AA";
    default:
        return "";
    }
}

const char *statusLong(int cancel)
{
    switch (cancel) {
    case 0:
        return "Booking Aktif";
    case 1:
        return "Dibatalkan";
    case 2:
        return "Sudah Kontrak";
    case 3:
        return "Peralihan Hak";
    default:
        return "";
    }
}

// Whole values lose their decimals and others get four: 11.0 becomes "11" and 2.5 becomes
// "2.5000".
std::string number(double value)
{
    if (value == std::floor(value))
        return std::to_string(static_cast<long long>(value));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    return buf;
}

// Joins the unit's tag titles with commas and leaves out placeholder tags. A unit with no other
// tags gives "-", so the result is never empty unless the remaining titles are.
std::string tagsTitle(const World &world, const Unit &unit)
{
    std::string title;
    for (std::size_t t : unit.tags) {
        const Tag &tag = world.data().tags[t];
        if (tag.id == "0" || tag.title == "-")
            continue;
        if (!title.empty())
            title += ", ";
        title += tag.title;
    }
    return title.empty() ? "-" : title;
}

Json documents(const Booking &b, const PaymentMethod &method, std::uint64_t quirk)
{
    // With these two methods the salary slip and the bank statement become mandatory as well.
    const bool kpr = method.id == "42" || method.id == "7";
    struct Doc
    {
        const char *id;
        const char *nama;
        bool wajib;
    };
    const Doc docs[] = {
        {"1", "KTP Pemohon", true},
        {"2", "Kartu Keluarga", true},
        {"3", "NPWP", false},
        {"4", "Slip Gaji 3 Bulan Terakhir", kpr},
        {"5", "Rekening Koran 3 Bulan", kpr},
        {"6", "Surat Nikah", false},
    };
    Json out = Json::array();
    int i = 0;
    for (const Doc &doc : docs) {
        bool ada = false;
        if (!b.created) {
            // A booking created at run time has no documents yet. For codes 2 and 3 every
            // mandatory document is present and the others depend on an even mixed value; for
            // other codes any document is missing when its mixed value divides by three. The row
            // position goes into the mix, so reordering the table changes which documents existing
            // bookings have.
            ada = b.cancel == 2 || b.cancel == 3 ? (doc.wajib || mixSeed(quirk, static_cast<std::uint64_t>(i)) % 2 == 0)
                                                 : mixSeed(quirk, static_cast<std::uint64_t>(i)) % 3 != 0;
        }
        Json d;
        d["dok_id"] = doc.id;
        d["dok_nama"] = doc.nama;
        d["is_mandatory"] = doc.wajib ? "1" : "0";
        d["is_ada"] = ada ? "1" : "0";
        out.push_back(std::move(d));
        ++i;
    }
    return out;
}

} // namespace

const char *statusLabel(int cancel)
{
    switch (cancel) {
    case 0:
        return "Booking";
    case 1:
        return "Batal";
    case 2:
        return "Kontrak";
    case 3:
        return "Peralihan";
    default:
        return "";
    }
}

Json tagJson(const Tag &tag)
{
    Json j;
    j["tag_id"] = tag.id;
    j["tag_title"] = tag.title;
    j["tag_color"] = tag.color;
    j["modul"] = "unit_stock";
    j["tag_status"] = "1";
    return j;
}

Json unitJson(const World &world, std::size_t index)
{
    const Unit &u = world.data().units[index];
    const Project &p = world.data().projects[u.project];
    // These nested tags carry three fields, without the modul and tag_status that tagJson adds,
    // and placeholder tags are kept here, unlike in tagsTitle.
    Json tags = Json::array();
    for (std::size_t t : u.tags) {
        const Tag &tag = world.data().tags[t];
        Json tj;
        tj["tag_id"] = tag.id;
        tj["tag_title"] = tag.title;
        tj["tag_color"] = tag.color;
        tags.push_back(std::move(tj));
    }
    Json j;
    j["sprop_id"] = u.id;
    j["prj_id"] = p.id;
    j["prj_nm"] = p.nama;
    j["spjns_id"] = u.spjnsId;
    j["pjns_nm"] = u.pjnsNm;
    j["tp_id"] = u.tpId;
    j["sprop_type"] = u.type;
    j["sprop_cluster"] = u.cluster;
    j["sprop_blok"] = u.blok;
    j["sprop_luas_b"] = u.luasB;
    j["sprop_luas_t"] = u.luasT;
    j["subkategori_id"] = u.subkategoriId;
    j["subkategori_nama"] = u.subkategori;
    j["prop_hrg_std"] = fixed2(u.hargaStd);
    j["tags_list"] = std::move(tags);
    j["sprop_hadap"] = u.hadap;
    // A fixed text, not worked out from the bookings, so it is right only for units the caller has
    // already found to be free.
    j["sprop_status"] = "Tersedia";
    j["sumber"] = "5005";
    return j;
}

Json methodJson(const World &world, std::size_t index)
{
    const PaymentMethod &m = world.data().methods[index];
    Json detail = Json::array();
    for (std::size_t p : m.projects) {
        // The id has to be decimal text, because std::stoll below throws on anything that does not
        // start with a number. Project "8" goes out as " 8 " for method 6, as the number 8 for
        // method 7 and as "8" for the rest.
        const std::string &id = world.data().projects[p].id;
        Json d;
        // Settings entered over the years keep their quirks: a padded id here,
        // a numeric one there.
        if (m.id == "6" && id == "8")
            d["prj_id"] = " 8 ";
        else if (m.id == "7")
            d["prj_id"] = std::stoll(id);
        else
            d["prj_id"] = id;
        d["cons_id"] = m.id;
        d["prj_nm"] = world.data().projects[p].nama;
        detail.push_back(std::move(d));
    }
    Json j;
    j["cons_id"] = m.id;
    j["cons_nm"] = m.nama;
    // An empty label leaves the key out altogether instead of sending an empty text.
    if (!m.label.empty())
        j["cons_label"] = m.label;
    // Takes the first three bytes, or the whole name when it is shorter: "Tunai" would give "TUN".
    j["cons_kode"] = upper(m.nama.substr(0, 3));
    j["is_active"] = "1";
    j["detail_data"] = std::move(detail);
    return j;
}

Json priceJson(const World &world, std::size_t unitIndex, std::size_t methodIndex)
{
    const Unit &u = world.data().units[unitIndex];
    const PaymentMethod &m = world.data().methods[methodIndex];
    const Project &p = world.data().projects[u.project];
    // For method 6 the term belongs to the project, so the same method can show different terms
    // for units of different projects.
    const std::string tenor = m.id == "6" ? std::to_string(p.cicilanBertahap) : m.tenor;
    Json j;
    j["prj_id"] = p.id;
    j["prop_id"] = u.id;
    j["cons_id"] = m.id;
    j["cons_nm"] = m.nama;
    // A unit without a positive standard price is sent with a zero price, and unitPrice is not
    // called for it.
    j["harga"] = fixed2(u.hargaStd > 0 ? unitPrice(u, m) : 0);
    j["cons_add3"] = tenor;
    j["cons_add4"] = m.keterangan;
    j["bookingfee"] = fixed2(p.bookingFee);
    j["ppn"] = p.ppn ? "11" : "0";
    j["prop_nom_tb"] = fixed2(u.tambahan);
    // Counted back from the data's own day rather than the clock, so a run with a fixed --today
    // repeats the same value.
    j["berlaku_mulai"] = ymd(world.data().today - std::chrono::days {60});
    return j;
}

Json marketingJson(const World &world, std::size_t index)
{
    const Marketing &m = world.data().marketing[index];
    const Employee &e = world.data().employees[m.employee];
    Json j;
    j["kry_id"] = e.id;
    j["kry_nm"] = e.nama;
    j["kry_group"] = m.group;
    // atasan is a position among the employees, not among the marketing records. Without a
    // superior, atasanForm picks how the gap looks: 2 sends null for both fields, 1 sends the id
    // "0" with an empty name, and other values send two empty texts.
    if (m.atasan != kNone) {
        j["kry_atasan"] = world.data().employees[m.atasan].id;
        j["atasan_nm"] = world.data().employees[m.atasan].nama;
    } else if (m.atasanForm == 2) {
        j["kry_atasan"] = nullptr;
        j["atasan_nm"] = nullptr;
    } else {
        j["kry_atasan"] = m.atasanForm == 1 ? "0" : "";
        j["atasan_nm"] = "";
    }
    j["kry_hp"] = e.hp;
    j["kry_email"] = e.email;
    j["prj_id"] = world.data().projects[m.project].id;
    j["jab_nm"] = e.jabatan;
    return j;
}

// The two booking builders repeat many of these keys for the same customer, so a renamed key has
// to change there too.
Json customerJson(const World &world, std::size_t index)
{
    const Customer &c = world.data().customers[index];
    Json j;
    j["cus_id"] = c.id;
    j["cus_kd"] = c.kode;
    j["cus_nm"] = c.nama;
    j["cus_identitas"] = c.identitas;
    j["cus_hp"] = c.hp;
    j["cus_telp"] = c.telp;
    j["cus_mail"] = c.mail;
    j["cus_alm"] = c.alm;
    j["cus_npwp"] = c.npwp;
    j["cus_profesi"] = c.profesi;
    j["cus_profesi_desc"] = c.profesiDesc;
    j["cus_alm_surat"] = c.almSurat;
    j["cus_tgl_lahir"] = c.tglLahir;
    j["prj_id"] = world.data().projects[c.project].id;
    return j;
}

Json employeeJson(const World &world, std::size_t index)
{
    const Employee &e = world.data().employees[index];
    Json j;
    j["kry_id"] = e.id;
    j["kry_nm"] = e.nama;
    j["kry_nik"] = e.nik;
    // The key stays present with a null value. marketingJson does not look at jabNull and sends
    // the stored text.
    if (e.jabNull)
        j["jab_nm"] = nullptr;
    else
        j["jab_nm"] = e.jabatan;
    j["kry_jbt"] = e.kryJbt;
    j["kry_hp"] = e.hp;
    j["kry_email"] = e.email;
    j["kry_status"] = "Aktif";
    return j;
}

Json bookingSummaryJson(const World &world, std::size_t index)
{
    const DemoData &d = world.data();
    const Booking &b = d.bookings[index];
    const Unit &u = d.units[b.unit];
    const Project &p = d.projects[b.project];
    const Customer &c = d.customers[b.customer];
    const PaymentMethod &m = d.methods[b.method];
    // History records carry the gaps of an old import; new ones are complete.
    const std::uint64_t quirk = b.created ? 0 : hashText(b.id);
    // The coordinator is stored as an id, unlike the other links, and has to be looked up; an id
    // that is not found leaves the name empty.
    const std::size_t coordinator = world.employeeById(b.koordinatorId);
    Json j;
    j["book_id"] = b.id;
    j["book_no"] = b.nomor;
    j["book_tgl"] = ymd(b.tanggal);
    j["book_jthtempo"] = ymd(b.jatuhTempo);
    j["prj_id"] = p.id;
    j["prj_nm"] = p.nama;
    j["prop_id"] = u.id;
    j["sprop_blok"] = u.blok;
    j["sprop_cluster"] = u.cluster;
    // Each irregularity tests its own remainder, and none of them accepts 0, which is why a quirk
    // of 0 keeps created bookings complete. A hash of 26 leaves 1 when divided by 25 and empties
    // this field, but triggers none of the others.
    j["tp_nm"] = quirk % 25 == 1 ? std::string() : "Tipe " + u.type;
    j["sprop_type"] = u.type;
    j["subkategori_nama"] = u.subkategori;
    j["tags_title"] = tagsTitle(world, u);
    j["cus_id"] = c.id;
    j["cus_nm"] = c.nama;
    j["cus_kd"] = c.kode;
    j["cus_hp"] = c.hp;
    j["cus_telp"] = c.telp;
    // A booking may have no marketing record. Otherwise two steps are needed, from the booking to
    // the marketing record and from there to its employee.
    j["mrk_id"] = b.marketing != kNone ? d.employees[d.marketing[b.marketing].employee].id : "";
    j["mrk_nm"] = b.marketing != kNone ? d.employees[d.marketing[b.marketing].employee].nama : "";
    j["comrk_nm"] = coordinator != kNone ? d.employees[coordinator].nama : "";
    j["cr_byr"] = m.id;
    j["crbyr_nama"] = quirk % 35 == 4 ? std::string() : (m.label.empty() ? m.nama : m.label);
    j["cara_bayar"] = m.nama;
    j["book_nom"] = fixed2(b.fig.bookingFee);
    j["book_nom_jual"] = fixed2(b.fig.harga);
    j["nom_jual_total"] = quirk % 30 == 2 ? "0" : fixed2(b.fig.total());
    j["book_cancel"] = std::to_string(b.cancel);
    // With a remainder of 5 the label key is missing and book_status carries the short text in its
    // place: code 0 then sends "Booking" instead of "Booking Aktif".
    if (quirk % 40 != 5)
        j["status_label"] = statusLabel(b.cancel);
    j["book_status"] = quirk % 40 == 5 ? statusLabel(b.cancel) : statusLong(b.cancel);
    j["status_warna"] = statusColor(b.cancel);
    j["usr_nm"] = b.usrNm;
    j["created_at"] = b.createdAt;
    return j;
}

Json bookingDetailJson(const World &world, std::size_t index)
{
    const DemoData &d = world.data();
    const Booking &b = d.bookings[index];
    const Unit &u = d.units[b.unit];
    const Project &p = d.projects[b.project];
    const Customer &c = d.customers[b.customer];
    const PaymentMethod &m = d.methods[b.method];
    const BookingFigures &f = b.fig;
    const std::uint64_t quirk = hashText(b.id);

    Json cicilan = b.created ? b.cicilan : scheduleRows(b, u, p, m, d.today);
    Json titipan = Json::array();
    Json hadiah = Json::array();
    if (b.created) {
        titipan = b.titipan;
        hadiah = b.hadiah;
    } else {
        Rng rng(quirk);
        if (rng.chance(20)) {
            const int count = static_cast<int>(rng.range(1, 2));
            for (int i = 1; i <= count; ++i) {
                Json t;
                t["bookd3_id"] = b.id + std::to_string(i);
                t["book_id"] = b.id;
                t["bookd3_ttp_termin"] = std::to_string(i);
                t["link_nama"] = rng.chance(50) ? "Transfer BCA\na.n.  " + c.nama : "Setor tunai  kasir\nproyek";
                t["bookd3_ttp_tgl"] = ymd(b.tanggal + std::chrono::days {7 * i});
                t["bookd3_ttp_nom"] = fixed2(rng.range(1, 5) * 1'000'000);
                titipan.push_back(std::move(t));
            }
        }
        if (rng.chance(15)) {
            static const std::vector<const char *> gifts
                = {"AC 1 PK", "Kanopi", "Kitchen Set", "Pagar Besi", "Gratis BPHTB"};
            Json g;
            g["book_id"] = b.id;
            g["hadiah_nm"] = rng.pick(gifts);
            g["hadiah_ket"] = rng.chance(50) ? "Dipasang setelah serah terima" : "";
            g["qty"] = "1";
            hadiah.push_back(std::move(g));
        }
    }

    std::int64_t paid = 0;
    for (const Json &row : cicilan) {
        if (row.value("bookd_status", "") == "Lunas") {
            const std::string text = row.value("bookd_subtotal", "0") != "0.00" ? row.value("bookd_subtotal", "0")
                                                                                : row.value("bookd_subTotal", "0");
            paid += std::llround(parseNumber(text).value_or(0));
        }
    }
    std::int64_t titipanTotal = 0;
    for (const Json &t : titipan) {
        if (t.contains("bookd3_ttp_nom") && t["bookd3_ttp_nom"].is_string())
            titipanTotal += std::llround(parseNumber(t["bookd3_ttp_nom"].get<std::string>()).value_or(0));
    }

    Json row = bookingSummaryJson(world, index);
    row["cus_identitas"] = c.identitas;
    row["cus_npwp"] = c.npwp;
    row["cus_mail"] = c.mail;
    row["cus_alm"] = c.alm;
    row["cus_alm_surat"] = c.almSurat;
    row["cus_profesi"] = c.profesi;
    row["cus_profesi_desc"] = c.profesiDesc;
    row["pjns_nm"] = u.pjnsNm;
    row["sprop_luas_b"] = u.luasB;
    row["sprop_luas_t"] = u.luasT;
    row["book_disc"] = fixed2(f.diskon);
    row["book_ppn"] = fixed2(f.ppn);
    row["ppn_persen"] = number(f.ppnPersen);
    row["book_nom_tb"] = fixed2(f.tambahan);
    row["book_nom_disc2"] = fixed2(f.biayaLain);
    row["nom_um"] = fixed2(f.uangMuka);
    row["disc_um"] = fixed2(f.diskonUm);
    row["nom_total_um"] = fixed2(f.uangMuka - f.diskonUm);
    row["nom_kpr"] = fixed2(f.sisaAngsuran());
    row["book_exclude"] = f.feeTermasuk ? "0" : "1";
    row["book_exclude_status"] = f.feeTermasuk ? "Include" : "Exclude";
    row["nom_titipan"] = fixed2(titipanTotal);
    row["book_nom_bayar"] = fixed2(paid);
    row["book_nom_saldo"] = fixed2(std::max<std::int64_t>(f.total() - paid, 0));
    row["mrk_group"] = b.marketing != kNone ? d.marketing[b.marketing].group : "";
    row["kry_id2"] = b.koordinatorId;
    row["book_ket"] = b.ket;
    // The schedule, deposits, documents and gifts travel inside the booking's own record.
    row["jadwal_pembayaran_cicilan"] = std::move(cicilan);
    row["jadwal_pembayaran_titipan"] = std::move(titipan);
    row["kelengkapan_dokumen_konsumen"] = documents(b, m, quirk);
    row["list_hadiah"] = std::move(hadiah);

    Json booking = Json::array();
    booking.push_back(std::move(row));
    Json answer;
    answer["status"] = true;
    answer["message"] = "Data ditemukan";
    answer["booking"] = std::move(booking);
    return answer;
}

} // namespace sim
