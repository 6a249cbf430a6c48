/*
 * Pins down the text and number helpers in the format namespace: grouped amounts, dates, document
 * numbers, rounding, decimal and ISO parsing, saturating arithmetic, colours and initials. Most
 * tests are tables, where a _data slot lists inputs with expected results and the slot of the same
 * name runs once per row. Together the rows fix what happens at the edges: amounts that don't fit
 * are clamped, read as zero or refused depending on the helper, and unreadable decimals, dates and
 * colours come back as an empty optional. The tests share no state and can run in any order.
 */
#include "format.h"

#include <QTest>

using namespace Qt::StringLiterals;

#include <limits>

using namespace format;

// Several slots have the same name as the function they test, and the member name hides the one
// brought in by the using directive. That is why those calls are written with format:: in front.
class TstFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ribuanDanRupiah_data()
    {
        // The column types must match the streamed values exactly, hence the qint64 casts in the
        // rows; a plain int would stop the test at run time.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("ribuan");
        QTest::addColumn<QString>("rupiah");
        QTest::newRow("nol") << qint64(0) << "0" << "Rp 0";
        QTest::newRow("999") << qint64(999) << "999" << "Rp 999";
        QTest::newRow("1000") << qint64(1000) << "1.000" << "Rp 1.000";
        QTest::newRow("juta") << qint64(1250000) << "1.250.000" << "Rp 1.250.000";
        QTest::newRow("negatif") << qint64(-1234567) << "-1.234.567" << "Rp -1.234.567";
        // Three digits and a sign: the minus mustn't be counted as a digit, or the result would be
        // "-.100".
        QTest::newRow("negatif-3digit") << qint64(-100) << "-100" << "Rp -100";
        QTest::newRow("maks") << std::numeric_limits<qint64>::max() << "9.223.372.036.854.775.807"
                              << "Rp 9.223.372.036.854.775.807";
        // The smallest value has no positive counterpart in 64 bits, so an implementation that
        // simply negates its input would overflow here.
        QTest::newRow("min") << std::numeric_limits<qint64>::min() << "-9.223.372.036.854.775.808"
                             << "Rp -9.223.372.036.854.775.808";
    }
    void ribuanDanRupiah()
    {
        QFETCH(qint64, n);
        QFETCH(QString, ribuan);
        QFETCH(QString, rupiah);
        // The prefix is needed because the fetched variables have the same names as the functions.
        QCOMPARE(format::ribuan(n), ribuan);
        QCOMPARE(format::rupiah(n), rupiah);
    }

    // Every length from 1 to 19 digits: separators only between groups of three from the right.
    void ribuanSemuaPanjang()
    {
        qint64 n = 0;
        for (int len = 1; len <= 19; ++len) {
            // Appends one digit per pass: 2, 23, 234, 2345 and so on. The digit added runs from 1
            // to 9 and is never 0, and the final 19-digit value, 2345678912345678912, still fits
            // in 64 bits.
            n = n * 10 + (len % 9) + 1;
            const QString t = format::ribuan(n);
            QVERIFY2(!t.startsWith(u'.') && !t.endsWith(u'.'), qPrintable(t));
            const QStringList grup = t.split(u'.');
            // Only the leftmost group may be short; 2345 must give "2" and "345".
            QVERIFY(grup.first().size() >= 1 && grup.first().size() <= 3);
            for (qsizetype i = 1; i < grup.size(); ++i)
                QCOMPARE(grup[i].size(), 3);
            // Reading the text back must return the same number, which ties the two functions
            // together.
            QCOMPARE(format::parseRibuan(t), n);
        }
    }

    // The parser keeps the digits 0 to 9 and ignores everything else, sign and comma included. It
    // can't report failure: no digits, or too many, gives 0.
    void parseRibuan_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<qint64>("hasil");
        QTest::newRow("rupiah") << "Rp 1.250.000" << qint64(1250000);
        QTest::newRow("minus-dibuang") << "-500" << qint64(500);
        // The comma is dropped and not read as a decimal mark, so 12,5 becomes 125. Text with
        // decimals belongs in bacaDesimal.
        QTest::newRow("koma-bukan-desimal") << "12,5" << qint64(125);
        QTest::newRow("kosong") << "" << qint64(0);
        QTest::newRow("Rp") << "Rp" << qint64(0);
        QTest::newRow("minus") << "-" << qint64(0);
        QTest::newRow("25-digit") << QString(25, u'9') << qint64(0);
        QTest::newRow("pas-64bit") << "9223372036854775807" << std::numeric_limits<qint64>::max();
        // One above the largest value gives 0, unlike bulat and the arithmetic helpers, which
        // clamp to the limit.
        QTest::newRow("lewat-64bit") << "9223372036854775808" << qint64(0);
        // Digits of other scripts don't count, even though Unicode classes them as digits.
        QTest::newRow("angka-arab-lain") << QStringLiteral("١٢٣") << qint64(0);
    }
    void parseRibuan()
    {
        QFETCH(QString, teks);
        QFETCH(qint64, hasil);
        QCOMPARE(format::parseRibuan(teks), hasil);
    }

    void tanggal()
    {
        const QDateTime d(QDate(2026, 1, 5), QTime(9, 7));
        QCOMPARE(_pad(5), "05");
        // Padding only ever adds; a longer number isn't cut to two digits.
        QCOMPARE(_pad(123), "123");
        QCOMPARE(dmy(d), "05/01/2026");
        QCOMPARE(ymd(d), "2026-01-05");
        QCOMPARE(jam(d), "09:07");
        // Day and month names are Indonesian whatever the system locale, and the day of the month
        // isn't padded here.
        QCOMPARE(tanggalPanjang(d), "Senin, 5 Januari 2026");
        // Sunday is day 7 in Qt, so it is the case that shows a name table starting at the wrong
        // day. This call also covers passing a plain date.
        QCOMPARE(tanggalPanjang(QDate(2026, 1, 4)), "Minggu, 4 Januari 2026");
    }

    // Adds one calendar month. When the target month is shorter, the day is clamped to its last
    // day: 31 March gives 30 April, and 30 January gives 29 February in a leap year.
    void tambahBulan_data()
    {
        QTest::addColumn<QDate>("dari");
        QTest::addColumn<QDate>("ke");
        QTest::newRow("desember") << QDate(2025, 12, 31) << QDate(2026, 1, 31);
        QTest::newRow("kabisat-30jan") << QDate(2024, 1, 30) << QDate(2024, 2, 29);
        QTest::newRow("29feb") << QDate(2024, 2, 29) << QDate(2024, 3, 29);
        QTest::newRow("31mar") << QDate(2025, 3, 31) << QDate(2025, 4, 30);
        QTest::newRow("31jan-biasa") << QDate(2025, 1, 31) << QDate(2025, 2, 28);
    }
    void tambahBulan()
    {
        QFETCH(QDate, dari);
        QFETCH(QDate, ke);
        QCOMPARE(format::tambahBulan(dari), ke);
        // The date-time form drops the time of day.
        QCOMPARE(format::tambahBulan(QDateTime(dari, QTime(15, 30))), QDateTime(ke, QTime(0, 0)));
    }

    // Stepping month by month isn't the same as counting from the start date: once February has
    // cut the day to 28, later steps keep 28. Code that builds a series must take this into
    // account.
    void tambahBulanBerantai()
    {
        QDate d(2025, 1, 31);
        d = format::tambahBulan(d);
        QCOMPARE(d, QDate(2025, 2, 28));
        d = format::tambahBulan(d);
        QCOMPARE(d, QDate(2025, 3, 28)); // stays clamped, not back to 31
    }

    // Adds to the last run of digits in a document number and leaves the text before it alone. The
    // width is kept with leading zeros and grows only when the result needs more digits.
    void tambahNomor_data()
    {
        QTest::addColumn<QString>("nomor");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("hasil");
        QTest::newRow("lebar-tetap") << "0099" << qint64(1) << "0100";
        QTest::newRow("tumbuh") << "A-7" << qint64(5) << "A-12";
        QTest::newRow("tumbuh-lebar") << "B-0999" << qint64(1) << "B-1000";
        QTest::newRow("tanpa-angka") << "AB" << qint64(4) << "AB";
        QTest::newRow("nol") << "A-0005" << qint64(0) << "A-0005";
        QTest::newRow("kosong") << "" << qint64(3) << "";
        // Only the final group changes: 0012 + 2 gives 0014, while 2601 stays.
        QTest::newRow("angka-di-tengah") << "GH/2601/0012" << qint64(2) << "GH/2601/0014";
        // Thirty digits don't fit in 64 bits, so the number is returned unchanged.
        QTest::newRow("terlalu-panjang") << QString(30, u'9') << qint64(1) << QString(30, u'9');
    }
    void tambahNomor()
    {
        QFETCH(QString, nomor);
        QFETCH(qint64, n);
        QFETCH(QString, hasil);
        QCOMPARE(format::tambahNomor(nomor, n), hasil);
    }

    // Each row is one edit of a money field: the text before and what the user's edit made of it.
    void ribuanFormatter_data()
    {
        QTest::addColumn<QString>("lama");
        QTest::addColumn<QString>("baru");
        QTest::addColumn<QString>("hasil");
        QTest::newRow("ketik-1") << "" << "1" << "1";
        QTest::newRow("ketik-2") << "1" << "12" << "12";
        QTest::newRow("ketik-3") << "12" << "123" << "123";
        // The fourth digit brings in the first separator; groups are rebuilt from the digits after
        // each edit.
        QTest::newRow("ketik-4") << "123" << "1234" << "1.234";
        // Deleting the 4 leaves "1.23", whose dot is now in the wrong place. Regrouping the digits
        // 123 removes it.
        QTest::newRow("hapus-akhir") << "1.234" << "1.23" << "123";
        QTest::newRow("hapus-semua") << "1.234" << "" << "";
        QTest::newRow("nol-depan") << "" << "007" << "7";
        QTest::newRow("minus") << "" << "-5" << "5";
        // The comma is dropped like any other sign, so the two decimals join the amount:
        // 2.500.000,00 becomes 250.000.000.
        QTest::newRow("tempel-desimal") << "" << "2.500.000,00" << "250.000.000";
        QTest::newRow("edit-tengah") << "1.234" << "19.234" << "19.234";
        // The extra digit would exceed 64 bits, so the edit is refused and the old text stays.
        // This is the row where the previous text decides the result.
        QTest::newRow("terlalu-banyak-digit") << "9.223.372.036.854.775.807" << "9.223.372.036.854.775.8071"
                                              << "9.223.372.036.854.775.807";
    }
    void ribuanFormatter()
    {
        QFETCH(QString, lama);
        QFETCH(QString, baru);
        QFETCH(QString, hasil);
        const HasilEdit e = RibuanFormatter(lama, baru);
        QCOMPARE(e.teks, hasil);
        // The cursor goes to the end even after an edit in the middle: typing 9 into "1.234" puts
        // it at 6, not after the 9.
        QCOMPARE(e.kursor, int(hasil.size()));
    }

    // Halves round away from zero, so 2.5 gives 3 and -0.5 gives -1; rounding to even would give 2
    // and 0.
    void bulat_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("hasil");
        QTest::newRow("5.5") << 5.5 << qint64(6);
        QTest::newRow("-5.5") << -5.5 << qint64(-6);
        QTest::newRow("2.5") << 2.5 << qint64(3);
        QTest::newRow("-0.5") << -0.5 << qint64(-1);
        QTest::newRow("0.49") << 0.49 << qint64(0);
        // Converting NaN or an out-of-range double to an integer is undefined in C++, so these
        // must be caught beforehand: NaN becomes 0 and the rest clamp to the nearest limit.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::max();
        QTest::newRow("besar") << 1e30 << std::numeric_limits<qint64>::max();
        QTest::newRow("kecil") << -1e30 << std::numeric_limits<qint64>::min();
    }
    void bulat()
    {
        QFETCH(double, x);
        QFETCH(qint64, hasil);
        QCOMPARE(format::bulat(x), hasil);
    }

    // The whole text must be one decimal number with a point, apart from outer spaces. A digit is
    // needed on at least one side of the point, and an exponent needs digits of its own.
    void bacaDesimal_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<bool>("ada");
        QTest::addColumn<double>("nilai");
        QTest::newRow("bulat") << "11" << true << 11.0;
        QTest::newRow("desimal") << " 11.5 " << true << 11.5;
        QTest::newRow("titik-depan") << ".5" << true << 0.5;
        QTest::newRow("titik-belakang") << "5." << true << 5.0;
        QTest::newRow("eksponen") << "1e3" << true << 1000.0;
        QTest::newRow("tanda") << "+2" << true << 2.0;
        QTest::newRow("dua-titik") << "1.2.3" << false << 0.0;
        QTest::newRow("titik-saja") << "." << false << 0.0;
        QTest::newRow("kosong") << "" << false << 0.0;
        // A grouped amount is refused because of its second point, instead of being read as 1.25.
        QTest::newRow("ribuan") << "1.250.000" << false << 0.0;
        // Too large for a double gives no value, while too small, as in 1e-999 below, is a valid
        // 0. The words for infinity and NaN are refused too, so a value that is returned is
        // finite.
        QTest::newRow("tak-hingga") << "1e999" << false << 0.0;
        QTest::newRow("infinity") << "Infinity" << false << 0.0;
        QTest::newRow("nan") << "NaN" << false << 0.0;
        QTest::newRow("sangat-kecil") << "1e-999" << true << 0.0;
        QTest::newRow("minus-titik-depan") << "-.5" << true << -0.5;
        QTest::newRow("eksponen-negatif") << "2.5E-1" << true << 0.25;
        QTest::newRow("e-tanpa-angka") << "1e" << false << 0.0;
        QTest::newRow("e-tanda-saja") << "1e+" << false << 0.0;
        QTest::newRow("tanda-saja") << "-" << false << 0.0;
        // Long texts are read in one pass: junk after a long run of digits used to take minutes.
        QTest::newRow("digit-panjang-lalu-huruf") << QString(200000, u'1') + u'x' << false << 0.0;
        QTest::newRow("digit-panjang-dua-titik") << QString(100000, u'1') + u'.' + QString(100000, u'1') + u'.'
                                                 << false << 0.0;
        QTest::newRow("digit-panjang-meluap") << QString(100000, u'9') << false << 0.0;
        QTest::newRow("pecahan-panjang") << u"0."_s + QString(100000, u'0') + u'5' << true << 0.0;
    }
    void bacaDesimal()
    {
        QFETCH(QString, teks);
        QFETCH(bool, ada);
        QFETCH(double, nilai);
        const auto v = format::bacaDesimal(teks);
        // Whether there is a value is checked first; the 0.0 in the refused rows is only a filler
        // and isn't compared.
        QCOMPARE(v.has_value(), ada);
        if (ada)
            QCOMPARE(*v, nilai);
    }

    // An invalid QDateTime in the expected column stands for no value. Times without a zone are
    // taken as local, and a missing time means midnight.
    void bacaIso_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QDateTime>("hasil");
        QTest::newRow("tanggal") << "2025-03-14" << QDateTime(QDate(2025, 3, 14), QTime(0, 0));
        QTest::newRow("spasi") << "2025-03-14 09:30:00" << QDateTime(QDate(2025, 3, 14), QTime(9, 30));
        QTest::newRow("T") << "2025-03-14T09:30" << QDateTime(QDate(2025, 3, 14), QTime(9, 30));
        // A trailing Z means UTC and is converted to local time. The expected value is converted
        // the same way, so the row holds in whatever time zone the test runs.
        QTest::newRow("utc") << "2025-03-14T09:30:00Z"
                             << QDateTime(QDate(2025, 3, 14), QTime(9, 30), Qt::UTC).toLocalTime();
        // The right shape isn't enough: year, month and day must form a real date, which also
        // rules out month 13.
        QTest::newRow("nol-php") << "0000-00-00" << QDateTime();
        QTest::newRow("bulan-13") << "2025-13-01" << QDateTime();
        QTest::newRow("kata") << "besok" << QDateTime();
        QTest::newRow("kosong") << "" << QDateTime();
        // Dates outside the sane range are none, so that no month step can leave the calendar.
        QTest::newRow("tahun-minus") << "-0001-12-15" << QDateTime();
        QTest::newRow("sebelum-1900") << "1899-12-31" << QDateTime();
        // Both ends of the range, 1900-01-01 and 9999-12-31, are themselves accepted.
        QTest::newRow("awal-rentang") << "1900-01-01" << QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        QTest::newRow("akhir-rentang") << "9999-12-31" << QDateTime(QDate(9999, 12, 31), QTime(0, 0));
        QTest::newRow("tahun-enam-digit") << "100000-01-01" << QDateTime();
    }
    void bacaIso()
    {
        QFETCH(QString, teks);
        QFETCH(QDateTime, hasil);
        const auto v = format::bacaIso(teks);
        QCOMPARE(v.has_value(), hasil.isValid());
        if (v)
            QCOMPARE(*v, hasil);
    }

    // Results that don't fit stop at the nearest limit instead of wrapping around, since signed
    // overflow is undefined in C++.
    void aritmetikaJenuh()
    {
        constexpr qint64 maks = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QCOMPARE(tambah(maks, 1), maks);
        QCOMPARE(tambah(min, -1), min);
        QCOMPARE(kurang(min, 1), min);
        // Subtracting the minimum can't be done by adding its negation, which doesn't exist in 64
        // bits; the true result is one above the maximum and so is clamped to it.
        QCOMPARE(kurang(0, min), maks);
        QCOMPARE(kali(maks, 2), maks);
        // The sign of the true product picks the limit, so a positive times a negative ends at the
        // minimum.
        QCOMPARE(kali(maks, -2), min);
        QCOMPARE(tambah(2, 3), qint64(5));
    }

    // Runs the same text through both colour parsers to show where they differ. Six digits become
    // fully opaque in both, with or without the leading #.
    void warna_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<qint64>("hex");      // _hex as ARGB, -1 for the fallback
        QTest::addColumn<qint64>("warnaHex"); // _warnaHex as ARGB, -1 for the fallback
        QTest::newRow("enam-digit") << "#1E88E5" << qint64(0xFF1E88E5) << qint64(0xFF1E88E5);
        QTest::newRow("tanpa-pagar") << "1E88E5" << qint64(0xFF1E88E5) << qint64(0xFF1E88E5);
        QTest::newRow("merah") << "#FF0000" << qint64(0xFFFF0000) << qint64(0xFFFF0000);
        // Eight digits carry their own alpha: _hex keeps the 80, while _warnaHex replaces it with
        // FF.
        QTest::newRow("alfa-sendiri") << "#80FF0000" << qint64(0x80FF0000) << qint64(0xFFFF0000);
        // The short form isn't expanded to white: _hex reads it as the plain number FFF, with zero
        // alpha, and _warnaHex refuses it.
        QTest::newRow("pendek") << "#FFF" << qint64(0x00000FFF) << qint64(-1);
        QTest::newRow("hijau-status") << "#2E7D32" << qint64(0xFF2E7D32) << qint64(0xFF2E7D32);
        QTest::newRow("bukan-hex") << "#GGHHII" << qint64(-1) << qint64(-1);
        QTest::newRow("kosong") << "" << qint64(-1) << qint64(-1);
    }
    void warna()
    {
        QFETCH(QString, teks);
        QFETCH(qint64, hex);
        QFETCH(qint64, warnaHex);
        const auto a = _hex(teks);
        // An ARGB value held in 64 bits is never negative, so -1 can stand for no colour without
        // clashing with a real one.
        QCOMPARE(a ? qint64(*a) : -1, hex);
        const auto b = _warnaHex(teks);
        QCOMPARE(b ? qint64(*b) : -1, warnaHex);
    }

    // Takes the first letter of at most the first two words, in capitals. A run of spaces or a tab
    // counts as one separator, so extra blanks don't produce empty words.
    void inisial_data()
    {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("hasil");
        QTest::newRow("tiga-kata") << "budi santoso wijaya" << "BS";
        QTest::newRow("satu") << "Ani" << "A";
        QTest::newRow("kosong") << "" << "";
        QTest::newRow("spasi") << "  maria    ulfa  " << "MU";
        QTest::newRow("tab") << "maria\tulfa" << "MU";
    }
    void inisial()
    {
        QFETCH(QString, nama);
        QFETCH(QString, hasil);
        QCOMPARE(format::inisial(nama), hasil);
    }
};

QTEST_GUILESS_MAIN(TstFormat)
#include "tst_format.moc"
