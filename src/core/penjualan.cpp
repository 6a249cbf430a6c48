/*
 * Keeps one sale of a unit while it is filled in, and turns it into a draft, a payment schedule
 * and a booking request. Typed values live as text in TeksField objects, and amounts are parsed
 * and derived from them again at each call. Picking a unit or applying a price record rewrites
 * several texts, then recomputes amounts from their percents. masalah() judges completeness from
 * those figures and from jadwal(), and toBookingFields() builds the request from the same ones.
 * BookingResult sorts the server's reply into stored, refused or unknown. Text fields may not be
 * used after dispose().
 */
#include "penjualan.h"

#include "format.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

using format::bulat;
using format::kali;
using format::kurang;
using format::parseRibuan;
using format::ribuan;
using format::tambah;
using nilai::qs;
using nilai::ss;

namespace {

// Draft keys of the text fields, indexed by ke(Teks), so the order here must follow the enum.
// fromJson() reads every text through this table, while toJson() spells some of the keys out: a
// key changed in one place only is lost when the draft is reopened.
const char *const teksKey[PenjualanInput::jumlahTeks] = {
    "bookNo",       "nama",     "nik",      "hp",        "npwp",       "email",    "profesi",
    "profesiDesc",  "alamat",   "alamatSurat", "hargaStandar", "tambahan", "diskonPersen", "diskon",
    "ppnPersen",    "biayaLain", "keterangan", "umPersen", "uangMuka",   "diskonUm", "bookingFee",
};

// Kept as text because it goes straight into the rate field, both for a new sale and after a
// change of project.
constexpr auto ppnBawaan = "11";

int ke(PenjualanInput::Teks t)
{
    return int(t);
}

// a × 100 ÷ base: the product as an integer when it fits, the division in floating point.
double persenDari(qint64 a, qint64 base)
{
    // The callers test base for zero first; here a zero base would yield infinity or NaN. For 3
    // out of 8 the result is 300 / 8 = 37.5.
    qint64 p;
    if (!__builtin_mul_overflow(a, qint64(100), &p))
        return double(p) / double(base);
    return double(a) * 100.0 / double(base);
}

// Amounts are whole numbers, so the decimals are a constant suffix: 1500 becomes "1500.00".
QString fixed2(qint64 n)
{
    return QString::number(n) + QStringLiteral(".00");
}

// A whole number goes into JSON as an integer, anything else as a double.
Json angkaJson(double x)
{
    // Below 9.0e15 a double still holds every whole number exactly, so the cast loses nothing:
    // 11.0 is written as 11, while 2.5 stays 2.5.
    if (std::isfinite(x) && x == std::round(x) && std::abs(x) < 9.0e15)
        return qint64(x);
    // JSON has no form for infinity or NaN; they are written as 0.
    return std::isfinite(x) ? Json(x) : Json(0);
}

// Reads an optional record of a draft. Anything that is not an object, the null written by
// rekamKe() included, counts as no record.
template<typename T>
std::optional<T> rekamDari(const Json &data, std::string_view key)
{
    const Json &v = nilai::anggota(data, key);
    if (!v.is_object())
        return std::nullopt;
    try {
        return T::fromJson(v);
    } catch (const Json::exception &) {
        // An edited draft with a malformed record keeps the rest of the sale.
        return std::nullopt;
    }
}

// An absent record is written as an explicit null, which rekamDari() turns back into an empty
// optional.
template<typename T>
Json rekamKe(const std::optional<T> &r)
{
    return r ? r->toJson() : Json(nullptr);
}

// Number of terms from a draft. What is not a finite number gives 1; the rest is cut to a whole
// number and held between 0 and terminMaks, so 12.9 gives 12 and -3 gives 0. The clamp comes
// before the cast because converting an out-of-range double to int is undefined.
int terminDari(const Json &v)
{
    if (!v.is_number())
        return 1;
    const double d = v.get<double>();
    if (!std::isfinite(d))
        return 1;
    return int(std::clamp(std::trunc(d), 0.0, double(PenjualanInput::terminMaks)));
}

// An invalid QDate stands for "no date", so callers must test isValid(): the sale falls back to a
// default date, while KirimTakPasti rejects the whole record.
QDate tanggalDari(const Json &v)
{
    if (v.is_string())
        if (const auto dt = format::bacaIso(qs(v.get<std::string>())))
            return dt->date();
    return {};
}

} // namespace

// These names are stored in drafts under "tab"; changing one makes older drafts open on the first
// tab.
QString namaTab(TabForm t)
{
    switch (t) {
    case TabForm::konsumen:
        return QStringLiteral("konsumen");
    case TabForm::penjualan:
        return QStringLiteral("penjualan");
    case TabForm::jadwal:
        return QStringLiteral("jadwal");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new tab is not handled.
    return {};
}

// Searches by comparing with namaTab(), so both directions share one spelling. A new tab has to be
// added to this list as well, or its name is not recognised.
std::optional<TabForm> tabDariNama(const QString &nama)
{
    for (TabForm t : {TabForm::konsumen, TabForm::penjualan, TabForm::jadwal})
        if (namaTab(t) == nama)
            return t;
    return std::nullopt;
}

// The cursor starts behind the last character. Positions count UTF-16 units, as QString::size()
// does.
TeksField::TeksField(const QString &text, QObject *parent)
    : QObject(parent)
    , m_text(text)
    , m_kursor(int(text.size()))
{
}

void TeksField::setText(const QString &text)
{
    // Equal text ends here without a signal, which stops two linked fields or a bound view from
    // answering each other forever. The cursor then stays where it was.
    if (text == m_text)
        return;
    // The text is stored before the signal so that listeners read the new value. The cursor moves
    // to the end afterwards: a slot on textChanged still sees the old position, which can lie
    // beyond a shorter text.
    m_text = text;
    Q_EMIT textChanged();
    setKursor(int(text.size()));
}

// A position outside the text is pulled to its nearest end: with five characters, 9 becomes 5 and
// -1 becomes 0. The signal is sent only when the clamped position differs.
void TeksField::setKursor(int kursor)
{
    kursor = std::clamp(kursor, 0, int(m_text.size()));
    if (kursor == m_kursor)
        return;
    m_kursor = kursor;
    Q_EMIT kursorChanged();
}

// Leaves out the third value that the two results below set to true: with no connection made, the
// outcome is not in doubt and the message promises no check.
BookingResult BookingResult::tidakTerhubung()
{
    return {false, QStringLiteral("Tidak dapat terhubung ke server.")};
}

// For a timeout. The server may have stored the booking without its answer arriving, so the third
// value marks the outcome as unknown, and the sale has to be looked up before it is sent again.
BookingResult BookingResult::tanpaJawaban()
{
    return {false,
            QStringLiteral("Hasil pengiriman tidak diketahui: server tidak menjawab dalam batas waktu. "
                           "Penjualan ini akan diperiksa di Nexora sebelum dikirim ulang."),
            true};
}

// As uncertain as a timeout, but for a connection lost after the data had gone out; only the
// explanation differs.
BookingResult BookingResult::hasilTakPasti()
{
    return {false,
            QStringLiteral("Hasil pengiriman tidak diketahui: koneksi terputus setelah data terkirim. "
                           "Penjualan ini akan diperiksa di Nexora sebelum dikirim ulang."),
            true};
}

// Keeps what is needed to look the sale up later. The keys must match those read in fromJson()
// below.
Json KirimTakPasti::toJson() const
{
    Json j;
    j["bookNo"] = ss(bookNo);
    j["prj_id"] = ss(prjId);
    j["tanggal"] = ss(format::ymd(tanggal));
    j["sprop_id"] = ss(spropId);
    j["sprop_blok"] = ss(blok);
    return j;
}

std::optional<KirimTakPasti> KirimTakPasti::fromJson(const Json &j)
{
    if (!j.is_object())
        return std::nullopt;
    KirimTakPasti k;
    k.bookNo = nilai::_s(j, "bookNo");
    k.prjId = nilai::_s(j, "prj_id");
    k.tanggal = tanggalDari(nilai::anggota(j, "tanggal"));
    k.spropId = nilai::_s(j, "sprop_id");
    k.blok = nilai::_s(j, "sprop_blok");
    // Project and date are the minimum for a usable record; without either, the whole record is
    // dropped. Booking number, unit id and block may be empty.
    if (k.prjId.isEmpty() || !k.tanggal.isValid())
        return std::nullopt;
    return k;
}

namespace {

// An error page of the web server or a PHP warning in front of the JSON: its markup tells a
// cashier nothing, and shown as text it fills the banner.
bool berupaHalaman(const QString &isi)
{
    // Asks for a tag name followed by a space, slash or closing bracket, a closing tag, a doctype
    // or a comment. So "<br>" counts as markup, while "a < b" or "<5" in an ordinary message does
    // not. Being static, the pattern is compiled once.
    static const QRegularExpression tag(QStringLiteral(R"(<(?:[a-z][a-z0-9-]*[\s/>]|!doctype|!--|/[a-z]))"),
                                        QRegularExpression::CaseInsensitiveOption);
    return isi.contains(tag);
}

} // namespace

// Yields success, refusal or unknown. The message is chosen separately from the outcome, so even
// an unknown result can quote what the server said.
BookingResult BookingResult::dariJawaban(int statusHttp, const QString &body)
{
    const QString isi = body.trimmed();
    // Stays null when parsing throws, because the assignment is then not carried out; adaObjek is
    // false from there on.
    Json obj;
    try {
        obj = nilai::bacaJson(ss(isi));
    } catch (const Json::exception &) {
    }
    const bool adaObjek = obj.is_object();

    bool ditolak = false;
    if (adaObjek) {
        const Json &st = nilai::anggota(obj, "status");
        // A refusal is a status of false, the text "false" or the number 0. A missing status is
        // not a refusal, so an object without one counts as success when the HTTP code is in the
        // 200 range.
        ditolak = (st.is_boolean() && !st.get<bool>()) || (st.is_string() && st.get<std::string>() == "false")
                  || (st.is_number() && st.get<double>() == 0);
    }
    // The HTTP code matters for success only. A refusal holds with any code: a 500 carrying status
    // false is still a definite answer.
    const bool berhasil = statusHttp >= 200 && statusHttp <= 299 && adaObjek && !ditolak;

    QString pesan;
    // The server's own message comes first, whatever the outcome. The texts further down are used
    // only when there is none.
    if (const Json &m = nilai::anggota(obj, "message"); adaObjek && !m.is_null()) {
        pesan = nilai::teks(m);
        const Json &err = nilai::anggota(obj, "err_message");
        if (!err.is_null())
            pesan += QStringLiteral(" — ") + nilai::teks(err);
    } else if (berhasil) {
        pesan = QStringLiteral("Berhasil disimpan.");
    } else if (berupaHalaman(isi)) {
        pesan = statusHttp >= 500
                    ? QStringLiteral("Server Nexora sedang mengalami gangguan (HTTP %1).").arg(statusHttp)
                    : QStringLiteral("Server Nexora mengirim halaman web, bukan data (HTTP %1).").arg(statusHttp);
    } else if (!isi.isEmpty()) {
        // Enough of an unreadable answer to recognise it without flooding the banner. The limit
        // counts UTF-16 units, so the cut could fall inside a surrogate pair.
        qsizetype n = std::min<qsizetype>(isi.size(), 160);
        if (n < isi.size() && isi[n - 1].isHighSurrogate())
            --n; // never split a character in two
        pesan = QStringLiteral("Gagal (HTTP %1): %2").arg(statusHttp).arg(isi.left(n));
    } else {
        pesan = QStringLiteral("Server error (HTTP %1) tanpa keterangan.").arg(statusHttp);
    }
    // Only these two are definite. A 502 with an HTML page falls through to unknown, and so does a
    // 404 whose JSON object has no status.
    if (berhasil || ditolak)
        return {berhasil, pesan};
    // Only a success or Nexora's own refusal is an answer. An error page or a broken answer may
    // come after the booking was stored: treated as a refusal, the sale would be sent again under
    // another unit and the customer booked twice.
    return {false,
            QStringLiteral("Hasil pengiriman tidak diketahui: jawaban server tidak dapat dibaca. "
                           "Penjualan ini akan diperiksa di Nexora sebelum dikirim ulang. Jawaban server: %1")
                .arg(pesan),
            true};
}

// An empty draftId starts a new draft; a given one keeps the identity of a stored draft. The first
// due date is 14 days after the sale.
PenjualanInput::PenjualanInput(const QDate &tanggal, const QString &draftId, QObject *parent)
    : QObject(parent)
    , m_draftId(draftId.isEmpty() ? buatDraftId() : draftId)
    , m_tanggal(tanggal)
    , m_jatuhTempo(tanggal.addDays(14))
{
    // Each field belongs to this object and passes its textChanged on as changed(), so setTeks()
    // needs no signal of its own. The VAT rate is the one text that does not start empty.
    for (int i = 0; i < jumlahTeks; ++i) {
        m_teks[i] = new TeksField(i == ke(Teks::ppnPersen) ? QString::fromLatin1(ppnBawaan) : QString(), this);
        connect(m_teks[i], &TeksField::textChanged, this, &PenjualanInput::changed);
    }
}

PenjualanInput::~PenjualanInput() = default;

// The clock advances in milliseconds, so two sales created together could share its value; the
// atomic counter keeps their ids apart within one run. Clock value 5 gives "5000-0", then
// "5000-1".
QString PenjualanInput::buatDraftId()
{
    static QAtomicInteger<quint64> urut = 0;
    const qint64 mikro = QDateTime::currentMSecsSinceEpoch() * 1000;
    return QString::number(mikro) + u'-' + QString::number(urut.fetchAndAddOrdered(1));
}

// Frees the text fields before the object itself goes. The pointers are nulled so that a second
// call does nothing; deleting a QObject child also takes it out of its parent's list, so the
// destructor does not delete it again.
void PenjualanInput::dispose()
{
    for (TeksField *&t : m_teks) {
        delete t;
        t = nullptr;
    }
}

// Precondition: dispose() has not run. Where asserts are compiled out, the caller gets a null
// pointer.
TeksField *PenjualanInput::teks(Teks t) const
{
    Q_ASSERT_X(m_teks[ke(t)], "PenjualanInput", "used after dispose()");
    return m_teks[ke(t)];
}

// Sends changed() through the field's own signal, and nothing when the text is the same. The
// counterpart of a percent or amount is not updated here; that takes the conversion methods below.
void PenjualanInput::setTeks(Teks t, const QString &v)
{
    teks(t)->setText(v);
}

// Setters: every change, whatever the field, tells the form through changed().
#define SALVARO_SETTER(Nama, Tipe, anggota)                                                                  \
    void PenjualanInput::set##Nama(Tipe v)                                                                   \
    {                                                                                                        \
        if (anggota == v)                                                                                    \
            return;                                                                                          \
        anggota = v;                                                                                         \
        Q_EMIT changed();                                                                                    \
    }

// These setters store one value and draw no conclusions: a new sale date leaves the due date
// alone, and setHargaUnit() fills no price field, which is the work of terapkanHarga(). The
// comparison is the type's own ==, so a type that compares only part of itself needs a setter
// written by hand.
SALVARO_SETTER(Tab, TabForm, m_tab)
SALVARO_SETTER(Tanggal, const QDate &, m_tanggal)
SALVARO_SETTER(JatuhTempo, const QDate &, m_jatuhTempo)
SALVARO_SETTER(NomorMuat, bool, m_nomorMuat)
SALVARO_SETTER(NomorGagal, const std::optional<QString> &, m_nomorGagal)
SALVARO_SETTER(CaraBayar, const std::optional<CaraBayar> &, m_caraBayar)
SALVARO_SETTER(HargaUnit, const std::optional<HargaUnit> &, m_hargaUnit)
SALVARO_SETTER(HargaMuat, bool, m_hargaMuat)
SALVARO_SETTER(HargaGagal, const std::optional<QString> &, m_hargaGagal)
SALVARO_SETTER(PpnAktif, bool, m_ppnAktif)
SALVARO_SETTER(BookingFeeTermasuk, bool, m_bookingFeeTermasuk)
SALVARO_SETTER(Status, KirimStatus, m_status)
SALVARO_SETTER(Gagal, const std::optional<QString> &, m_gagal)
SALVARO_SETTER(KirimTakPasti, const std::optional<KirimTakPasti> &, m_kirimTakPasti)

#undef SALVARO_SETTER

void PenjualanInput::setKoordinator(const std::optional<Koordinator> &k)
{
    // Koordinator compares by id alone; a renamed one is still a change worth keeping.
    if (m_koordinator.has_value() == k.has_value() && (!k || (m_koordinator->id == k->id && m_koordinator->nama == k->nama)))
        return;
    m_koordinator = k;
    Q_EMIT changed();
}

// Clamped while still 64 bits wide, so a huge input cannot wrap when narrowed to int. Zero is
// accepted; _bagi() treats it as one term.
void PenjualanInput::setTerminUm(qint64 n)
{
    const int v = int(std::clamp<qint64>(n, 0, terminMaks));
    if (v == m_terminUm)
        return;
    m_terminUm = v;
    Q_EMIT changed();
}

// Same limits as for the down payment. With isKpr() true the count is kept, but jadwal() does not
// use it.
void PenjualanInput::setTerminAngsuran(qint64 n)
{
    const int v = int(std::clamp<qint64>(n, 0, terminMaks));
    if (v == m_terminAngsuran)
        return;
    m_terminAngsuran = v;
    Q_EMIT changed();
}

// Id and code are set before the texts because each setTeks() may already send changed(), and
// listeners should then find the new customer's id. The signal at the end covers a customer whose
// texts all equal the old ones.
void PenjualanInput::pilihKonsumen(const Konsumen &k)
{
    m_konsumenId = k.cus_id;
    m_konsumenKode = k.cus_kd;
    setTeks(Teks::nama, k.cus_nm);
    setTeks(Teks::nik, k.cus_identitas);
    setTeks(Teks::npwp, k.cus_npwp);
    setTeks(Teks::hp, k.cus_hp);
    setTeks(Teks::email, k.cus_mail);
    setTeks(Teks::alamat, k.cus_alm);
    setTeks(Teks::alamatSurat, k.cus_alm_surat);
    setTeks(Teks::profesi, k.cus_profesi);
    setTeks(Teks::profesiDesc, k.cus_profesi_desc);
    Q_EMIT changed();
}

// Cuts the link to the registered customer. With kosongkan false the texts stay, and the sale is
// sent with an empty cus_id and the details as typed.
void PenjualanInput::lepasKonsumen(bool kosongkan)
{
    m_konsumenId.clear();
    m_konsumenKode.clear();
    if (kosongkan)
        for (Teks t : _konsumenFields)
            setTeks(t, {});
    Q_EMIT changed();
}

// The coordinator follows from the marketing person's superior and replaces any earlier choice.
// Without a superior it is cleared, and masalah() asks for one.
void PenjualanInput::pilihMarketing(const MarketingItem &m)
{
    m_marketing = m;
    if (!m.kry_atasan.isEmpty())
        m_koordinator = Koordinator{m.kry_atasan, m.atasan_nm};
    else
        m_koordinator.reset();
    Q_EMIT changed();
}

void PenjualanInput::pilihUnit(const Unit &u)
{
    // The unit is stored first because _lepasRekamHarga() reads the standard price from m_unit;
    // the other way round it would restore the old unit's price.
    m_unit = u;
    _lepasRekamHarga();
    m_hargaMuat = false;
    m_hargaGagal.reset();
    // Needed even after _lepasRekamHarga(), which returns early when no price record was applied.
    setTeks(Teks::hargaStandar, u.prop_hrg_std >= 1 ? ribuan(u.prop_hrg_std) : QString());
    // Runs after the price is in place, so that discount and down payment given as percents follow
    // the new unit.
    hitungUlangPersen();
    Q_EMIT changed();
}

// Clears what depends on the project: unit, people, payment method, price and booking number.
// Dates and numbers of terms stay.
void PenjualanInput::gantiProyek(const std::optional<Proyek> &p)
{
    m_proyek = p;
    m_unit.reset();
    m_marketing.reset();
    m_koordinator.reset();
    m_caraBayar.reset();
    // A price still loading belonged to the old project's unit: nothing will apply it.
    m_hargaUnit.reset();
    m_hargaMuat = false;
    m_hargaGagal.reset();
    for (Teks t : _hargaFields)
        setTeks(t, {});
    // Set after the clearing loop, so the rate ends at the default whichever fields the loop
    // empties.
    setTeks(Teks::ppnPersen, QString::fromLatin1(ppnBawaan));
    m_ppnAktif = false;
    setTeks(Teks::bookNo, {});
    m_nomorGagal.reset();
    // Only a customer picked from the register is dropped. One typed by hand has no id and keeps
    // its texts.
    if (!m_konsumenId.isEmpty())
        lepasKonsumen(true);
    Q_EMIT changed();
}

// Rebuilds a sale from a draft, field by field, so that one bad value costs only itself. Members
// are written directly, without the setters; nothing outside is connected to the new object yet.
std::unique_ptr<PenjualanInput> PenjualanInput::fromJson(const Json &data, const QString &draftId, QObject *parent)
{
    const QDate hariIni = QDate::currentDate();
    QDate tanggal = tanggalDari(nilai::anggota(data, "tanggal"));
    if (!tanggal.isValid())
        tanggal = hariIni;

    auto p = std::make_unique<PenjualanInput>(tanggal, draftId, parent);
    p->m_tab = tabDariNama(nilai::_s(data, "tab")).value_or(TabForm::konsumen);
    p->m_proyek = rekamDari<Proyek>(data, "proyek");
    p->m_konsumenId = nilai::teks(nilai::anggota(data, "konsumenId"));
    p->m_konsumenKode = nilai::teks(nilai::anggota(data, "konsumenKode"));
    p->m_marketing = rekamDari<MarketingItem>(data, "marketing");
    p->m_koordinator = rekamDari<Koordinator>(data, "koordinator");
    p->m_unit = rekamDari<Unit>(data, "unit");
    p->m_caraBayar = rekamDari<CaraBayar>(data, "caraBayar");
    p->m_hargaUnit = rekamDari<HargaUnit>(data, "hargaUnit");

    const Json &ppn = nilai::anggota(data, "ppnAktif");
    // The two switches default in opposite directions: VAT is on only with an explicit true, the
    // booking fee is part of the down payment unless there is an explicit false. A draft lacking
    // both opens with VAT off and the fee included.
    p->m_ppnAktif = ppn.is_boolean() && ppn.get<bool>();
    const Json &bf = nilai::anggota(data, "bookingFeeTermasuk");
    p->m_bookingFeeTermasuk = !(bf.is_boolean() && !bf.get<bool>());
    p->m_terminUm = terminDari(nilai::anggota(data, "terminUm"));
    p->m_terminAngsuran = terminDari(nilai::anggota(data, "terminAngsuran"));

    const QDate jt = tanggalDari(nilai::anggota(data, "jatuhTempo"));
    p->m_jatuhTempo = jt.isValid() ? jt : tanggal.addDays(14);

    for (int i = 0; i < jumlahTeks; ++i) {
        const Json &v = nilai::anggota(data, teksKey[i]);
        // A null leaves the constructor's text, so the rate keeps its default. An empty string is
        // a stored value and does clear it.
        if (!v.is_null())
            p->m_teks[i]->setText(nilai::teks(v));
    }

    const Json &gagal = nilai::anggota(data, "gagal");
    // The error text alone brings back the failed state. The other states are not written to a
    // draft, so a sale saved while being sent reopens without them.
    if (!gagal.is_null()) {
        p->m_status = KirimStatus::failed;
        p->m_gagal = nilai::teks(gagal);
    }
    p->m_kirimTakPasti = KirimTakPasti::fromJson(nilai::anggota(data, "kirimTakPasti"));
    return p;
}

// Counterpart of fromJson(): a new field must be added to both. Texts are stored as typed,
// untrimmed and unparsed, so that the form reopens exactly as it was left.
Json PenjualanInput::toJson() const
{
    auto t = [this](Teks k) { return ss(teksOf(k)); };
    Json j;
    j["v"] = 1;
    j["tab"] = ss(namaTab(m_tab));
    j["proyek"] = rekamKe(m_proyek);
    j["tanggal"] = ss(format::ymd(m_tanggal));
    j["jatuhTempo"] = ss(format::ymd(m_jatuhTempo));
    j["bookNo"] = t(Teks::bookNo);
    j["konsumenId"] = ss(m_konsumenId);
    j["konsumenKode"] = ss(m_konsumenKode);
    for (Teks k : _konsumenFields)
        j[teksKey[ke(k)]] = t(k);
    j["marketing"] = rekamKe(m_marketing);
    j["koordinator"] = rekamKe(m_koordinator);
    j["unit"] = rekamKe(m_unit);
    j["caraBayar"] = rekamKe(m_caraBayar);
    j["hargaUnit"] = rekamKe(m_hargaUnit);
    j["hargaStandar"] = t(Teks::hargaStandar);
    j["tambahan"] = t(Teks::tambahan);
    j["diskonPersen"] = t(Teks::diskonPersen);
    j["diskon"] = t(Teks::diskon);
    j["ppnAktif"] = m_ppnAktif;
    j["ppnPersen"] = t(Teks::ppnPersen);
    j["biayaLain"] = t(Teks::biayaLain);
    j["keterangan"] = t(Teks::keterangan);
    j["umPersen"] = t(Teks::umPersen);
    j["uangMuka"] = t(Teks::uangMuka);
    j["diskonUm"] = t(Teks::diskonUm);
    j["bookingFeeTermasuk"] = m_bookingFeeTermasuk;
    j["bookingFee"] = t(Teks::bookingFee);
    j["terminUm"] = m_terminUm;
    j["terminAngsuran"] = m_terminAngsuran;
    // An error text left over from an earlier attempt is not written unless the state is still
    // failed; otherwise reopening the draft would show the sale as failed.
    j["gagal"] = m_status == KirimStatus::failed && m_gagal ? Json(ss(*m_gagal)) : Json(nullptr);
    // Written only when present, so that drafts without it keep their exact old form.
    if (m_kirimTakPasti)
        j["kirimTakPasti"] = m_kirimTakPasti->toJson();
    return j;
}

// Figures.

qint64 PenjualanInput::harga() const
{
    // Parsed from the text at each call, like the other amounts, so there is no stored number that
    // could fall behind the field.
    return parseRibuan(teksOf(Teks::hargaStandar));
}

qint64 PenjualanInput::nomTambahan() const
{
    return parseRibuan(teksOf(Teks::tambahan));
}

qint64 PenjualanInput::nomDiskon() const
{
    return parseRibuan(teksOf(Teks::diskon));
}

double PenjualanInput::pPpn() const
{
    // An unusable rate counts as none; galatPpn keeps the sale from being sent with it.
    return m_ppnAktif && galatPpn().isEmpty() ? _pct(teksOf(Teks::ppnPersen)) : 0.0;
}

// An empty result means the rate is usable or VAT is off. 0 and 100 are both accepted. pPpn() and
// masalah() rely on this one check, so a rate reported to the cashier is also the one left out of
// the figures.
QString PenjualanInput::galatPpn() const
{
    if (!m_ppnAktif)
        return {};
    const QString teks = teksOf(Teks::ppnPersen);
    if (teks.trimmed().isEmpty())
        return QStringLiteral("Tarif PPN wajib diisi");
    const std::optional<double> p = _bacaPct(teks);
    if (!p)
        return QStringLiteral("Tarif PPN harus berupa angka");
    if (*p < 0)
        return QStringLiteral("Tarif PPN tidak boleh negatif");
    if (*p > 100)
        return QStringLiteral("Tarif PPN tidak boleh melebihi 100%");
    return {};
}

// Price plus addition minus discount; other costs are not taxed. 500,000,000 + 10,000,000 -
// 10,000,000 gives a base of 500,000,000. It turns negative when the discount is larger than the
// price, which masalah() reports.
qint64 PenjualanInput::dasarPpn() const
{
    return kurang(tambah(harga(), nomTambahan()), nomDiskon());
}

// With the base of 500,000,000 and a rate of 11 this is 55,000,000.
qint64 PenjualanInput::nomPpn() const
{
    return bulat(double(dasarPpn()) * pPpn() / 100.0);
}

// Equals dasarPpn() plus nomPpn(): 555,000,000 in the same example.
qint64 PenjualanInput::subtotal() const
{
    return kurang(tambah(tambah(harga(), nomTambahan()), nomPpn()), nomDiskon());
}

qint64 PenjualanInput::nomBiayaLain() const
{
    return parseRibuan(teksOf(Teks::biayaLain));
}

// Other costs come in after VAT: 555,000,000 + 5,000,000 = 560,000,000. This total is also the
// base of the down payment percent.
qint64 PenjualanInput::totalHargaJual() const
{
    return tambah(subtotal(), nomBiayaLain());
}

qint64 PenjualanInput::nomUm() const
{
    return parseRibuan(teksOf(Teks::uangMuka));
}

qint64 PenjualanInput::nomDiskonUm() const
{
    return parseRibuan(teksOf(Teks::diskonUm));
}

qint64 PenjualanInput::totalUm() const
{
    return kurang(nomUm(), nomDiskonUm());
}

qint64 PenjualanInput::nomBookingFee() const
{
    return parseRibuan(teksOf(Teks::bookingFee));
}

// An included booking fee is already part of the down payment and is taken off what remains. For a
// down payment of 100,000,000 and a fee of 5,000,000, that leaves 95,000,000, or the full
// 100,000,000 when the fee stands apart.
qint64 PenjualanInput::sisaUm() const
{
    return m_bookingFeeTermasuk ? kurang(totalUm(), nomBookingFee()) : totalUm();
}

// Subtracts the down payment before its own discount. That discount therefore lowers what the
// customer pays instead of moving into the instalments: total 560,000,000 less 100,000,000 is
// 460,000,000, with or without it.
qint64 PenjualanInput::sisaAngsuran() const
{
    return kurang(totalHargaJual(), nomUm());
}

qint64 PenjualanInput::sisaBayar() const
{
    return tambah(sisaUm(), sisaAngsuran());
}

// Decides the shape of the schedule: one credit row instead of instalments. False while no payment
// method is chosen.
bool PenjualanInput::isKpr() const
{
    return m_caraBayar && m_caraBayar->cons_id == u"42";
}

// Text conversions.

std::optional<double> PenjualanInput::_bacaPct(const QString &teks)
{
    // Accepts "12,5%" as well as "12.5". An empty optional tells unreadable text apart from a real
    // 0, a difference galatPpn() needs and _pct() gives up.
    QString t = teks.trimmed();
    if (t.endsWith(u'%'))
        t.chop(1);
    t.replace(u',', u'.');
    const std::optional<double> x = format::bacaDesimal(t);
    if (!x || !std::isfinite(*x))
        return std::nullopt;
    return x;
}

double PenjualanInput::_pct(const QString &teks)
{
    return _bacaPct(teks).value_or(0.0);
}

// Zero and negative amounts become empty text, so the field appears unfilled.
QString PenjualanInput::_rp(qint64 amount)
{
    return amount > 0 ? ribuan(amount) : QString();
}

QString PenjualanInput::_num(double x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    // The bound lies just under the largest 64-bit integer, so llround() cannot overflow.
    if (x == std::round(x) && std::abs(x) < 9.2e18)
        return QString::number(std::llround(x));
    // Shortest digits that read back as the same double, without exponent and independent of the
    // locale. The buffer has room for the longest fixed form a double can take.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString PenjualanInput::_fmtPct(double x)
{
    if (x == 0 || !std::isfinite(x))
        return {};
    char buf[512];
    // Rounds to four decimals, then reads the text back so that _num() drops the trailing zeros:
    // 12.5 goes through "12.5000" to "12.5", and 33.333333 becomes "33.3333". A tiny value such as
    // 0.00001 ends as "0", not as empty text.
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 4);
    double kembali = 0;
    std::from_chars(buf, r.ptr, kembali);
    return _num(kembali);
}

// Splits an amount into n parts whose sum is exactly the amount; the last part takes the
// remainder. 100 in 3 gives 33, 33, 34. An n below 1 counts as 1, which also avoids a division by
// zero.
QList<qint64> PenjualanInput::_bagi(qint64 amount, qint64 n)
{
    if (n < 1)
        n = 1;
    const qint64 q = amount / n;
    QList<qint64> out(n, q);
    out.last() = amount - q * (n - 1);
    return out;
}

// Two-way links between percent and amount.

QString PenjualanInput::diskonDariPersen()
{
    // The discount is reckoned before VAT, on price plus addition: 2 percent of 510,000,000 is
    // 10,200,000. Writing the amount does not trigger the reverse conversion, so the pair cannot
    // loop.
    const QString v = _rp(bulat(double(tambah(harga(), nomTambahan())) * _pct(teksOf(Teks::diskonPersen)) / 100.0));
    setTeks(Teks::diskon, v);
    return v;
}

QString PenjualanInput::diskonKePersen()
{
    // Must be the same base as in diskonDariPersen(), or converting there and back would drift. A
    // zero base has no percent and clears the field.
    const qint64 base = tambah(harga(), nomTambahan());
    const QString v = base == 0 ? QString() : _fmtPct(persenDari(nomDiskon(), base));
    setTeks(Teks::diskonPersen, v);
    return v;
}

QString PenjualanInput::umDariPersen()
{
    // Based on the full selling price, VAT and other costs included: 20 percent of 560,000,000 is
    // 112,000,000.
    const QString v = _rp(bulat(double(totalHargaJual()) * _pct(teksOf(Teks::umPersen)) / 100.0));
    setTeks(Teks::uangMuka, v);
    return v;
}

// Reverse of umDariPersen() on the same base; 112,000,000 of 560,000,000 gives "20".
QString PenjualanInput::umKePersen()
{
    const qint64 base = totalHargaJual();
    const QString v = base == 0 ? QString() : _fmtPct(persenDari(nomUm(), base));
    setTeks(Teks::umPersen, v);
    return v;
}

// To be called after any change of price. A filled percent leads and overwrites its amount; with
// an empty percent, an amount typed by hand is left alone.
void PenjualanInput::hitungUlangPersen()
{
    // The down payment's base contains the discount, so the discount goes first.
    if (!teksOf(Teks::diskonPersen).isEmpty())
        diskonDariPersen();
    if (!teksOf(Teks::umPersen).isEmpty())
        umDariPersen();
}

// Copies a price record into the fields. The payment method must be set beforehand, because
// isKpr() decides whether the record's number of instalments is taken over.
void PenjualanInput::terapkanHarga(const HargaUnit &h)
{
    // Kept so that _lepasRekamHarga() can later tell which values came from the record.
    m_hargaUnit = h;
    // A record without a price leaves the present one standing. Addition and booking fee have no
    // such test: a zero there empties the field.
    if (h.harga > 0)
        setTeks(Teks::hargaStandar, ribuan(h.harga));
    setTeks(Teks::tambahan, _rp(h.prop_nom_tb));
    setTeks(Teks::bookingFee, _rp(h.bookingfee));
    m_ppnAktif = h.ppn > 0;
    if (m_ppnAktif)
        setTeks(Teks::ppnPersen, _num(h.ppn));
    if (!isKpr() && h.cons_add3 > 0)
        m_terminAngsuran = int(std::min<qint64>(h.cons_add3, terminMaks));
    // Comes last because the discount depends on price and addition, and the down payment also on
    // the VAT set above.
    hitungUlangPersen();
    Q_EMIT changed();
}

void PenjualanInput::_lepasRekamHarga()
{
    if (!m_hargaUnit)
        return;
    // Taken out of the member first, so listeners woken by the texts below already see a sale
    // without a price record.
    const HargaUnit h = *std::exchange(m_hargaUnit, std::nullopt);
    // What the record put in goes with it; the figures of another method or unit are not this
    // sale's price. The VAT stays: it belongs to the project and the cashier sees it.
    setTeks(Teks::hargaStandar, m_unit && m_unit->prop_hrg_std >= 1 ? ribuan(m_unit->prop_hrg_std) : QString());
    setTeks(Teks::tambahan, {});
    setTeks(Teks::bookingFee, {});
    // The number of instalments is reset only while it still equals the record's, capped the same
    // way as when it was applied. If the record gave 24 and the cashier chose 12, the 12 stays.
    if (h.cons_add3 > 0 && m_terminAngsuran == int(std::min<qint64>(h.cons_add3, terminMaks)))
        m_terminAngsuran = 1;
}

// Without a record nothing happens, so prices typed by hand are not touched. pilihUnit() uses the
// inner helper instead because it sets the price itself before recomputing.
void PenjualanInput::lepasHarga()
{
    if (!m_hargaUnit)
        return;
    _lepasRekamHarga();
    hitungUlangPersen();
    Q_EMIT changed();
}

// Schedule.

QList<TerminRow> PenjualanInput::jadwal() const
{
    // Rows come in order of payment: booking fee, down payment, then the rest. Numbering and VAT
    // are filled in afterwards, when the number of rows is known.
    QList<TerminRow> rows;
    const qint64 bf = nomBookingFee();
    // The fee falls due on the sale date, not the due date. A fee kept outside the down payment
    // gets no row.
    if (m_bookingFeeTermasuk && bf > 0)
        rows.append({0, QStringLiteral("Booking Fee"), QStringLiteral("71"), m_tanggal, bf, 0, 0});

    // One running date for both loops: the rest of the price continues after the last down payment
    // row, or starts on the due date itself when there is none.
    QDate d = m_jatuhTempo;
    const qint64 sisaDp = sisaUm();
    if (sisaDp > 0) {
        for (qint64 bagian : _bagi(sisaDp, m_terminUm)) {
            rows.append({0, QStringLiteral("Uang Muka"), QStringLiteral("83"), d, bagian, 0, 0});
            d = format::tambahBulan(d);
        }
    }
    const qint64 sisa = sisaAngsuran();
    if (sisa > 0) {
        const bool kpr = isKpr();
        const QString jenis = kpr ? QStringLiteral("Plafon Kredit") : QStringLiteral("Angsuran");
        const QString kode = kpr ? QStringLiteral("80") : QStringLiteral("69");
        // Credit is a single row, whatever number of instalments is set.
        for (qint64 bagian : _bagi(sisa, kpr ? 1 : m_terminAngsuran)) {
            rows.append({0, jenis, kode, d, bagian, 0, 0});
            d = format::tambahBulan(d);
        }
    }

    const qint64 total = totalHargaJual();
    const qint64 ppn = nomPpn();
    // VAT not yet assigned to a row. Each row takes its share by amount and the last takes what is
    // left, so the rows add up to nomPpn() despite rounding. With VAT 11 in a total of 111 and
    // three rows of 37, the first two get bulat(3.67) each and the last gets 11 less those two.
    qint64 sisaPpn = ppn;
    int c = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TerminRow &r = rows[i];
        // The booking fee is term 0. All other rows share one count: two down payments and three
        // instalments run from 1 to 5.
        if (r.kode == u"71") {
            r.termin = 0;
        } else {
            r.termin = ++c;
        }
        if (i == rows.size() - 1)
            r.ppn = sisaPpn;
        else
            r.ppn = total != 0 ? bulat(double(r.jumlah) * double(ppn) / double(total)) : 0;
        sisaPpn = kurang(sisaPpn, r.ppn);
        // Share of the selling price. The guard covers a total of zero, where no share can be
        // formed.
        r.persen = total != 0 ? double(r.jumlah) * 100.0 / double(total) : 0.0;
    }
    return rows;
}

// Completeness.

Masalah PenjualanInput::masalah() const
{
    // Every tab gets an entry in the result, with an empty list when nothing is wrong, so callers
    // can test each list without looking for missing keys.
    QStringList konsumen, penjualan, jadwalM;
    auto kosong = [this](Teks t) { return teksOf(t).trimmed().isEmpty(); };

    if (!m_proyek)
        konsumen << QStringLiteral("Pilih proyek");
    if (kosong(Teks::nama))
        konsumen << QStringLiteral("Nama konsumen wajib diisi");
    if (kosong(Teks::nik))
        konsumen << QStringLiteral("Nomor identitas wajib diisi");
    if (kosong(Teks::hp))
        konsumen << QStringLiteral("Nomor HP wajib diisi");
    if (kosong(Teks::profesi))
        konsumen << QStringLiteral("Profesi wajib diisi");
    if (!m_marketing)
        konsumen << QStringLiteral("Pilih marketing");
    if (!m_koordinator || m_koordinator->id.isEmpty())
        konsumen << QStringLiteral("Pilih koordinator marketing");

    if (!m_unit)
        penjualan << QStringLiteral("Pilih unit");
    if (!m_caraBayar)
        penjualan << QStringLiteral("Pilih cara bayar");
    else if (!m_caraBayar->didukung())
        penjualan << QStringLiteral("Cara bayar belum didukung");
    const qint64 h = harga();
    const qint64 total = totalHargaJual();
    const qint64 um = nomUm();
    if (h < 1)
        penjualan << QStringLiteral("Harga standar wajib diisi");
    if (const QString ppn = galatPpn(); !ppn.isEmpty())
        penjualan << ppn;
    // Limits are crossed only by a strict excess: a discount equal to the price passes here, and
    // so does a booking fee equal to the down payment, which leaves sisaUm() at 0 and no down
    // payment rows.
    if (tambah(h, nomTambahan()) < nomDiskon())
        penjualan << QStringLiteral("Diskon melebihi harga");
    if (total < um)
        penjualan << QStringLiteral("Uang muka melebihi total harga jual");
    if (um < nomDiskonUm())
        penjualan << QStringLiteral("Diskon uang muka melebihi uang muka");
    if (sisaUm() < 0)
        penjualan << QStringLiteral("Booking fee melebihi uang muka (ubah status booking fee atau naikkan uang muka)");

    // Reported only when there is something to pay; on an untouched form the missing price is
    // named already. It can occur with a total of 100, a down payment of 100 and a discount of 100
    // on it: both remainders are then 0.
    if (total >= 1 && jadwal().isEmpty())
        jadwalM << QStringLiteral("Jadwal bayar kosong");

    return {{TabForm::konsumen, konsumen}, {TabForm::penjualan, penjualan}, {TabForm::jadwal, jadwalM}};
}

bool PenjualanInput::tabLengkap(TabForm tab) const
{
    const Masalah m = masalah();
    if (!m.value(tab).isEmpty())
        return false;
    // The rows are derived from the figures of the sale tab, so the schedule counts as complete
    // only when that tab has no problems and there is at least one row.
    if (tab == TabForm::jadwal)
        return m.value(TabForm::penjualan).isEmpty() && !jadwal().isEmpty();
    return true;
}

// Gives the answers of tabLengkap() and lengkap() from a single evaluation of masalah(). The rule
// for the schedule tab is repeated here and has to stay the same as there.
Kelengkapan PenjualanInput::kelengkapan() const
{
    Kelengkapan k;
    k.masalah = masalah();
    const bool adaJadwal = k.masalah.value(TabForm::penjualan).isEmpty() && !jadwal().isEmpty();
    // The array is indexed by the enum's value, so the enumerators must stay within its size.
    k.tab[size_t(TabForm::konsumen)] = k.masalah.value(TabForm::konsumen).isEmpty();
    k.tab[size_t(TabForm::penjualan)] = k.masalah.value(TabForm::penjualan).isEmpty();
    k.tab[size_t(TabForm::jadwal)] = k.masalah.value(TabForm::jadwal).isEmpty() && adaJadwal;
    k.lengkap = std::all_of(k.masalah.cbegin(), k.masalah.cend(), [](const QStringList &l) { return l.isEmpty(); });
    return k;
}

namespace {

// Turns a JSON object into a map for the view. The argument must be an object, since keys are read
// from it. A null keeps its key with an invalid QVariant.
QVariantMap peta(const Json &j)
{
    QVariantMap m;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Json &v = it.value();
        QVariant x;
        if (v.is_string())
            x = qs(v.get<std::string>());
        else if (v.is_number_integer())
            x = qint64(v.get<qint64>());
        else if (v.is_number())
            x = v.get<double>();
        else if (v.is_boolean())
            x = v.get<bool>();
        else if (v.is_array()) {
            QVariantList l;
            for (const Json &e : v)
                l.append(e.is_object() ? QVariant(peta(e)) : QVariant(nilai::teks(e)));
            x = l;
        } else if (v.is_object())
            x = peta(v);
        m.insert(qs(it.key()), x);
    }
    return m;
}

// An unset record gives an empty map, so the reader needs no separate test for null.
template<typename T>
QVariantMap petaRekam(const std::optional<T> &r)
{
    return r ? peta(r->toJson()) : QVariantMap();
}

} // namespace

// This map and those below are built anew from the record's toJson() at each call: they use its
// draft keys, and a change to the returned map does not reach the sale.
QVariantMap PenjualanInput::proyekData() const
{
    return petaRekam(m_proyek);
}

QVariantMap PenjualanInput::unitData() const
{
    return petaRekam(m_unit);
}

QVariantMap PenjualanInput::caraBayarData() const
{
    return petaRekam(m_caraBayar);
}

QVariantMap PenjualanInput::hargaUnitData() const
{
    return petaRekam(m_hargaUnit);
}

QVariantMap PenjualanInput::marketingData() const
{
    return petaRekam(m_marketing);
}

QVariantMap PenjualanInput::koordinatorData() const
{
    return petaRekam(m_koordinator);
}

bool PenjualanInput::lengkap() const
{
    const Masalah m = masalah();
    return std::all_of(m.cbegin(), m.cend(), [](const QStringList &l) { return l.isEmpty(); });
}

// Tells whether anything worth keeping was entered. A project, price or date alone does not count,
// and text made of spaces is treated as empty.
bool PenjualanInput::isEmpty() const
{
    if (m_unit || m_marketing || !m_konsumenId.isEmpty())
        return false;
    return std::all_of(_konsumenFields.begin(), _konsumenFields.end(),
                       [this](Teks t) { return teksOf(t).trimmed().isEmpty(); });
}

// Booking request.

Json PenjualanInput::terminCicilanJson() const
{
    // Describes the unit at the end of each row's remark. Empty parts are skipped so that no
    // double spaces appear.
    QStringList unitBagian;
    if (m_unit)
        for (const QString &s : {m_unit->prj_nm, m_unit->sprop_type, m_unit->sprop_cluster, m_unit->sprop_blok})
            if (!s.isEmpty())
                unitBagian << s;
    const QString unitTeks = unitBagian.join(u' ').toUpper();
    // The same rate for each row; 0 when VAT is off or its rate unusable, in line with the amounts
    // from jadwal().
    const Json ppnPersen = angkaJson(pPpn());

    Json rows = Json::array();
    int pos = 0;
    for (const TerminRow &r : jadwal()) {
        QStringList ket{r.jenis.toUpper()};
        // The booking fee has term 0 and goes without a number in the remark.
        if (r.termin > 0)
            ket << QString::number(r.termin);
        if (!unitTeks.isEmpty())
            ket << unitTeks;
        Json row;
        // Counts rows from 1, unlike bookd_termin, which is 0 for the booking fee.
        row["bookd_id"] = ++pos;
        row["bookd_termin"] = r.termin;
        row["bookd_jns"] = ss(r.jenis);
        row["bookd_jnsID"] = ss(r.kode);
        row["bookd_tgl_Tempo"] = ss(format::ymd(r.jatuhTempo));
        row["bookd_persen"] = angkaJson(r.persen);
        // The amount without VAT, so that bookd_nom plus bookd_ppn equals bookd_subtotal: 33.00 +
        // 4.00 = 37.00. Money is sent as text with two decimals, percentages as numbers.
        row["bookd_nom"] = ss(fixed2(kurang(r.jumlah, r.ppn)));
        row["bookd_disc"] = "0";
        row["bookd_ppn"] = ss(fixed2(r.ppn));
        row["bookd_bphtb"] = "0";
        row["bookd_subtotal"] = ss(fixed2(r.jumlah));
        row["bookd_ket"] = ss(ket.join(u' '));
        row["mtu_id"] = 1;
        row["ppn_persen"] = ppnPersen;
        rows.push_back(std::move(row));
    }
    return rows;
}

FormFields PenjualanInput::toBookingFields(const QString &company) const
{
    // Meant for a sale with a chosen unit. Where the assert is compiled out, an empty Unit takes
    // its place instead of an empty optional being read.
    Q_ASSERT(m_unit);
    const Unit u = m_unit.value_or(Unit{});
    const qint64 h = harga(), tb = nomTambahan(), d = nomDiskon(), um = nomUm();
    // The same bases as in umKePersen() and diskonKePersen(). The percentages sent are computed
    // from the amounts, without the rounding to four decimals used on the form.
    const qint64 basisUm = totalHargaJual();
    const qint64 basisDiskon = tambah(h, tb);
    // Spaces around the typed text are removed only for the request; field and draft keep them.
    auto trim = [this](Teks t) { return teksOf(t).trimmed(); };
    const QString nol = QStringLiteral("0");
    const QString kosong;
    const QString daftarKosong = QStringLiteral("[]");

    // Some keys need care. prj_id comes from the unit, not from the chosen project. book_exclude
    // is the reverse of the switch: "0" when the fee is part of the down payment. nom_kpr carries
    // the rest after the down payment for every payment method, and book_nom_disc2 carries the
    // other costs. Keys for which the sale has no value are sent as "0", an empty string or an
    // empty list.
    return {
        {QStringLiteral("company"), company},
        {QStringLiteral("book_id"), kosong},
        {QStringLiteral("book_tgl"), format::ymd(m_tanggal)},
        {QStringLiteral("book_no"), trim(Teks::bookNo)},
        {QStringLiteral("prj_id"), u.prj_id},
        {QStringLiteral("prop_id"), u.sprop_id},
        {QStringLiteral("type_id"), u.tp_id},
        {QStringLiteral("pjns_id"), u.spjns_id},
        {QStringLiteral("cus_id"), m_konsumenId},
        {QStringLiteral("cr_byr"), m_caraBayar ? m_caraBayar->cons_id : kosong},
        {QStringLiteral("book_nom"), QString::number(nomBookingFee())},
        {QStringLiteral("book_nom_jual"), QString::number(h)},
        {QStringLiteral("book_disc"), QString::number(d)},
        {QStringLiteral("book_ppn"), QString::number(nomPpn())},
        {QStringLiteral("book_sisa"), nol},
        {QStringLiteral("book_stat"), QStringLiteral("1")},
        {QStringLiteral("tran_jns"), QStringLiteral("2")},
        {QStringLiteral("book_bphtb"), nol},
        {QStringLiteral("book_nom_tb"), QString::number(tb)},
        {QStringLiteral("nom_kpr"), fixed2(sisaAngsuran())},
        {QStringLiteral("nom_um"), fixed2(um)},
        {QStringLiteral("disc_um"), QString::number(nomDiskonUm())},
        {QStringLiteral("persen_um"), basisUm == 0 ? nol : _num(persenDari(um, basisUm))},
        {QStringLiteral("quot_no"), kosong},
        {QStringLiteral("book_ket"), trim(Teks::keterangan)},
        {QStringLiteral("mrk_id"), m_marketing ? m_marketing->kry_id : kosong},
        {QStringLiteral("book_nom_tl"), nol},
        {QStringLiteral("book_nom_view"), nol},
        {QStringLiteral("prospek_id"), kosong},
        {QStringLiteral("book_jthtempo"), format::ymd(m_jatuhTempo)},
        {QStringLiteral("persen_disc"), basisDiskon == 0 ? nol : _num(persenDari(d, basisDiskon))},
        {QStringLiteral("res_id"), nol},
        {QStringLiteral("status_dok"), nol},
        {QStringLiteral("kry_id2"), m_koordinator ? m_koordinator->id : kosong},
        {QStringLiteral("book_exclude"), m_bookingFeeTermasuk ? nol : QStringLiteral("1")},
        {QStringLiteral("book_va"), nol},
        {QStringLiteral("book_nom_disc2"), QString::number(nomBiayaLain())},
        {QStringLiteral("ppn_persen"), _num(pPpn())},
        {QStringLiteral("booking_termin_cicilan"), qs(terminCicilanJson().dump())},
        {QStringLiteral("booking_termin_titipan"), daftarKosong},
        {QStringLiteral("booking_item_hadiah"), daftarKosong},
        {QStringLiteral("konsumen_berkas"), daftarKosong},
        {QStringLiteral("cus_nm"), trim(Teks::nama)},
        {QStringLiteral("cus_identitas"), trim(Teks::nik)},
        {QStringLiteral("cus_npwp"), trim(Teks::npwp)},
        {QStringLiteral("cus_hp"), trim(Teks::hp)},
        {QStringLiteral("cus_mail"), trim(Teks::email)},
        {QStringLiteral("cus_alm"), trim(Teks::alamat)},
        {QStringLiteral("cus_alm_surat"), trim(Teks::alamatSurat)},
        {QStringLiteral("cus_profesi"), trim(Teks::profesi)},
        {QStringLiteral("cusp_id"), nol},
        {QStringLiteral("cusp_nm"), kosong},
        {QStringLiteral("cusp_telp"), kosong},
        {QStringLiteral("cusp_email"), kosong},
        {QStringLiteral("cusp_status_hub"), kosong},
        {QStringLiteral("cusp_alamat"), kosong},
        {QStringLiteral("book_cancel"), nol},
        {QStringLiteral("cus_profesi_desc"), trim(Teks::profesiDesc)},
        {QStringLiteral("book_bphtb2"), nol},
        {QStringLiteral("book_notaris"), nol},
        {QStringLiteral("book_by_admin"), nol},
        {QStringLiteral("book_nom_lain"), nol},
        {QStringLiteral("book_nom_lain2"), nol},
        {QStringLiteral("book_nom_lain3"), nol},
        {QStringLiteral("oldbook_id"), kosong},
        {QStringLiteral("sims_id"), kosong},
        {QStringLiteral("cus_sumber_id"), kosong},
        {QStringLiteral("booking_item_diskon"), daftarKosong},
    };
}
