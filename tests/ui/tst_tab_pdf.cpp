/*
 * Writes the payment schedule of a sale built in memory to a PDF, then reads the file back with
 * poppler's command line tools to check its text, its page count and how the first page is drawn.
 * The tools are probed once before the tests, and the two tests that read a PDF skip with the
 * recorded reason when either tool cannot run. The test for an unwritable path needs no tool and
 * runs regardless. The files go into one temporary directory, so each test uses its own names
 * there.
 */
#include "format.h"
#include "nexorasim.h"
#include "pdf_jadwal.h"
#include "penjualan.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The price is applied before the down payment percentage, because umDariPersen() needs a price to
// work from. The caller owns the result, and each test builds its own sale, so nothing carries
// over between them.
std::unique_ptr<PenjualanInput> penjualan(int terminUm, bool kpr)
{
    auto p = std::make_unique<PenjualanInput>(QDate(2026, 3, 10));
    p->gantiProyek(Proyek{u"7"_s, u"Green Hill Residence"_s, 120});
    p->nama()->setText(u"Budi Santoso"_s);
    p->nik()->setText(u"3201010101010001"_s);
    p->hp()->setText(u"081234567890"_s);
    p->bookNo()->setText(u"GHR/2603/0012"_s);
    Unit u;
    u.sprop_id = u"1001"_s;
    u.prj_id = u"7"_s;
    u.prj_nm = u"Green Hill Residence"_s;
    u.sprop_type = u"36/72"_s;
    u.sprop_cluster = u"Anggrek"_s;
    u.sprop_blok = u"A-12"_s;
    u.prop_hrg_std = 350000000;
    p->pilihUnit(u);
    CaraBayar c;
    c.cons_id = kpr ? u"42"_s : u"43"_s;
    c.cons_label = kpr ? u"KPR"_s : u"Angsuran"_s;
    p->setCaraBayar(c);
    p->terapkanHarga(HargaUnit{350000000, {}, 60, 5000000, 11, 2500000});
    p->umPersen()->setText(u"20"_s);
    p->umDariPersen();
    p->setTerminUm(terminUm);
    p->setTerminAngsuran(24);
    return p;
}

// poppler's tools read the PDF on the Linux side, also when a Windows build wrote it (through the
// test runner's broker under Wine).
QString jalankan(const QString &program, const QStringList &args)
{
    QByteArray keluaran;
    QString galat;
    // A failure comes back as text instead of stopping the test: the caller's comparison then
    // fails and prints the reason.
    if (NexoraSim::runLinux(program, args, &keluaran, &galat) != 0)
        return u"<gagal: "_s + galat + u'>';
    return QString::fromUtf8(keluaran);
}

} // namespace

class TstTabPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void isiPdf_data();
    void isiPdf();
    void halamanTergambar();
    void lokasiTakBisaDitulis();

private:
    QTemporaryDir m_dir;
    QString m_tanpaPoppler; // why poppler's tools cannot read the PDF here, or empty
};

void TstTabPdf::initTestCase()
{
    QString galat;
    // The isEmpty() check comes first, so after one tool has failed the other is not tried and the
    // first reason is kept.
    for (const QString &alat : {u"pdftotext"_s, u"pdftoppm"_s})
        if (m_tanpaPoppler.isEmpty() && NexoraSim::runLinux(alat, {u"-v"_s}, nullptr, &galat) != 0)
            m_tanpaPoppler = alat + u" cannot run (poppler-utils, scripts/install-deps): "_s + galat.trimmed();
}

void TstTabPdf::isiPdf_data()
{
    QTest::addColumn<int>("terminUm");
    QTest::addColumn<bool>("kpr");
    QTest::newRow("angsuran, satu halaman") << 3 << false;
    QTest::newRow("KPR") << 2 << true;
    QTest::newRow("banyak termin, beberapa halaman") << 60 << false;
}

void TstTabPdf::isiPdf()
{
    QFETCH(int, terminUm);
    QFETCH(bool, kpr);
    if (!m_tanpaPoppler.isEmpty())
        QSKIP(qPrintable(m_tanpaPoppler));
    const auto p = penjualan(terminUm, kpr);
    const DataPdfJadwal d = DataPdfJadwal::dari(*p, u"PT Qirana Tata Nusantara"_s);
    const QList<TerminRow> rows = p->jadwal();
    QVERIFY(!rows.isEmpty());
    // The replacement works on the finished name, so the row "KPR" writes jadwal-KPR.pdf and each
    // data row gets a file of its own.
    const QString path = m_dir.filePath(u"jadwal-%1.pdf"_s.arg(QTest::currentDataTag()).replace(u' ', u'-'));
    // An empty result means the file was written; otherwise the comparison prints the returned
    // error.
    QCOMPARE(tulisPdfJadwal(path, d), QString());

    const QString teks = jalankan(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    // Runs of spaces and line breaks become one space, so column padding cannot split an expected
    // text. The raw text is kept as well, because this also removes the form feeds counted below.
    const QString rapat = teks.simplified();
    for (const QString &harus :
         {u"PT Qirana Tata Nusantara"_s, u"Green Hill Residence"_s, u"Jadwal Pembayaran"_s, u"Budi Santoso"_s,
          u"3201010101010001"_s, u"A-12 · Anggrek · 36/72"_s, u"GHR/2603/0012"_s, format::tanggalPanjang(p->tanggal()),
          u"Total Uang Muka"_s, format::rupiah(p->totalUm()), kpr ? u"Total Plafon KPR"_s : u"Total Angsuran"_s,
          format::rupiah(p->sisaAngsuran()), u"Total Harga Jual"_s, format::rupiah(p->totalHargaJual()),
          u"%1 termin"_s.arg(rows.size()), u"TOTAL"_s, u"JATUH TEMPO"_s})
        QVERIFY2(rapat.contains(harus), qPrintable(harus + u" tidak ada dalam:\n"_s + teks.left(1500)));

    // Every row's amount and due date, and the total of the amounts in the total row.
    qint64 jumlah = 0;
    for (const TerminRow &r : rows) {
        QVERIFY2(rapat.contains(format::dmy(r.jatuhTempo)), qPrintable(format::dmy(r.jatuhTempo)));
        QVERIFY2(rapat.contains(format::ribuan(r.jumlah)), qPrintable(format::ribuan(r.jumlah)));
        jumlah += r.jumlah;
    }
    QVERIFY(rapat.contains(u"TOTAL 100.00%"_s) || rapat.contains(u"TOTAL  100.00%"_s) || rapat.contains(u"100.00%"_s));
    QVERIFY(rapat.contains(format::rupiah(jumlah)));
    // A long schedule continues on further pages; a short one stays on the first.
    const int halaman = int(teks.count(u'\f'));
    // pdftotext ends each page with a form feed, so their count is the number of pages. From 13 to
    // 60 rows the count is not checked, as the break may fall on either side.
    if (rows.size() <= 12)
        QCOMPARE(halaman, 1);
    if (rows.size() > 60)
        QVERIFY(halaman > 1);
}

void TstTabPdf::halamanTergambar()
{
    if (!m_tanpaPoppler.isEmpty())
        QSKIP(qPrintable(m_tanpaPoppler));
    const auto p = penjualan(3, false);
    const QString path = m_dir.filePath(u"gambar.pdf"_s);
    QCOMPARE(tulisPdfJadwal(path, DataPdfJadwal::dari(*p, u"PT Qirana Tata Nusantara"_s)), QString());
    const QString dasar = m_dir.filePath(u"halaman"_s);
    // Only page 1 is rendered. pdftoppm adds the page number to the given base name, which gives
    // halaman-1.png, and prints nothing on success.
    QCOMPARE(jalankan(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"60"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, path, dasar}),
             QString());
    QImage img(dasar + u"-1.png"_s);
    QVERIFY(!img.isNull());
    // A4 portrait at 60 dpi, and more than a blank page drawn on it.
    QCOMPARE(img.width(), 496);
    // 297 mm at 60 dpi is 701.6 pixels, which rounds up to 702; 210 mm is about 496.
    QCOMPARE(img.height(), 702);
    // Every second pixel in both directions is enough: 248 by 351 gives 87,048 samples, of which
    // more than 500 must be dark.
    int gelap = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            gelap += qGray(img.pixel(x, y)) < 128;
    QVERIFY(gelap > 500);
    if (const QByteArray tujuan = qgetenv("SALVARO_GAMBAR"); !tujuan.isEmpty())
        img.save(QString::fromLocal8Bit(tujuan) + u"/jadwal-pdf.png"_s);
}

void TstTabPdf::lokasiTakBisaDitulis()
{
    const auto p = penjualan(3, false);
    // The parent folders do not exist, so the write must fail and return a message rather than an
    // empty string.
    const QString galat = tulisPdfJadwal(m_dir.filePath(u"tidak/ada/folder/x.pdf"_s), DataPdfJadwal::dari(*p, {}));
    QVERIFY(galat.startsWith(u"Gagal menyimpan PDF"_s));
}

QTEST_MAIN(TstTabPdf)
#include "tst_tab_pdf.moc"
