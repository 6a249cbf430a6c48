#include "aplikasi.h"
#include "bantu.h"
#include "config.h"
#include "local_store.h"

#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The start of the executable: before the splash's first frame only the fonts it draws with are
// read, and every other bundled font follows once it is on screen (the settings offer them all).
class TstMulai : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hurufBertahap();
};

void TstMulai::hurufBertahap()
{
    // A refused loopback address: the splash's update step must not reach any real host.
    QVERIFY(config::setUpdateUrl(QUrl(u"http://127.0.0.1:9/version.json"_s)));
    QTemporaryDir data;
    localstore::setDirektoriData(data.path());
    Aplikasi::siapkanProses(true);
    // "Poppins" is the chosen family: its text and its figures are there before the first frame.
    auto preferensi = std::make_unique<PreferensiMemori>();
    preferensi->isi.insert(u"set.font"_s, 1);
    {
        Aplikasi aplikasi(std::move(preferensi));
        QVERIFY(aplikasi.muat());
        const auto ada = [](const QString &keluarga) { return QFontDatabase::families().contains(keluarga); };
        QVERIFY(ada(u"Poppins"_s));
        QVERIFY(ada(u"Poppins Tabular"_s));
        QVERIFY(ada(u"Material Icons"_s));
        QVERIFY(!ada(u"Inter Tabular"_s));

        Bootstrap::siapkanSplash(aplikasi.window());
        QVERIFY(QTest::qWaitForWindowExposed(aplikasi.window()));
        QTRY_VERIFY(ada(u"Inter Tabular"_s));
    }
    localstore::setDirektoriData(QString());
}

QTEST_MAIN(TstMulai)
#include "tst_mulai.moc"
