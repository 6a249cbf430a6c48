/*
 * Checks how PenjualanInput turns the typed figures of a sale into a payment schedule and into
 * lists of problems per form tab. The tests start from contoh(), a priced sale without customer
 * data, from lengkapi(), which leaves no problems, or from a blank sale. They change fields
 * through the setters and then read jadwal(), masalah(), lengkap() or tabLengkap(), so the results
 * must follow the current fields. Every test builds its own sale, so no state passes from one to
 * the next.
 */
#include "penjualan.h"

#include <QTest>

namespace {

// Fills in cons_id alone, as the id is what tells the payment methods apart here: 43 spreads the
// rest over instalments, 42 puts it in a single credit row and 7 is reported as unsupported.
CaraBayar caraBayar(const char *id)
{
    CaraBayar c;
    c.cons_id = QString::fromLatin1(id);
    return c;
}

// The worked sale: 100 000 000 without VAT, booking fee 5 000 000 included, down payment
// 20 000 000 in 3 parts, 12 instalments, booked 10 January, first due date 24 January.
std::unique_ptr<PenjualanInput> contoh(bool bfTermasuk = true)
{
    // This is the booking date, which becomes the due date of the booking fee row. The down
    // payment starts at the date given to setJatuhTempo() instead.
    auto p = std::make_unique<PenjualanInput>(QDate(2026, 1, 10));
    p->setJatuhTempo(QDate(2026, 1, 24));
    p->hargaStandar()->setText(QStringLiteral("100.000.000"));
    p->uangMuka()->setText(QStringLiteral("20.000.000"));
    p->bookingFee()->setText(QStringLiteral("5.000.000"));
    // When included, the fee counts as part of the down payment: 20 000 000 - 5 000 000 leaves 15
    // 000 000 for the three parts.
    p->setBookingFeeTermasuk(bfTermasuk);
    p->setCaraBayar(caraBayar("43"));
    p->setTerminUm(3);
    p->setTerminAngsuran(12);
    return p;
}

// The member pointer lets the same loop add up either jumlah or ppn. An empty list gives 0.
qint64 jumlahSemua(const QList<TerminRow> &rows, qint64 TerminRow::*f)
{
    qint64 s = 0;
    for (const TerminRow &r : rows)
        s += r.*f;
    return s;
}

void lengkapi(PenjualanInput &p)
{
    // The project has to come first: changing it drops the unit, marketing and payment method
    // picked before.
    p.gantiProyek(Proyek{"1", "Green Hill", 3});
    p.nama()->setText(QStringLiteral("Budi"));
    p.nik()->setText(QStringLiteral("3201"));
    p.hp()->setText(QStringLiteral("0812"));
    p.profesi()->setText(QStringLiteral("PNS"));
    // This item carries a superior, id 3, which also fills in the coordinator that the check asks
    // for.
    p.pilihMarketing(MarketingItem{"7", "Ani", "A", "3", "Cici"});
    Unit u;
    u.sprop_id = QStringLiteral("55");
    // pilihUnit() copies this into the standard price, so the sale has a price without any being
    // typed.
    u.prop_hrg_std = 100000000;
    p.pilihUnit(u);
    p.setCaraBayar(caraBayar("43"));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. A new test must be declared here to run.
class TstJadwal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bagi_data();
    void bagi();
    void contohLengkap();
    void bookingFeeTidakTermasuk();
    void kprSatuBaris();
    void ppnDibagiDanSisaKeBarisTerakhir();
    void tanggalBerantai();
    void umPenuhTanpaAngsuran();
    void jumlahBarisSamaDenganTotalKurangDiskonUm_data();
    void jumlahBarisSamaDenganTotalKurangDiskonUm();
    void masalahPenjualanBaru();
    void masalah_data();
    void masalah();
    void lengkapDanTab();
    void isEmpty();
};

// _bagi() cuts an amount into n whole parts by truncating division and adds what is left to the
// last part, so the parts add up to the amount: 100 / 3 gives 33, 33 and 33 + 1.
void TstJadwal::bagi_data()
{
    QTest::addColumn<qint64>("jumlah");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QList<qint64>>("bagian");
    QTest::newRow("sisa-ke-akhir") << qint64(100) << qint64(3) << QList<qint64>{33, 33, 34};
    QTest::newRow("rata") << qint64(90) << qint64(3) << QList<qint64>{30, 30, 30};
    // A count of zero or less gives the whole amount as one part instead of dividing by it.
    QTest::newRow("n-nol") << qint64(100) << qint64(0) << QList<qint64>{100};
    QTest::newRow("n-negatif") << qint64(100) << qint64(-4) << QList<qint64>{100};
    // Truncation goes towards zero for negative amounts too: -100 / 3 is -33, and the last part
    // takes the missing -1.
    QTest::newRow("negatif") << qint64(-100) << qint64(3) << QList<qint64>{-33, -33, -34};
    // An amount smaller than the count leaves zeros in front and lands whole on the last part.
    QTest::newRow("kecil") << qint64(2) << qint64(3) << QList<qint64>{0, 0, 2};
}

void TstJadwal::bagi()
{
    QFETCH(qint64, jumlah);
    QFETCH(qint64, n);
    QFETCH(QList<qint64>, bagian);
    QCOMPARE(PenjualanInput::_bagi(jumlah, n), bagian);
}

void TstJadwal::contohLengkap()
{
    const auto p = contoh();
    const QList<TerminRow> rows = p->jadwal();
    QCOMPARE(rows.size(), 1 + 3 + 12);

    // The fee row has termin 0 and falls due on the booking date. Its 5.0 percent is 5 000 000 of
    // the 100 000 000 total.
    QCOMPARE(rows[0], (TerminRow{0, "Booking Fee", "71", QDate(2026, 1, 10), 5000000, 0, 5.0}));
    const QDate dp[] = {QDate(2026, 1, 24), QDate(2026, 2, 24), QDate(2026, 3, 24)};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rows[1 + i].termin, 1 + i);
        QCOMPARE(rows[1 + i].jenis, "Uang Muka");
        QCOMPARE(rows[1 + i].kode, "83");
        QCOMPARE(rows[1 + i].jatuhTempo, dp[i]);
        QCOMPARE(rows[1 + i].jumlah, qint64(5000000));
    }
    for (int i = 0; i < 12; ++i) {
        // Index 4 skips the fee row and the three down-payment rows, and termin numbering runs on
        // from them.
        const TerminRow &r = rows[4 + i];
        QCOMPARE(r.termin, 4 + i);
        QCOMPARE(r.kode, "69");
        // The instalments begin one month after the last down-payment part, 24 March.
        QCOMPARE(r.jatuhTempo, QDate(2026, 4, 24).addMonths(i));
        // 80 000 000 / 12 truncates to 6 666 666; eleven of those make 73 333 326, which leaves 6
        // 666 674 for the last row.
        QCOMPARE(r.jumlah, i < 11 ? qint64(6666666) : qint64(6666674));
        QCOMPARE(r.ppn, qint64(0));
    }
    QCOMPARE(rows[4].persen, 6666666.0 * 100.0 / 100000000.0); // unrounded
}

// With the fee outside the down payment there is no row of code 71, numbering starts at 1 and the
// full 20 000 000 is split: 2 x 6 666 666 leaves 6 666 668.
void TstJadwal::bookingFeeTidakTermasuk()
{
    const auto p = contoh(false);
    const QList<TerminRow> rows = p->jadwal();
    QCOMPARE(rows.size(), 3 + 12);
    QCOMPARE(rows[0].termin, 1);
    QCOMPARE(rows[0].jumlah, qint64(6666666));
    QCOMPARE(rows[1].jumlah, qint64(6666666));
    QCOMPARE(rows[2].jumlah, qint64(6666668));
    for (const TerminRow &r : rows)
        QVERIFY(r.kode != u"71");
}

void TstJadwal::kprSatuBaris()
{
    const auto p = contoh();
    p->setCaraBayar(caraBayar("42"));
    // The credit method must ignore this count: the 80 000 000 left after the down payment stays
    // in one row, whatever number of instalments is set.
    p->setTerminAngsuran(36);
    const QList<TerminRow> rows = p->jadwal();
    QCOMPARE(rows.size(), 1 + 3 + 1);
    QCOMPARE(rows.last().jenis, "Plafon Kredit");
    QCOMPARE(rows.last().kode, "80");
    QCOMPARE(rows.last().jumlah, qint64(80000000));
    QCOMPARE(rows.last().jatuhTempo, QDate(2026, 4, 24));
}

void TstJadwal::ppnDibagiDanSisaKeBarisTerakhir()
{
    PenjualanInput p(QDate(2026, 1, 10));
    p.hargaStandar()->setText(QStringLiteral("100.000.000"));
    // The VAT rate is left at its default of 11, so the total is 111 000 000.
    p.setPpnAktif(true);
    p.uangMuka()->setText(QStringLiteral("11.100.000"));
    p.setCaraBayar(caraBayar("42"));
    const QList<TerminRow> rows = p.jadwal();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].jumlah, qint64(11100000));
    // A row's VAT follows its share of the total: 11 000 000 x 11 100 000 / 111 000 000 = 1 100
    // 000.
    QCOMPARE(rows[0].ppn, qint64(1100000));
    QCOMPARE(rows[1].jumlah, qint64(99900000));
    QCOMPARE(rows[1].ppn, qint64(9900000));

    // Shares that round badly still add up to the VAT, the remainder landing on the last row.
    const auto q = contoh();
    q->setPpnAktif(true);
    q->ppnPersen()->setText(QStringLiteral("11"));
    // The rest of 91 000 000 splits evenly into 13 000 000, but the VAT share of such a row is 1
    // 288 288.29, so rounding is bound to leave a difference.
    q->setTerminAngsuran(7);
    const QList<TerminRow> r = q->jadwal();
    QCOMPARE(jumlahSemua(r, &TerminRow::ppn), q->nomPpn());
}

// Due dates are chained, a month being added to the previous row's date rather than to the first.
// 31 January is cut to 29 February, and from then on the day stays 29 instead of returning to 31.
void TstJadwal::tanggalBerantai()
{
    auto p = contoh(false);
    p->setJatuhTempo(QDate(2024, 1, 31));
    const QList<TerminRow> rows = p->jadwal();
    QCOMPARE(rows[0].jatuhTempo, QDate(2024, 1, 31));
    QCOMPARE(rows[1].jatuhTempo, QDate(2024, 2, 29));
    QCOMPARE(rows[2].jatuhTempo, QDate(2024, 3, 29));
    QCOMPARE(rows[3].jatuhTempo, QDate(2024, 4, 29));
}

// A down payment equal to the total leaves no rest, so no instalment row may follow the two parts.
void TstJadwal::umPenuhTanpaAngsuran()
{
    PenjualanInput p(QDate(2026, 1, 10));
    p.hargaStandar()->setText(QStringLiteral("50.000.000"));
    p.uangMuka()->setText(QStringLiteral("50.000.000"));
    p.setTerminUm(2);
    QList<TerminRow> rows = p.jadwal();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].jenis, "Uang Muka");

    // The discount now cancels the whole down payment; the schedule turns empty, and that is
    // reported on the schedule tab.
    p.diskonUm()->setText(QStringLiteral("50.000.000"));
    QVERIFY(p.jadwal().isEmpty());
    QCOMPARE(p.masalah()[TabForm::jadwal], QStringList{"Jadwal bayar kosong"});

    p.setTerminUm(0); // only reachable through edited data: behaves as 1
    p.diskonUm()->setText(QString());
    QCOMPARE(p.jadwal().size(), 1);
}

// With both a down payment and a rest, the rows collect everything but the down-payment discount.
void TstJadwal::jumlahBarisSamaDenganTotalKurangDiskonUm_data()
{
    QTest::addColumn<bool>("bfTermasuk");
    QTest::addColumn<bool>("ppn");
    QTest::addColumn<QString>("diskonUm");
    // Total 100 000 000 + 11 000 000 + 1 234 567 = 112 234 567; less the discount, the rows must
    // collect 111 234 567.
    QTest::newRow("bf-ppn") << true << true << "1.000.000";
    QTest::newRow("bf") << true << false << "";
    QTest::newRow("tanpa-bf-ppn") << false << true << "333";
}

void TstJadwal::jumlahBarisSamaDenganTotalKurangDiskonUm()
{
    QFETCH(bool, bfTermasuk);
    QFETCH(bool, ppn);
    QFETCH(QString, diskonUm);
    const auto p = contoh(bfTermasuk);
    p->setPpnAktif(ppn);
    p->diskonUm()->setText(diskonUm);
    p->biayaLain()->setText(QStringLiteral("1.234.567"));
    const QList<TerminRow> rows = p->jadwal();
    QCOMPARE(jumlahSemua(rows, &TerminRow::jumlah), p->totalHargaJual() - p->nomDiskonUm());
    // The down-payment discount lowers what the rows collect but not the VAT they carry, which
    // must still reach the full figure.
    QCOMPARE(jumlahSemua(rows, &TerminRow::ppn), p->nomPpn());
}

void TstJadwal::masalahPenjualanBaru()
{
    PenjualanInput p(QDate(2026, 1, 10));
    const Masalah m = p.masalah();
    // The schedule tab has a key even though its list is empty, so a key alone does not mean a
    // problem.
    QCOMPARE(m.keys(), QList<TabForm>({TabForm::konsumen, TabForm::penjualan, TabForm::jadwal}));
    // The lists are compared in order, so moving a check inside masalah() breaks this test as
    // well.
    QCOMPARE(m[TabForm::konsumen], QStringList({"Pilih proyek", "Nama konsumen wajib diisi", "Nomor identitas wajib diisi",
                                                "Nomor HP wajib diisi", "Profesi wajib diisi", "Pilih marketing",
                                                "Pilih koordinator marketing"}));
    QCOMPARE(m[TabForm::penjualan], QStringList({"Pilih unit", "Pilih cara bayar", "Harga standar wajib diisi"}));
    QVERIFY(m[TabForm::jadwal].isEmpty());
    QVERIFY(!p.lengkap());
    // An empty problem list is not enough for this tab: it stays incomplete while the sales tab
    // has problems.
    QVERIFY(!p.tabLengkap(TabForm::jadwal));
}

// Each row starts from a complete sale, changes one thing and names the first problem expected.
void TstJadwal::masalah_data()
{
    // kasus selects the branch of the switch in masalah(), so a new row needs a matching case
    // there. The tab travels as an int and is cast back.
    QTest::addColumn<int>("kasus");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("pesan");
    QTest::newRow("nama-spasi") << 0 << int(TabForm::konsumen) << "Nama konsumen wajib diisi";
    QTest::newRow("tanpa-koordinator") << 1 << int(TabForm::konsumen) << "Pilih koordinator marketing";
    QTest::newRow("cara-bayar-7") << 2 << int(TabForm::penjualan) << "Cara bayar belum didukung";
    QTest::newRow("diskon-lebih") << 3 << int(TabForm::penjualan) << "Diskon melebihi harga";
    QTest::newRow("um-lebih") << 4 << int(TabForm::penjualan) << "Uang muka melebihi total harga jual";
    QTest::newRow("diskon-um-lebih") << 5 << int(TabForm::penjualan) << "Diskon uang muka melebihi uang muka";
    QTest::newRow("bf-lebih")
        << 6 << int(TabForm::penjualan)
        << "Booking fee melebihi uang muka (ubah status booking fee atau naikkan uang muka)";
}

void TstJadwal::masalah()
{
    QFETCH(int, kasus);
    QFETCH(int, tab);
    QFETCH(QString, pesan);
    PenjualanInput p(QDate(2026, 1, 10));
    lengkapi(p);
    // Proves the starting point complete, so that a problem found below comes from the one change
    // made.
    QVERIFY(p.lengkap());
    switch (kasus) {
    case 0:
        p.nama()->setText(QStringLiteral("   "));
        break;
    case 1:
        p.pilihMarketing(MarketingItem{"8", "Bayu", "A", "", ""});
        break;
    case 2:
        p.setCaraBayar(caraBayar("7"));
        break;
    case 3:
        // One rupiah above the price of 100 000 000, the smallest excess that must be caught.
        p.diskon()->setText(QStringLiteral("100.000.001"));
        break;
    case 4:
        p.uangMuka()->setText(QStringLiteral("100.000.001"));
        break;
    case 5:
        p.uangMuka()->setText(QStringLiteral("1.000"));
        p.diskonUm()->setText(QStringLiteral("2.000"));
        break;
    case 6:
        p.bookingFee()->setText(QStringLiteral("5.000.000"));
        p.uangMuka()->setText(QStringLiteral("3.000.000"));
        break;
    }
    const Masalah m = p.masalah();
    QVERIFY(!m[TabForm(tab)].isEmpty());
    QCOMPARE(m[TabForm(tab)].first(), pesan); // a cause may bring its follow-ups along
    QVERIFY(!p.lengkap());
    QVERIFY(!p.tabLengkap(TabForm(tab)));

    if (kasus == 6) { // switching the booking fee to "not included" clears it
        p.setBookingFeeTermasuk(false);
        QVERIFY(p.lengkap());
    }
}

void TstJadwal::lengkapDanTab()
{
    PenjualanInput p(QDate(2026, 1, 10));
    lengkapi(p);
    QVERIFY(p.lengkap());
    QVERIFY(p.tabLengkap(TabForm::konsumen));
    QVERIFY(p.tabLengkap(TabForm::penjualan));
    QVERIFY(p.tabLengkap(TabForm::jadwal));

    // The schedule tab also needs a clean sales tab.
    p.setCaraBayar(caraBayar("7"));
    QVERIFY(p.masalah()[TabForm::jadwal].isEmpty());
    QVERIFY(!p.tabLengkap(TabForm::jadwal));
    QVERIFY(p.tabLengkap(TabForm::konsumen));
}

// A project and a price do not make a sale non-empty, nor does text made of spaces, while real
// text or a chosen marketing does.
void TstJadwal::isEmpty()
{
    PenjualanInput p(QDate(2026, 1, 10));
    p.gantiProyek(Proyek{"1", "Green Hill", 3});
    p.hargaStandar()->setText(QStringLiteral("100.000.000"));
    QVERIFY(p.isEmpty());
    p.alamat()->setText(QStringLiteral("  "));
    QVERIFY(p.isEmpty());
    p.alamat()->setText(QStringLiteral(" x"));
    QVERIFY(!p.isEmpty());

    PenjualanInput q(QDate(2026, 1, 10));
    q.pilihMarketing(MarketingItem{"7", "Ani", "", "", ""});
    QVERIFY(!q.isEmpty());
}

// Runs with a QCoreApplication and no GUI, so the code tested here has to work without one.
QTEST_GUILESS_MAIN(TstJadwal)
#include "tst_jadwal.moc"
