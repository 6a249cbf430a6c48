/*
 * Drives a PromptController through its public calls and checks its text, error text, answered
 * flag and the number carried by the selesai signal. Each test builds its own controller, so
 * nothing passes from one test or data row to the next. Two tests are table driven: one submits
 * typed text, the other steps it down and up. The rest check that an error lasts until the text
 * changes and that going back keeps what was typed.
 */
#include "prompt_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TstPrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void awal();
    void tidakAda();
    void lanjut_data();
    void lanjut();
    void tombol_data();
    void tombol();
    void ketikMenghapusGalat();
    void kembaliMenyimpanIsian();
};

void TstPrompt::awal()
{
    PromptController p;
    QCOMPARE(p.teks(), u"1"_s);
    QVERIFY(!p.dijawab());
    QVERIFY(p.galat().isEmpty());
    p.ada();
    QVERIFY(p.dijawab());
}

void TstPrompt::tidakAda()
{
    PromptController p;
    QSignalSpy selesai(&p, &PromptController::selesai);
    p.tidakAda();
    QCOMPARE(selesai.size(), 1);
    QCOMPARE(selesai.first().first().toInt(), 0);
}

void TstPrompt::lanjut_data()
{
    QTest::addColumn<QString>("ketik");
    QTest::addColumn<int>("hasil"); // -1: stays open
    QTest::addColumn<QString>("galat");
    QTest::newRow("0") << u"0"_s << -1 << u"Masukkan jumlah minimal 1"_s;
    // Empty text counts as too small, with the same message as 0.
    QTest::newRow("kosong") << QString() << -1 << u"Masukkan jumlah minimal 1"_s;
    QTest::newRow("51") << u"51"_s << -1 << u"Maksimal 50 penjualan sekaligus"_s;
    QTest::newRow("50") << u"50"_s << 50 << QString();
    QTest::newRow("1") << u"1"_s << 1 << QString();
    QTest::newRow("nol di depan") << u"007"_s << 7 << QString();
    // Letters are dropped and the digits join in order, so a1b2 gives 12.
    QTest::newRow("huruf ditempel") << u"a1b2"_s << 12 << QString();
    // The value is beyond a 64-bit integer, so it must still be reported as over 50, not wrap
    // round or read as 0.
    QTest::newRow("angka sangat panjang") << u"99999999999999999999999"_s << -1
                                          << u"Maksimal 50 penjualan sekaligus"_s;
}

void TstPrompt::lanjut()
{
    QFETCH(QString, ketik);
    QFETCH(int, hasil);
    QFETCH(QString, galat);
    PromptController p;
    p.ada();
    QSignalSpy selesai(&p, &PromptController::selesai);
    p.setTeks(ketik);
    p.lanjut();
    QCOMPARE(p.galat(), galat);
    // A row with -1 expects an error and no signal; the others expect exactly one.
    QCOMPARE(selesai.size(), hasil < 0 ? 0 : 1);
    if (hasil >= 0)
        QCOMPARE(selesai.first().first().toInt(), hasil);
}

void TstPrompt::tombol_data()
{
    QTest::addColumn<QString>("ketik");
    QTest::addColumn<bool>("bisaKurang");
    QTest::addColumn<bool>("bisaTambah");
    QTest::addColumn<QString>("setelahKurang");
    QTest::addColumn<QString>("setelahTambah");
    QTest::newRow("kosong") << QString() << false << true << QString() << u"1"_s;
    QTest::newRow("1") << u"1"_s << false << true << u"1"_s << u"2"_s;
    QTest::newRow("2") << u"2"_s << true << true << u"1"_s << u"3"_s;
    QTest::newRow("49") << u"49"_s << true << true << u"48"_s << u"50"_s;
    QTest::newRow("50") << u"50"_s << true << false << u"49"_s << u"50"_s;
    // Above the limit, stepping down lands on 50, not 69, while stepping up is off and leaves 70
    // as typed.
    QTest::newRow("70 dijepit") << u"70"_s << true << false << u"50"_s << u"70"_s;
    QTest::newRow("0") << u"0"_s << false << true << u"0"_s << u"1"_s;
}

void TstPrompt::tombol()
{
    QFETCH(QString, ketik);
    QFETCH(bool, bisaKurang);
    QFETCH(bool, bisaTambah);
    QFETCH(QString, setelahKurang);
    QFETCH(QString, setelahTambah);
    PromptController a;
    a.setTeks(ketik);
    QCOMPARE(a.bisaKurang(), bisaKurang);
    QCOMPARE(a.bisaTambah(), bisaTambah);
    a.kurang();
    QCOMPARE(a.teks(), setelahKurang);
    // A second controller, because kurang() has already changed the text of the first.
    PromptController b;
    b.setTeks(ketik);
    b.tambah();
    QCOMPARE(b.teks(), setelahTambah);
}

void TstPrompt::ketikMenghapusGalat()
{
    PromptController p;
    p.ada();
    p.setTeks(u"0"_s);
    p.lanjut();
    QVERIFY(!p.galat().isEmpty());
    p.setTeks(u"05"_s);
    QVERIFY(p.galat().isEmpty());

    p.setTeks(u"99"_s);
    p.lanjut();
    QVERIFY(!p.galat().isEmpty());
    // A step clears the error as typing does, and takes 99 straight to 50.
    p.kurang();
    QVERIFY(p.galat().isEmpty());
    QCOMPARE(p.teks(), u"50"_s);
}

void TstPrompt::kembaliMenyimpanIsian()
{
    PromptController p;
    p.ada();
    p.setTeks(u"60"_s);
    p.lanjut();
    p.kembali();
    // Going back resets just the answered flag; the text 60 and its error are still there.
    QVERIFY(!p.dijawab());
    QCOMPARE(p.teks(), u"60"_s);
    QCOMPARE(p.galat(), u"Maksimal 50 penjualan sekaligus"_s);
}

QTEST_MAIN(TstPrompt)
#include "tst_prompt.moc"
