/*
 * Loads an AppSettings from an in-memory preference store, changes it, and compares both its
 * getters and what reached the store. Each test hands the store over in a unique_ptr but keeps the
 * raw pointer, to fill it beforehand and look into it afterwards. The load is a coroutine, so it
 * is waited for before any value is read or set. One test also logs the change signal and the
 * writes into a single list, which fixes their order.
 */
#include "app_settings.h"
#include "bantu.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TstSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void muat_data();
    void muat();
    void urutanTulis_data();
    void urutanTulis();
    void reset();
    void nilaiTerakhirMenang();
};

void TstSettings::muat_data()
{
    QTest::addColumn<QVariantMap>("tersimpan");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("aksen");
    QTest::addColumn<double>("skala");
    QTest::addColumn<int>("font");
    // The expected columns are mode, accent, scale and font; a key missing from the store gives
    // its default 0, 0, 1.0 or 0.
    QTest::newRow("kosong: bawaan") << QVariantMap{} << 0 << 0 << 1.0 << 0;
    // Out of range numbers go to the nearest end: mode 5 becomes 2 and, below, accent -3 becomes 0
    // and 99 becomes 7. The scale has no such limit at 3.0.
    QTest::newRow("mode 5 berarti gelap") << QVariantMap{{u"set.mode"_s, 5}} << 2 << 0 << 1.0 << 0;
    QTest::newRow("aksen negatif jadi 0") << QVariantMap{{u"set.aksen"_s, -3}} << 0 << 0 << 1.0 << 0;
    QTest::newRow("aksen terlalu besar jadi 7") << QVariantMap{{u"set.aksen"_s, 99}} << 0 << 7 << 1.0 << 0;
    QTest::newRow("skala 3.0 dipakai apa adanya") << QVariantMap{{u"set.skala"_s, 3.0}} << 0 << 0 << 3.0 << 0;
    QTest::newRow("font bawaan platform") << QVariantMap{{u"set.font"_s, 2}} << 0 << 0 << 1.0 << 2;
    QTest::newRow("font terlalu besar") << QVariantMap{{u"set.font"_s, 9}} << 0 << 0 << 1.0 << 2;
    // Text that is no number falls back to the default of its own key instead of stopping the
    // load.
    QTest::newRow("bukan angka: bawaan") << QVariantMap{{u"set.mode"_s, u"gelap"_s}, {u"set.skala"_s, u"x"_s}} << 0
                                        << 0 << 1.0 << 0;
    QTest::newRow("semua") << QVariantMap{{u"set.mode"_s, 1}, {u"set.aksen"_s, 4}, {u"set.skala"_s, 1.1},
                                          {u"set.font"_s, 1}}
                           << 1 << 4 << 1.1 << 1;
}

void TstSettings::muat()
{
    QFETCH(QVariantMap, tersimpan);
    QFETCH(int, mode);
    QFETCH(int, aksen);
    QFETCH(double, skala);
    QFETCH(int, font);
    // The settings object takes ownership below; pref stays usable only while s is alive, so
    // nothing here deletes it.
    auto *pref = new PreferensiMemori;
    for (auto it = tersimpan.cbegin(); it != tersimpan.cend(); ++it)
        pref->isi.insert(it.key(), it.value());
    AppSettings s{std::unique_ptr<PenyimpanPreferensi>(pref)};
    QCoro::waitFor(s.load());
    QCOMPARE(s.modeInt(), mode);
    QCOMPARE(s.aksen(), aksen);
    QCOMPARE(s.skala(), skala);
    QCOMPARE(s.font(), font);
    QCOMPARE(s.aksenNama(), tabelAksen().at(aksen).nama);
    // Font 2 stands for the platform's own font and therefore has no family name; 0 and 1 have
    // one.
    QCOMPARE(s.keluargaFont().has_value(), font != 2);
    // Loading writes nothing back.
    QCOMPARE(pref->isi.size(), tersimpan.size());
}

// One change brings the signal first and then writes the four keys in a fixed order, not just the
// changed one. A listener therefore runs before the new value is in the store.
void TstSettings::urutanTulis_data()
{
    QTest::addColumn<QString>("ubah");
    QTest::addColumn<QStringList>("harap");
    const QString tulis = u"tulis "_s;
    QTest::newRow("mode") << u"mode"_s
                          << QStringList{u"berubah"_s, tulis + u"set.mode=2"_s, tulis + u"set.aksen=0"_s,
                                         tulis + u"set.skala=1"_s, tulis + u"set.font=0"_s};
    QTest::newRow("aksen dijepit") << u"aksen"_s
                                   << QStringList{u"berubah"_s, tulis + u"set.mode=0"_s, tulis + u"set.aksen=7"_s,
                                                  tulis + u"set.skala=1"_s, tulis + u"set.font=0"_s};
    QTest::newRow("skala") << u"skala"_s
                           << QStringList{u"berubah"_s, tulis + u"set.mode=0"_s, tulis + u"set.aksen=0"_s,
                                          tulis + u"set.skala=1.2"_s, tulis + u"set.font=0"_s};
    QTest::newRow("font") << u"font"_s
                          << QStringList{u"berubah"_s, tulis + u"set.mode=0"_s, tulis + u"set.aksen=0"_s,
                                         tulis + u"set.skala=1"_s, tulis + u"set.font=1"_s};
}

void TstSettings::urutanTulis()
{
    QFETCH(QString, ubah);
    QFETCH(QStringList, harap);
    QStringList log;
    auto *pref = new PreferensiMemori;
    pref->log = &log;
    AppSettings s{std::unique_ptr<PenyimpanPreferensi>(pref)};
    QCoro::waitFor(s.load());
    // Connected after the load, so the one signal in the log comes from the setter; a write during
    // the load would still show up, as the store logs from the start.
    connect(&s, &AppSettings::berubah, this, [&] { log.append(u"berubah"_s); });
    if (ubah == u"mode"_s)
        s.setMode(2);
    else if (ubah == u"aksen"_s)
        s.setAksen(12);
    else if (ubah == u"skala"_s)
        s.setSkala(1.2);
    else
        s.setFont(1);
    QCOMPARE(log, harap);
}

void TstSettings::reset()
{
    auto *pref = new PreferensiMemori;
    pref->isi = {{u"set.mode"_s, 2}, {u"set.aksen"_s, 6}, {u"set.skala"_s, 1.2}, {u"set.font"_s, 2}};
    AppSettings s{std::unique_ptr<PenyimpanPreferensi>(pref)};
    QCoro::waitFor(s.load());
    // Four values change but listeners must hear of it once, so the spy starts after the load and
    // expects a single signal.
    QSignalSpy berubah(&s, &AppSettings::berubah);
    s.reset();
    QCOMPARE(berubah.size(), 1);
    QCOMPARE(s.mode(), AppSettings::Mode::sistem);
    QCOMPARE(s.aksen(), 0);
    QCOMPARE(s.skala(), 1.0);
    QCOMPARE(s.font(), 0);
    QCOMPARE(pref->isi.value(u"set.mode"_s).toInt(), 0);
    QCOMPARE(pref->isi.value(u"set.aksen"_s).toInt(), 0);
    QCOMPARE(pref->isi.value(u"set.skala"_s).toDouble(), 1.0);
    QCOMPARE(pref->isi.value(u"set.font"_s).toInt(), 0);
}

void TstSettings::nilaiTerakhirMenang()
{
    auto *pref = new PreferensiMemori;
    AppSettings s{std::unique_ptr<PenyimpanPreferensi>(pref)};
    QCoro::waitFor(s.load());
    s.setAksen(3);
    s.setAksen(5);
    // Each setter writes the four keys again, so this call must carry accent 5 along and not bring
    // back 3.
    s.setMode(1);
    QCOMPARE(pref->isi.value(u"set.aksen"_s).toInt(), 5);
    QCOMPARE(pref->isi.value(u"set.mode"_s).toInt(), 1);
}

QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
