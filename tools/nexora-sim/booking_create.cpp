/*
 * Decides whether a submitted booking form is acceptable and, if so, builds the booking record;
 * the world is const here, so storing the result is left to the caller. The form passes through
 * checks for presence, encoding, references, amounts, tax, payment schedule and further JSON
 * lists, and last for clashes with bookings already held. The first failed check ends the run,
 * with status 400 for bad input and 409 for a unit or number already taken. The order matters,
 * since later steps dereference fields and numbers that earlier ones have proved present and
 * readable.
 */
#include "booking_create.h"

#include <cmath>
#include <cstdio>

namespace sim {

// Every name here must be sent, even if its value is not used further, as with cusp_nm. The size
// has to match the list: unfilled places would be empty names, which would then be demanded as
// fields.
const std::array<std::string_view, 68> kCreateFields = {
    "company",
    "book_id",
    "book_tgl",
    "book_no",
    "prj_id",
    "prop_id",
    "type_id",
    "pjns_id",
    "cus_id",
    "cr_byr",
    "book_nom",
    "book_nom_jual",
    "book_disc",
    "book_ppn",
    "book_sisa",
    "book_stat",
    "tran_jns",
    "book_bphtb",
    "book_nom_tb",
    "nom_kpr",
    "nom_um",
    "disc_um",
    "persen_um",
    "quot_no",
    "book_ket",
    "mrk_id",
    "book_nom_tl",
    "book_nom_view",
    "prospek_id",
    "book_jthtempo",
    "persen_disc",
    "res_id",
    "status_dok",
    "kry_id2",
    "book_exclude",
    "book_va",
    "book_nom_disc2",
    "ppn_persen",
    "booking_termin_cicilan",
    "booking_termin_titipan",
    "booking_item_hadiah",
    "konsumen_berkas",
    "cus_nm",
    "cus_identitas",
    "cus_npwp",
    "cus_hp",
    "cus_mail",
    "cus_alm",
    "cus_alm_surat",
    "cus_profesi",
    "cusp_id",
    "cusp_nm",
    "cusp_telp",
    "cusp_email",
    "cusp_status_hub",
    "cusp_alamat",
    "book_cancel",
    "cus_profesi_desc",
    "book_bphtb2",
    "book_notaris",
    "book_by_admin",
    "book_nom_lain",
    "book_nom_lain2",
    "book_nom_lain3",
    "oldbook_id",
    "sims_id",
    "cus_sumber_id",
    "booking_item_diskon",
};

namespace {

// Sets everything but ok, which only the success path at the end of checkBooking sets. The detail
// goes to errMessage, apart from the main message.
CreateOutcome refuse(int status, std::string message, std::string detail = {})
{
    CreateOutcome out;
    out.httpStatus = status;
    out.message = std::move(message);
    out.errMessage = std::move(detail);
    return out;
}

// Takes a JSON number or a string that holds one, so 1500 and "1500" both work. Booleans, null,
// arrays and objects give nullopt.
std::optional<double> jsonNumber(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return parseNumber(value.get<std::string>());
    return std::nullopt;
}

// Beyond any price, and small enough that sums of a few of them, and in cents, stay in 64 bits.
constexpr double kMaxAmount = 1e15;
// Percentages: a rate beyond this is a mistake, and its product with an amount still fits.
constexpr double kMaxPercent = 1000;

// The limit is inclusive and the sign is ignored, so -500 passes. NaN and infinity are turned away
// because llround has no defined result for them.
bool inRange(double value, double limit)
{
    return std::isfinite(value) && std::fabs(value) <= limit;
}

// %g drops trailing zeros, so 11.0 prints as 11 and 2.5 as 2.5.
std::string percentText(double value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

} // namespace

// Returns either the first refusal or a complete booking. The clash checks see only what world
// holds, so an accepted booking must be stored before the next one is checked, or two could take
// the same unit. usrNm and createdAt are stored as given.
CreateOutcome checkBooking(const World &world, const Fields &fields, const std::string &usrNm,
                           const std::string &createdAt)
{
    const DemoData &d = world.data();

    // All missing names are gathered into one reply, in the order of kCreateFields, while the
    // later checks stop at the first fault.
    std::string missing;
    for (std::string_view name : kCreateFields) {
        if (!fieldValue(fields, name))
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    if (!missing.empty())
        return refuse(400, "Data booking tidak lengkap.", "Field tidak dikirim: " + missing);

    // What is stored must be served back as JSON, which carries UTF-8 only.
    for (const auto &[name, value] : fields) {
        // This covers every field sent, also those outside kCreateFields. If the name itself is
        // broken the detail stays empty, since quoting it would put the bad bytes into the reply.
        if (!isUtf8(name) || !isUtf8(value))
            return refuse(400, "Data booking berisi teks yang tidak valid.",
                          isUtf8(name) ? "Isi field " + name + " bukan teks UTF-8." : std::string());
    }

    // Dereferences without a test, so it is valid only for names in kCreateFields, whose presence
    // was checked above. A field newly read through it must be added to that list too.
    auto text = [&](std::string_view name) { return trim(*fieldValue(fields, name)); };

    const auto tanggal = parseYmd(text("book_tgl"));
    if (!tanggal)
        return refuse(400, "Tanggal booking tidak valid.");
    const auto jatuhTempo = parseYmd(text("book_jthtempo"));
    if (!jatuhTempo)
        return refuse(400, "Tanggal jatuh tempo tidak valid.");
    const std::string nomor = text("book_no");
    if (nomor.empty())
        return refuse(400, "Nomor booking wajib diisi.");

    const std::size_t project = world.projectById(text("prj_id"));
    if (project == kNone)
        return refuse(400, "Proyek tidak ditemukan.");
    const std::size_t unit = world.unitById(text("prop_id"));
    // kNone is tested first, as it must not be used as an index. A unit of another project gets
    // the same answer as an unknown one.
    if (unit == kNone || d.units[unit].project != project)
        return refuse(400, "Unit tidak ditemukan pada proyek ini.");
    const Unit &u = d.units[unit];
    // The type and kind sent repeat what the unit's own record says; a form filled from other data
    // is refused here.
    if (text("type_id") != u.tpId)
        return refuse(400, "Tipe unit tidak sesuai dengan data unit.");
    if (text("pjns_id") != u.spjnsId)
        return refuse(400, "Jenis unit tidak sesuai dengan data unit.");

    const std::size_t method = world.methodById(text("cr_byr"));
    if (method == kNone || !world.methodInProject(method, project))
        return refuse(400, "Cara bayar tidak tersedia untuk proyek ini.");

    const std::string cusId = text("cus_id");
    // Stays kNone when cus_id is empty, which means a new customer is created at the end. Name,
    // identity number and phone are required in both cases, though for a known customer they are
    // not copied into the result.
    std::size_t customer = kNone;
    if (!cusId.empty()) {
        customer = world.customerById(cusId);
        if (customer == kNone)
            return refuse(400, "Konsumen tidak ditemukan.");
    }
    if (text("cus_nm").empty())
        return refuse(400, "Nama konsumen wajib diisi.");
    if (text("cus_identitas").empty())
        return refuse(400, "Nomor identitas konsumen wajib diisi.");
    if (text("cus_hp").empty())
        return refuse(400, "Nomor HP konsumen wajib diisi.");

    const std::size_t marketing = world.marketingOf(text("mrk_id"), project);
    if (text("mrk_id").empty() || marketing == kNone)
        return refuse(400, "Marketing tidak ditemukan.");
    if (text("kry_id2").empty())
        return refuse(400, "Koordinator marketing wajib diisi.");

    // Any field that is read below with amount() or *parseNumber must be listed here, because
    // those dereference the parsed number without a test.
    static constexpr std::string_view amountFields[]
        = {"book_nom", "book_nom_jual", "book_disc", "book_ppn",    "book_nom_tb",    "nom_kpr",
           "nom_um",   "disc_um",       "persen_um", "persen_disc", "book_nom_disc2", "ppn_persen"};
    for (std::string_view name : amountFields) {
        const auto value = parseNumber(text(name));
        // ppn_persen is named separately because it carries the word at its end, where the prefix
        // test does not see it.
        const bool percent = name.substr(0, 6) == "persen" || name == "ppn_persen";
        if (!value || !inRange(*value, percent ? kMaxPercent : kMaxAmount))
            return refuse(400, "Nilai " + std::string(name) + " tidak valid.");
    }
    // Rounds to whole rupiah, halves away from zero: 1500.5 becomes 1501.
    auto amount = [&](std::string_view name) { return std::llround(*parseNumber(text(name))); };
    BookingFigures f;
    f.harga = amount("book_nom_jual");
    f.tambahan = amount("book_nom_tb");
    f.diskon = amount("book_disc");
    f.ppn = amount("book_ppn");
    f.ppnPersen = *parseNumber(text("ppn_persen"));
    f.biayaLain = amount("book_nom_disc2");
    f.uangMuka = amount("nom_um");
    f.diskonUm = amount("disc_um");
    f.bookingFee = amount("book_nom");
    const std::string exclude = text("book_exclude");
    if (exclude != "0" && exclude != "1")
        return refuse(400, "Status booking fee (book_exclude) tidak valid.");
    // The flag is inverted: "0" means not excluded, so the fee counts as part of the price.
    f.feeTermasuk = exclude == "0";
    if (f.harga < 1)
        return refuse(400, "Harga jual wajib diisi.");

    // For a price of 500,000,000 plus 20,000,000 less 10,000,000, the base is 510,000,000 and 11%
    // of it 56,100,000. One rupiah either way is accepted for rounding, so 56,099,999 passes and
    // 56,099,998 does not.
    const std::int64_t expectedPpn
        = std::llround(static_cast<double>(f.harga + f.tambahan - f.diskon) * f.ppnPersen / 100.0);
    if (std::llabs(f.ppn - expectedPpn) > 1)
        return refuse(400, "PPN tidak sesuai dengan tarif PPN " + percentText(f.ppnPersen) + "%.",
                      "PPN Rp " + ribuan(f.ppn) + ", seharusnya Rp " + ribuan(expectedPpn) + ".");
    // Compared in cents rather than through amount(), which would round a stray fraction away:
    // 400,000,000.4 is refused where 400,000,000 is expected.
    const double nomKpr = *parseNumber(text("nom_kpr"));
    if (std::llround(nomKpr * 100) != f.sisaAngsuran() * 100)
        return refuse(400, "Nilai sisa angsuran (nom_kpr) tidak sesuai dengan harga dan uang muka.");

    std::optional<Json> parsedRows = parseJsonField(text("booking_termin_cicilan"));
    if (!parsedRows)
        return refuse(400, "Format jadwal pembayaran (booking_termin_cicilan) tidak valid.");
    Json rows = std::move(*parsedRows);
    if (!rows.is_array())
        return refuse(400, "Format jadwal pembayaran (booking_termin_cicilan) tidak valid.");
    if (rows.empty())
        return refuse(400, "Jadwal pembayaran kosong.");
    // Whole cents keep the sums exact: rows of 33,333.33, 33,333.33 and 33,333.34 give 10,000,000
    // cents, just 100,000 rupiah.
    std::int64_t sumCents = 0;
    std::int64_t ppnCents = 0;
    int terminUm = 0;
    int terminAngsuran = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json &row = rows[i];
        const std::string position = std::to_string(i + 1);
        if (!row.is_object())
            return refuse(400, "Baris jadwal ke-" + position + " tidak valid.");
        for (const char *key : {"bookd_termin", "bookd_jns", "bookd_jnsID", "bookd_tgl_Tempo", "bookd_nom", "bookd_ppn",
                                "bookd_subtotal"}) {
            // A const object must not be indexed with a key it lacks, so contains comes first; the
            // reads below rely on this loop.
            if (!row.contains(key) || row[key].is_null())
                return refuse(400, "Baris jadwal ke-" + position + " tidak lengkap.",
                              "Kolom " + std::string(key) + " tidak ada.");
        }
        if (!row["bookd_tgl_Tempo"].is_string() || !parseYmd(row["bookd_tgl_Tempo"].get<std::string>()))
            return refuse(400, "Tanggal jatuh tempo baris jadwal ke-" + position + " tidak valid.");
        const auto nom = jsonNumber(row["bookd_nom"]);
        const auto ppn = jsonNumber(row["bookd_ppn"]);
        const auto subtotal = jsonNumber(row["bookd_subtotal"]);
        if (!nom || !ppn || !subtotal || !inRange(*nom, kMaxAmount) || !inRange(*ppn, kMaxAmount)
            || !inRange(*subtotal, kMaxAmount))
            return refuse(400, "Nilai baris jadwal ke-" + position + " tidak valid.");
        const std::int64_t subtotalCents = std::llround(*subtotal * 100);
        // Each value is rounded to cents before adding, so binary fractions do no harm:
        // 1,000,000.50 plus 110,000.06 must be 1,110,000.56. A difference of one cent is refused.
        if (std::llround(*nom * 100) + std::llround(*ppn * 100) != subtotalCents)
            return refuse(400, "Baris jadwal ke-" + position + ": nominal ditambah PPN tidak sama dengan subtotal.");
        // A row is limited to 1e17 cents but the number of rows is not: the 93rd row at that limit
        // would pass 64 bits, and a wrapped total could match by chance.
        if (__builtin_add_overflow(sumCents, subtotalCents, &sumCents)
            || __builtin_add_overflow(ppnCents, std::llround(*ppn * 100), &ppnCents))
            return refuse(400, "Total jadwal pembayaran tidak sesuai dengan nilai penjualan.");
        // Code 83 counts towards the down payment terms, 69 and 80 towards the instalments. Other
        // codes, or one that is not a string, only enter the sums.
        const std::string kode = row["bookd_jnsID"].is_string() ? row["bookd_jnsID"].get<std::string>() : "";
        if (kode == "83")
            ++terminUm;
        else if (kode == "69" || kode == "80")
            ++terminAngsuran;
    }
    // The one rupiah of tolerance above applies to the rate only; the rows must add up to the
    // booking's own PPN to the cent.
    if (ppnCents != f.ppn * 100)
        return refuse(400, "Total PPN jadwal pembayaran tidak sama dengan PPN booking.",
                      "Jadwal Rp " + ribuan(ppnCents / 100) + ", booking Rp " + ribuan(f.ppn) + ".");
    // What the schedule must collect: the fee when it is part of the price,
    // what is left of the down payment, and the rest of the price.
    const std::int64_t sisaUm = f.uangMuka - f.diskonUm - (f.feeTermasuk ? f.bookingFee : 0);
    // With a down payment of 100,000,000, a discount on it of 10,000,000 and an included fee of
    // 5,000,000, the parts are 5,000,000 and 85,000,000 plus the remaining instalments. A negative
    // part counts as 0, so a fee above the down payment does not lower the rest.
    const std::int64_t expected = (f.feeTermasuk && f.bookingFee > 0 ? f.bookingFee : 0)
        + std::max<std::int64_t>(sisaUm, 0) + std::max<std::int64_t>(f.sisaAngsuran(), 0);
    if (sumCents != expected * 100)
        return refuse(400, "Total jadwal pembayaran tidak sesuai dengan nilai penjualan.",
                      "Jadwal Rp " + ribuan(sumCents / 100) + ", seharusnya Rp " + ribuan(expected) + ".");

    Json titipan;
    Json hadiah;
    // All four must be JSON arrays, but only titipan and hadiah are kept for the booking; the
    // other two are dropped after the check.
    for (const char *name :
         {"booking_termin_titipan", "booking_item_hadiah", "konsumen_berkas", "booking_item_diskon"}) {
        std::optional<Json> field = parseJsonField(text(name));
        if (!field)
            return refuse(400, "Format " + std::string(name) + " tidak valid.");
        Json parsed = std::move(*field);
        if (!parsed.is_array())
            return refuse(400, "Format " + std::string(name) + " tidak valid.");
        // The string_view makes this compare characters; two const char pointers would be compared
        // by address.
        if (std::string_view(name) == "booking_termin_titipan")
            titipan = std::move(parsed);
        else if (std::string_view(name) == "booking_item_hadiah")
            hadiah = std::move(parsed);
    }

    // Clashes are looked for last, so a faulty form gets its 400 even when the unit is taken as
    // well.
    const std::size_t holder = world.activeBooking(unit);
    if (holder != kNone)
        return refuse(409,
                      "Unit " + u.blok + " " + u.cluster + " sudah dibooking (" + d.bookings[holder].nomor
                          + "). Pilih unit lain.");
    if (world.bookingByNumber(nomor) != kNone)
        return refuse(409, "Nomor booking " + nomor + " sudah digunakan.");

    CreateOutcome out;
    out.ok = true;
    out.message = "Data booking berhasil disimpan.";
    Booking &b = out.booking;
    b.id = world.nextBookingId();
    b.nomor = nomor;
    b.project = project;
    b.unit = unit;
    b.marketing = marketing;
    b.koordinatorId = text("kry_id2");
    b.method = method;
    b.tanggal = *tanggal;
    b.jatuhTempo = *jatuhTempo;
    b.cancel = 0;
    // A schedule without rows of a kind still records one term for it. Both counts must be set
    // before f is copied into b.fig.
    f.terminUm = std::max(terminUm, 1);
    f.terminAngsuran = std::max(terminAngsuran, 1);
    b.fig = f;
    b.ket = text("book_ket");
    b.usrNm = usrNm;
    b.createdAt = createdAt;
    b.created = true;
    // Whatever id and status the sender put in a row is overwritten. This has to happen before the
    // rows are moved into the booking.
    for (Json &row : rows) {
        row["book_id"] = b.id;
        row["bookd_status"] = "Belum Lunas";
    }
    b.cicilan = std::move(rows);
    b.titipan = std::move(titipan);
    b.hadiah = std::move(hadiah);
    if (customer != kNone) {
        b.customer = customer;
    } else {
        Customer c;
        c.id = world.nextCustomerId();
        c.kode = world.nextCustomerCode(project);
        c.nama = text("cus_nm");
        c.identitas = text("cus_identitas");
        c.hp = text("cus_hp");
        c.mail = text("cus_mail");
        c.alm = text("cus_alm");
        c.npwp = text("cus_npwp");
        c.profesi = text("cus_profesi");
        c.profesiDesc = text("cus_profesi_desc");
        c.almSurat = text("cus_alm_surat");
        c.project = project;
        // Index of a customer that is not in the list yet: the caller must append newCustomer to
        // the customers, with none added in between, before anything follows this index.
        b.customer = d.customers.size();
        out.newCustomer = std::move(c);
    }
    return out;
}

} // namespace sim
