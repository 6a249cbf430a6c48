/*
 * Draws a buyer's payment schedule as an A4 PDF and writes it to disk. DataPdfJadwal::dari copies
 * the figures out of a sale, so the drawing code works from plain values, not from the live form.
 * tulisPdfJadwal sets up the output file, the PDF writer and the painter, then lets Penggambar
 * draw from top to bottom. The drawing methods share the cursor m_y: each block starts where the
 * one before it ended, so their order is the layout. The file is committed only after the painter
 * and the writer are done with it.
 */
#include "pdf_jadwal.h"

#include "format.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Poppins ships as TrueType, which the PDF writer embeds as real text (searchable, copyable).
QString keluargaHuruf()
{
    // The lambda runs on the first call only, so the font files are registered once and later
    // calls just return the name.
    static const QString keluarga = [] {
        QString nama;
        QDirIterator it(u":/assets/fonts/poppins"_s, {u"*.ttf"_s}, QDir::Files);
        while (it.hasNext()) {
            const int id = QFontDatabase::addApplicationFont(it.next());
            const QStringList f = QFontDatabase::applicationFontFamilies(id);
            // The first family found names the font, but the loop goes on: the remaining files
            // still have to be registered for their weights to be available.
            if (nama.isEmpty() && !f.isEmpty())
                nama = f.first();
        }
        return nama;
    }();
    return keluarga;
}

QFont huruf(double pt, int berat = QFont::Normal)
{
    QFont f(keluargaHuruf());
    f.setPointSizeF(pt);
    f.setWeight(QFont::Weight(berat));
    // A page is 72 units to the inch: advances hinted to whole units (Windows' GDI) would set
    // every letter apart from the next.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QColor warnaTeks(0x1f, 0x23, 0x2b);
const QColor warnaRedup(0x6b, 0x72, 0x80);
const QColor warnaGaris(0xe3, 0xe6, 0xea);
const QColor warnaIsi(0xf3, 0xf5, 0xf7);
const QColor warnaAksen(0x1e, 0x5e, 0xb8);

/// @brief Draws the pages; units are points on an A4 page with 15 mm margins.
class Penggambar
{
public:
    // Reads the page size once, so resolution and page layout must be set on the writer
    // beforehand. At 72 dots per inch a unit is a point: A4 is about 595 × 842, and 15 mm margins
    // take some 42.5 from each side, leaving roughly 510 × 757. The data is held by reference and
    // must outlive the drawer.
    Penggambar(QPdfWriter &w, QPainter &p, const DataPdfJadwal &d)
        : m_w(w)
        , m_p(p)
        , m_d(d)
        , m_lebar(w.width())
        , m_tinggi(w.height())
    {
    }

    // The order matters: the blocks up to tabel() each move m_y down for the next, and kaki() must
    // come last because it prints the footer of whichever page the table ended on.
    void gambar()
    {
        kepala();
        info();
        kotakTotal();
        tabel();
        kaki();
    }

private:
    // Column shares and alignment of the table, as on the screen.
    static constexpr std::array<int, 7> bagian{2, 3, 3, 2, 3, 2, 3};

    // Draws one line of text, centred vertically in its box. The width is measured against the PDF
    // writer, not the screen, so that the shortening with an ellipsis matches what lands on the
    // page; a long name is cut rather than running into the next column.
    void teks(const QRectF &r, const QString &s, const QFont &f, const QColor &c, int rata = Qt::AlignLeft)
    {
        m_p.setFont(f);
        m_p.setPen(c);
        m_p.drawText(r, int(rata) | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(f, &m_w).elidedText(s, Qt::ElideRight, r.width()));
    }

    void kepala()
    {
        const QImage logo(u":/assets/images/logo-corvane.jpg"_s);
        const double sisi = 48;
        // Without a logo the space stays empty; the text beside it keeps its place.
        if (!logo.isNull())
            m_p.drawImage(QRectF(0, 0, sisi, sisi), logo);
        const double x = sisi + 12;
        // With no company name the project takes the headline, and the line below is left blank so
        // the project is not printed twice.
        const QString perusahaan = m_d.perusahaan.isEmpty() ? m_d.proyek : m_d.perusahaan;
        teks({x, 0, m_lebar - x, 24}, perusahaan, huruf(14, QFont::Bold), warnaTeks);
        teks({x, 24, m_lebar - x, 18}, m_d.perusahaan.isEmpty() ? QString() : u"Proyek "_s + m_d.proyek,
             huruf(10), warnaRedup);
        m_y = sisi + 18;
        teks({0, m_y, m_lebar, 26}, u"Jadwal Pembayaran"_s, huruf(17, QFont::Bold), warnaAksen);
        m_y += 32;
        m_p.setPen(QPen(warnaGaris, 1));
        m_p.drawLine(QPointF(0, m_y), QPointF(m_lebar, m_y));
        m_y += 12;
    }

    // The label takes a fixed 92 units and the value the rest of `lebar`. An empty value prints as
    // a dash, so callers can pass missing data as it is.
    void pasangan(double x, double y, double lebar, const QString &label, const QString &nilai)
    {
        teks({x, y, 92, 16}, label, huruf(8.5), warnaRedup);
        teks({x + 92, y, lebar - 92, 16}, nilai.isEmpty() ? u"–"_s : nilai, huruf(9, QFont::Medium), warnaTeks);
    }

    void info()
    {
        // Two equal columns with a gap of 24: on a width of 510 each gets 243 and the right one
        // starts at 267.
        const double kolom = (m_lebar - 24) / 2;
        const double kanan = kolom + 24;
        pasangan(0, m_y, kolom, u"Konsumen"_s, m_d.konsumen);
        pasangan(kanan, m_y, kolom, u"No. Booking"_s, m_d.bookNo);
        m_y += 18;
        pasangan(0, m_y, kolom, u"No. Identitas"_s, m_d.nik);
        // An invalid date is passed on as empty text, which pasangan() turns into a dash.
        pasangan(kanan, m_y, kolom, u"Tanggal Booking"_s,
                 m_d.tanggal.isValid() ? format::tanggalPanjang(m_d.tanggal) : QString());
        m_y += 18;
        pasangan(0, m_y, kolom, u"No. Handphone"_s, m_d.hp);
        pasangan(kanan, m_y, kolom, u"Proyek"_s, m_d.proyek);
        m_y += 18;
        pasangan(0, m_y, kolom, u"Unit"_s, m_d.unit);
        pasangan(kanan, m_y, kolom, u"Cara Bayar"_s, m_d.caraBayar);
        m_y += 28;
    }

    void kotakTotal()
    {
        const std::array<std::pair<QString, qint64>, 3> isi{{
            {u"Total Uang Muka"_s, m_d.totalUm},
            {m_d.labelAngsuran, m_d.totalAngsuran},
            {u"Total Harga Jual"_s, m_d.totalHargaJual},
        }};
        const double jarak = 10;
        // Three boxes with two gaps of 10 fill the width: (510 − 20) / 3 is about 163 each.
        const double lebar = (m_lebar - 2 * jarak) / 3;
        for (size_t i = 0; i < isi.size(); ++i) {
            const QRectF r(double(i) * (lebar + jarak), m_y, lebar, 50);
            const bool tegas = i == 2;
            m_p.setPen(Qt::NoPen);
            m_p.setBrush(tegas ? warnaAksen : warnaIsi);
            m_p.drawRoundedRect(r, 8, 8);
            // The insets split the box of 50: the label lies between 8 and 22, the amount between
            // 22 and 42. A new box height needs new bottom insets here.
            teks(r.adjusted(12, 8, -12, -28), isi[i].first, huruf(8.5), tegas ? QColor(Qt::white) : warnaRedup);
            teks(r.adjusted(12, 22, -12, -8), format::rupiah(isi[i].second), huruf(12, QFont::Bold),
                 tegas ? QColor(Qt::white) : warnaTeks);
        }
        // The brush is painter state that outlives this method; cleared, it does not fill shapes
        // drawn later.
        m_p.setBrush(Qt::NoBrush);
        m_y += 50 + 22;
    }

    // Gives the seven cells of one table line. The heading, the rows and the total line all take
    // their cells from here, which is what keeps the columns aligned.
    [[nodiscard]] std::array<QRectF, 7> sel(double y, double tinggi) const
    {
        std::array<QRectF, 7> r;
        const double jarak = 8;
        const double lebarIsi = m_lebar - 16 - jarak * 6;
        double x = 8;
        for (size_t i = 0; i < bagian.size(); ++i) {
            // 18 is the sum of the shares in `bagian`; change one and the other must follow. On a
            // width of 510, 446 is left after padding and gaps: a share of 2 gets about 49.6, a
            // share of 3 about 74.3, and the last cell ends at 502, 8 short of the edge.
            const double w = lebarIsi * bagian[i] / 18.0;
            r[i] = QRectF(x, y, w, tinggi);
            x += w + jarak;
        }
        return r;
    }

    void kepalaTabel()
    {
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(warnaIsi);
        m_p.drawRoundedRect(QRectF(0, m_y, m_lebar, 22), 5, 5);
        m_p.setBrush(Qt::NoBrush);
        const QStringList judul{u"TERMIN"_s, u"JENIS"_s,   u"JATUH TEMPO"_s, u"PERSEN"_s,
                                u"NOMINAL"_s, u"PPN"_s,    u"JUMLAH"_s};
        const auto r = sel(m_y, 22);
        QFont f = huruf(7.5, QFont::DemiBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        for (int i = 0; i < 7; ++i)
            teks(r[size_t(i)], judul.at(i), f, warnaRedup, i >= 3 ? Qt::AlignRight : Qt::AlignLeft);
        m_y += 22;
    }

    void halamanBaru()
    {
        // The footer goes first: it belongs to the page being left and prints m_halaman before it
        // is raised. After newPage() that page can no longer be drawn on.
        kakiHalaman();
        m_w.newPage();
        ++m_halaman;
        m_y = 0;
        teks({0, 0, m_lebar, 18}, u"Jadwal Pembayaran · "_s + m_d.konsumen + u" · "_s + m_d.unit, huruf(9),
             warnaRedup);
        m_y = 26;
        kepalaTabel();
    }

    void tabel()
    {
        teks({0, m_y, m_lebar, 18}, u"%1 termin"_s.arg(m_d.rows.size()), huruf(9), warnaRedup);
        m_y += 22;
        kepalaTabel();
        const double tinggi = 20;
        qint64 jumlah = 0;
        double persen = 0;
        for (const TerminRow &row : m_d.rows) {
            // The bottom 40 units are kept free for the footer. At a height of 757 a row of 20 may
            // start no lower than 697; past that it opens a new page, which repeats the heading
            // and resets m_y.
            if (m_y + tinggi > m_tinggi - 40)
                halamanBaru();
            const auto r = sel(m_y, tinggi);
            teks(r[0], QString::number(row.termin), huruf(9), warnaRedup);
            teks(r[1], row.jenis, huruf(9, QFont::Medium), warnaTeks);
            teks(r[2], format::dmy(row.jatuhTempo), huruf(9), warnaTeks);
            teks(r[3], QString::number(row.persen, 'f', 2) + u'%', huruf(9), warnaRedup, Qt::AlignRight);
            // A row's amount includes its PPN, so the net figure is the amount less that PPN.
            teks(r[4], format::ribuan(format::kurang(row.jumlah, row.ppn)), huruf(9), warnaTeks, Qt::AlignRight);
            teks(r[5], format::ribuan(row.ppn), huruf(9), warnaRedup, Qt::AlignRight);
            teks(r[6], format::ribuan(row.jumlah), huruf(9, QFont::DemiBold), warnaTeks, Qt::AlignRight);
            m_p.setPen(QPen(warnaGaris, 0.6));
            m_p.drawLine(QPointF(0, m_y + tinggi), QPointF(m_lebar, m_y + tinggi));
            m_y += tinggi;
            jumlah = format::tambah(jumlah, row.jumlah);
            persen += row.persen;
        }
        // Without rows a message stands in for the table body, and no total line is drawn.
        if (m_d.rows.isEmpty()) {
            teks({0, m_y + 10, m_lebar, 24}, u"Jadwal belum dapat dibuat: harga belum diisi."_s, huruf(9.5),
                 warnaRedup, Qt::AlignHCenter);
            m_y += 44;
            return;
        }
        // The total line takes 2 units of space and 24 of text, and moves to a new page as a whole
        // when they do not fit.
        if (m_y + 26 > m_tinggi - 40)
            halamanBaru();
        const auto r = sel(m_y + 2, 24);
        teks(r[0], u"TOTAL"_s, huruf(8, QFont::Bold), warnaTeks);
        teks(r[3], QString::number(persen, 'f', 2) + u'%', huruf(9, QFont::DemiBold), warnaTeks, Qt::AlignRight);
        // The row amounts are added up in the loop above, but the PPN is the sale's own figure
        // from m_d.nomPpn, not a sum over the rows.
        teks(r[4], format::ribuan(format::kurang(jumlah, m_d.nomPpn)), huruf(9, QFont::DemiBold), warnaTeks,
             Qt::AlignRight);
        teks(r[5], format::ribuan(m_d.nomPpn), huruf(9, QFont::DemiBold), warnaTeks, Qt::AlignRight);
        teks(r[6], format::rupiah(jumlah), huruf(10, QFont::Bold), warnaAksen, Qt::AlignRight);
        m_y += 28;
    }

    // Printed once per page: by halamanBaru() for a page that is full, by kaki() for the last one.
    void kakiHalaman()
    {
        teks({0, m_tinggi - 16, m_lebar, 16},
             u"Dicetak %1  ·  Halaman %2"_s.arg(format::dmy(QDate::currentDate())).arg(m_halaman), huruf(7.5),
             warnaRedup, Qt::AlignRight);
    }

    void kaki()
    {
        // The closing note is dropped when it would reach into the footer area; no page is opened
        // just for it.
        if (m_y + 40 < m_tinggi - 40)
            teks({0, m_y + 8, m_lebar, 30},
                 u"Jatuh tempo berikutnya berjarak satu bulan. Jumlah sudah termasuk PPN bila dikenakan."_s,
                 huruf(8), warnaRedup);
        kakiHalaman();
    }

    QPdfWriter &m_w;
    QPainter &m_p;
    const DataPdfJadwal &m_d;
    double m_lebar;
    double m_tinggi;
    // Top of the free space on the current page, in points; it starts again near the top after a
    // page break.
    double m_y = 0;
    int m_halaman = 1;
};

} // namespace

// Project, unit and payment method may each be unset; their texts then stay empty instead of being
// read through a null.
DataPdfJadwal DataPdfJadwal::dari(const PenjualanInput &p, const QString &perusahaan)
{
    DataPdfJadwal d;
    d.perusahaan = perusahaan;
    d.proyek = p.proyek() ? p.proyek()->nama : QString();
    d.konsumen = p.nama()->text().trimmed();
    d.nik = p.nik()->text().trimmed();
    d.hp = p.hp()->text().trimmed();
    if (p.unit())
        d.unit = p.unit()->sprop_blok + u" · "_s + p.unit()->sprop_cluster + u" · "_s + p.unit()->sprop_type;
    d.caraBayar = p.caraBayar() ? p.caraBayar()->cons_label : QString();
    d.bookNo = p.bookNo()->text().trimmed();
    d.tanggal = p.tanggal();
    d.totalUm = p.totalUm();
    // Only the label depends on KPR; the amount beside it is sisaAngsuran() either way.
    d.labelAngsuran = p.isKpr() ? u"Total Plafon KPR"_s : u"Total Angsuran"_s;
    d.totalAngsuran = p.sisaAngsuran();
    d.totalHargaJual = format::tambah(p.subtotal(), p.nomBiayaLain());
    d.nomPpn = p.nomPpn();
    d.rows = p.jadwal();
    return d;
}

QString tulisPdfJadwal(const QString &path, const DataPdfJadwal &d)
{
    // QSaveFile writes to a temporary file and moves it over `path` at commit, so an earlier PDF
    // survives a failure at any step.
    QSaveFile berkas(path);
    if (!berkas.open(QIODevice::WriteOnly))
        return u"Gagal menyimpan PDF: "_s + berkas.errorString();
    {
        // The inner block makes the writer go out of scope before commit(). The painter is
        // declared after it and so is destroyed first, as it must not outlive the device it paints
        // on.
        QPdfWriter w(&berkas);
        w.setTitle(u"Jadwal Pembayaran "_s + d.konsumen);
        w.setCreator(u"Salvaro"_s);
        // Makes one unit a point, which the sizes in Penggambar count on. It has to come before
        // the drawer is built, since that reads the page size.
        w.setResolution(72);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QPainter p;
        if (!p.begin(&w)) {
            berkas.cancelWriting();
            return u"Gagal menyimpan PDF: berkas tidak dapat ditulis."_s;
        }
        p.setRenderHint(QPainter::Antialiasing);
        Penggambar(w, p, d).gambar();
        // Ending the painter makes the writer finish the document; a commit before this would
        // store an incomplete PDF.
        p.end();
    }
    // Write errors during drawing surface here as well: QSaveFile remembers them and refuses to
    // commit.
    if (!berkas.commit())
        return u"Gagal menyimpan PDF: "_s + berkas.errorString();
    return {};
}
