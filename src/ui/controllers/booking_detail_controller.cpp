/*
 * Turns one booking into the flat list of lines a detail drawer shows, and loads the full detail
 * behind it. tampilkan() publishes the given row at once; _muat() then asks for the detail, has
 * susun() build the lines and hands them to the model. m_urut numbers the loads so that an
 * overtaken answer is dropped, and m_keadaan says which of loading, failed or ready holds. _muat()
 * reads m_booking unchecked, so a booking must be set before it runs.
 */
#include "booking_detail_controller.h"

#include "format.h"
#include "nexora_api.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Empty parts are skipped so that no stray separator is left: "A", "" and "B" give "A · B", and
// nothing but empty parts gives "".
QString gabung(const QStringList &bagian)
{
    QStringList ada;
    for (const QString &b : bagian)
        if (!b.isEmpty())
            ada.append(b);
    return ada.join(u" · "_s);
}

// GCC 12: the lines are built in plain functions, never inside a coroutine.
struct Penyusun
{
    QList<BookingDetailModel::Baris> baris;

    // Opens a section. Nothing here pairs it with ujung(), so susun() has to close each section
    // itself.
    void kop(const QString &judul, const QString &ikon)
    {
        BookingDetailModel::Baris b;
        b.jenis = u"kop"_s;
        b.judul = judul;
        b.ikon = ikon;
        baris.append(b);
    }
    void isi(const QString &label, const QString &nilai, bool tebal = false)
    {
        BookingDetailModel::Baris b;
        b.jenis = u"baris"_s;
        b.label = label;
        // An empty value keeps its row and shows a dash; rows that should vanish instead are left
        // out by susun().
        b.nilai = nilai.isEmpty() ? u"–"_s : nilai;
        b.tebal = tebal;
        baris.append(b);
    }
    void uang(const QString &label, const QString &nilai, bool tebal = false)
    {
        isi(label, nilai, tebal);
        // isi() has just appended the line, so last() is that line and the list cannot be empty.
        baris.last().angka = true;
    }
    void ujung()
    {
        BookingDetailModel::Baris b;
        b.jenis = u"ujung"_s;
        baris.append(b);
    }
};

} // namespace

int BookingDetailModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_baris.size());
}

QVariant BookingDetailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_baris.size())
        return {};
    const Baris &b = m_baris[index.row()];
    switch (role) {
    case JenisRole:
        return b.jenis;
    case JudulRole:
        return b.judul;
    case IkonRole:
        return b.ikon;
    case LabelRole:
        return b.label;
    case NilaiRole:
        return b.nilai;
    case TebalRole:
        return b.tebal;
    case NomorRole:
        return b.nomor;
    case TeksRole:
        return b.teks;
    case TanggalRole:
        return b.tanggal;
    case JumlahRole:
        return b.jumlah;
    case AdaRole:
        return b.ada;
    case WajibRole:
        return b.wajib;
    case AngkaRole:
        return b.angka;
    }
    return {};
}

QHash<int, QByteArray> BookingDetailModel::roleNames() const
{
    return {{JenisRole, "jenis"},   {JudulRole, "judul"}, {IkonRole, "ikon"},       {LabelRole, "label"},
            {NilaiRole, "nilai"},   {TebalRole, "tebal"}, {NomorRole, "nomor"},     {TeksRole, "teks"},
            {TanggalRole, "tanggal"}, {JumlahRole, "jumlah"}, {AdaRole, "ada"},     {WajibRole, "wajib"},
            {AngkaRole, "angka"}};
}

void BookingDetailModel::isi(QList<Baris> baris)
{
    // m_baris may change only between these two calls, or a view could read rows that no longer
    // exist.
    beginResetModel();
    m_baris = std::move(baris);
    endResetModel();
}

// The first four sections are always built; the last four appear only when their list in the
// detail has entries. Most values come from d, while b supplies those the list row already
// carries.
QList<BookingDetailModel::Baris> BookingDetailModel::susun(const BookingDetail &d, const BookingRingkas &b)
{
    Penyusun p;
    p.kop(u"Konsumen"_s, u"person"_s);
    p.isi(u"Nama"_s, d.s("cus_nm"), true);
    p.isi(u"Kode"_s, d.s("cus_kd"));
    p.isi(u"No. Identitas"_s, d.s("cus_identitas"));
    // The second phone field stands in when the first is empty; with both empty the row shows a
    // dash.
    const QString hp = d.s("cus_hp");
    p.isi(u"No. HP"_s, hp.isEmpty() ? d.s("cus_telp") : hp);
    p.isi(u"Profesi"_s, d.s("cus_profesi"));
    p.isi(u"Alamat"_s, d.s("cus_alm"));
    p.ujung();

    p.kop(u"Unit"_s, u"home"_s);
    p.isi(u"Proyek"_s, d.s("prj_nm"));
    p.isi(u"Blok"_s, b.blok() + u" · "_s + b.cluster(), true);
    p.isi(u"Tipe"_s, b.tipe());
    p.isi(u"Kategori"_s, gabung({b.kategori(), b.tag()}));
    p.ujung();

    p.kop(u"Harga & Pembayaran"_s, u"payments"_s);
    p.isi(u"Cara bayar"_s, d.s("crbyr_nama"));
    p.uang(u"Harga jual"_s, d.rp("book_nom_jual"));
    // Optional amounts get a row only above zero. The amounts without such a condition keep their
    // row at zero too.
    if (d.n("book_disc") > 0)
        p.uang(u"Diskon"_s, d.rp("book_disc"));
    if (d.n("book_ppn") > 0)
        p.uang(u"PPN"_s, d.rp("book_ppn"));
    if (d.n("book_nom_disc2") > 0)
        p.uang(u"Biaya lain"_s, d.rp("book_nom_disc2"));
    p.uang(u"Total harga jual"_s, d.rp("nom_jual_total"), true);
    p.uang(u"Uang muka"_s, d.rp("nom_total_um"));
    p.uang(d.labelAngsuran(), d.rp("nom_kpr"));
    p.uang(u"Booking fee"_s, d.teksBookingFee());
    if (d.n("nom_titipan") > 0)
        p.uang(u"Titipan"_s, d.rp("nom_titipan"));
    if (d.n("book_nom_bayar") > 0)
        p.uang(u"Terbayar"_s, d.rp("book_nom_bayar"));
    if (d.n("book_nom_saldo") > 0)
        p.uang(u"Saldo"_s, d.rp("book_nom_saldo"));
    p.ujung();

    p.kop(u"Marketing"_s, u"support_agent"_s);
    p.isi(u"Marketing"_s, gabung({d.s("mrk_nm"), d.s("mrk_group")}));
    p.isi(u"Koordinator"_s, d.s("comrk_nm"));
    p.isi(u"Diinput oleh"_s, d.s("usr_nm"));
    if (!d.s("book_ket").isEmpty())
        p.isi(u"Keterangan"_s, d.s("book_ket"));
    p.ujung();

    if (!d.cicilan.isEmpty()) {
        p.kop(d.judulJadwal(), u"event"_s);
        for (const TerminDetail &t : d.cicilan) {
            BookingDetailModel::Baris r;
            r.jenis = u"termin"_s;
            r.nomor = QString::number(t.termin);
            r.teks = t.jenis;
            r.tanggal = t.jatuhTempo ? format::dmy(*t.jatuhTempo) : QString();
            r.jumlah = u"Rp "_s + format::ribuan(t.subtotal);
            p.baris.append(r);
        }
        p.ujung();
    }
    if (!d.titipan.isEmpty()) {
        p.kop(u"Uang Titipan"_s, u"savings"_s);
        for (const TitipanDetail &t : d.titipan) {
            BookingDetailModel::Baris r;
            // Deposits reuse the "termin" kind because they fill the same number, text, date and
            // amount roles; only the text differs, a name here and the kind of instalment above.
            r.jenis = u"termin"_s;
            r.nomor = QString::number(t.termin);
            r.teks = t.nama;
            r.tanggal = t.tanggal ? format::dmy(*t.tanggal) : QString();
            r.jumlah = u"Rp "_s + format::ribuan(t.nominal);
            p.baris.append(r);
        }
        p.ujung();
    }
    if (!d.dokumen.isEmpty()) {
        p.kop(d.judulDokumen(), u"folder"_s);
        for (const DokumenDetail &k : d.dokumen) {
            BookingDetailModel::Baris r;
            r.jenis = u"dokumen"_s;
            r.teks = k.nama;
            r.ada = k.ada;
            r.wajib = k.wajib;
            p.baris.append(r);
        }
        p.ujung();
    }
    if (!d.hadiah.isEmpty()) {
        p.kop(u"Hadiah"_s, u"card_giftcard"_s);
        for (const Json &h : d.hadiah) {
            BookingDetailModel::Baris r;
            r.jenis = u"hadiah"_s;
            r.nilai = BookingDetail::barisHadiah(h, b.id());
            p.baris.append(r);
        }
        p.ujung();
    }
    return p.baris;
}

// The api is built from m_sesi, not from the parameter, which has been moved from by then. That
// relies on m_sesi being declared before m_fungsi, since members are initialised in that order.
BookingDetailController::BookingDetailController(UserSession sesi, QObject *parent)
    : QObject(parent)
    , m_sesi(std::move(sesi))
    , m_fungsi([api = NexoraApi(m_sesi)](QString id) { return api.fetchBookingDetail(id); })
{
    // Each copy restarts the countdown: copies at 0 s and 1.5 s clear the message at 3.5 s, not at
    // 2 s.
    m_timerSalin.setSingleShot(true);
    m_timerSalin.setInterval(2000);
    connect(&m_timerSalin, &QTimer::timeout, this, [this] {
        m_pesanSalin.clear();
        Q_EMIT pesanSalinChanged();
    });
}

QVariant BookingDetailController::warnaStatus() const
{
    if (!m_booking)
        return {};
    const auto w = format::_warnaHex(m_booking->statusWarna());
    // Without a colour the result is an invalid QVariant, undefined in QML, which no real colour
    // can be mistaken for.
    return w ? QVariant(QColor::fromRgba(*w)) : QVariant();
}

QString BookingDetailController::barisTanggal() const
{
    if (!m_booking)
        return {};
    QStringList bagian;
    if (m_booking->tanggal())
        bagian.append(u"Booking "_s + format::tanggalPanjang(*m_booking->tanggal()));
    if (m_booking->jatuhTempo())
        bagian.append(u"jatuh tempo "_s + format::dmy(*m_booking->jatuhTempo()));
    return bagian.join(u"  ·  "_s);
}

void BookingDetailController::tampilkan(const BookingRingkas &b)
{
    // Compared before m_booking is overwritten. The same id still refreshes the header, but loads
    // again only after a failure: a load under way or a finished one is kept.
    const bool sama = m_booking && m_booking->id() == b.id();
    m_booking = b;
    Q_EMIT bookingChanged();
    if (sama && m_keadaan != Gagal)
        return;
    _muat();
}

void BookingDetailController::cobaLagi()
{
    // _muat() dereferences m_booking, hence the check. Unlike tampilkan(), this loads again in
    // whatever state the controller is.
    if (m_booking)
        _muat();
}

void BookingDetailController::salin()
{
    if (!m_booking)
        return;
    if (auto *papan = QGuiApplication::clipboard())
        papan->setText(m_booking->nomor());
    m_pesanSalin = m_booking->nomor() + u" disalin."_s;
    Q_EMIT pesanSalinChanged();
    m_timerSalin.start();
}

void BookingDetailController::setKeadaan(Keadaan k, const QString &galat)
{
    // State and message share one signal, so both are set before it: a listener never sees a new
    // state with the old message. The default empty message clears an earlier error.
    m_keadaan = k;
    m_galat = galat;
    Q_EMIT keadaanChanged();
}

QCoro::Task<> BookingDetailController::_muat()
{
    // The controller can be destroyed during the wait; this pointer then turns null and is checked
    // before a member is touched again.
    QPointer<BookingDetailController> self(this);
    // If load 1 for one booking still waits when load 2 starts, m_urut is 2, and the late answer
    // or error of load 1 finds 1 != 2 and is dropped.
    const quint64 urut = ++m_urut;
    const QString id = m_booking->id();
    // The copy lives in the coroutine, so the function outlasts the wait even if setFungsiDetail()
    // replaces the member.
    const FungsiDetail f = m_fungsi;
    // detail() is empty from here on, but the model keeps its former lines until the answer comes,
    // so a view has to go by keadaan.
    m_detail.reset();
    setKeadaan(Memuat);
    std::optional<BookingDetail> hasil;
    QString galat;
    try {
        QCoro::Task<BookingDetail> t = f(id);
        hasil = co_await std::move(t);
    } catch (...) {
        // Only the text is kept here; the state is set further down, after the check that this
        // load is still the current one.
        galat = pesanGalat(std::current_exception(), u"Gagal memuat data booking"_s);
    }
    // Only the answer for the booking shown now counts.
    if (!self || urut != m_urut)
        co_return;
    if (!hasil) {
        // Otherwise the lines of the booking shown before would stay under the new header.
        m_model.isi({});
        setKeadaan(Gagal, galat.isEmpty() ? u"Gagal memuat data booking"_s : galat);
        co_return;
    }
    // Detail and lines are in place before Siap is announced. The lines use m_booking as it is
    // now, which tampilkan() may have refreshed under the same id during the wait.
    m_detail = std::move(hasil);
    m_model.isi(BookingDetailModel::susun(*m_detail, *m_booking));
    setKeadaan(Siap);
}
