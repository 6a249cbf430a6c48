/*
 * Drives the splash's update flow against a local simulated update server and checks what the user
 * reads, how long it pauses and whether the program goes on or exits. A test first writes an
 * archive and its manifest into the directory the simulator serves, then runs a controller with
 * options that point there and a clock under test control, and compares the recorded run with the
 * expected one. The server and both temporary directories are shared by the tests, so state is
 * reset before each one. The last test loads the real QML screen instead, with its paths set
 * process-wide, and measures the rendered text.
 */
#include "bantu.h"
#include "buildconfig.h"
#include "config.h"
#include "lingkungan.h"
#include "local_store.h"
#include "nexorasim.h"
#include "splash_controller.h"
#include "updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class TstSplash : public QObject
{
    Q_OBJECT

public:
    // m_sim is given the path of m_web, so m_web has to be declared before m_sim: members are
    // built in declaration order, whatever the order written here.
    TstSplash()
        : m_sim({u"--update-dir"_s, m_web.path(), u"--update-max-age"_s, u"0"_s})
    {
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void versiTerbaru_data();
    void versiTerbaru();
    void tidakDapatMemeriksa();
    void checksumRusak();
    void pasang();
    void unduhanMacetMemakaiTeksSendiri();
    void pasangGagalDicobaLagi();
    void pemasangTidakBerjalan();
    void sisaWaktu_data();
    void sisaWaktu();
    void layarHilang();
    void persen_data();
    void persen();
    void tampilanAlasanPanjang();

private:
    // The record of one run, filled by jalankan and still readable after the controller is gone.
    struct Jalan
    {
        // Starts with the text shown before the start. A finished run adds a marker for whether
        // the splash fades out; a run that does not end in time adds "<macet>", so a hang shows up
        // in the list comparison.
        QStringList pesan;
        // Pauses the flow asked of the test clock, in milliseconds and in order.
        QList<qint64> tidur;
        bool selesai = false;
        bool keluar = false;
        // Stays -1 unless the flow asks the program to exit, so it cannot be mistaken for exit
        // code 0.
        int kodeKeluar = -1;
        QString versi;
    };
    Jalan jalankan(OpsiUpdater o, qint64 lamaCek = 0);
    OpsiUpdater opsi() const;
    void tulisManifest(const QString &versi, const QString &arsip, const QByteArray &isi, bool shaBenar);

    QTemporaryDir m_web;
    QTemporaryDir m_kerja;
    NexoraSim m_sim;
};

void TstSplash::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
}

// Attempts noted in the data directory would change the messages of the next test, so it is
// removed whole. The installer's log is not removed here: a test that depends on it has to clear
// it itself.
void TstSplash::init()
{
    m_sim.clearFaults();
    QFile::remove(QDir(m_web.path()).filePath(u"version.json"_s));
    QDir(QDir(m_kerja.path()).filePath(u"data"_s)).removeRecursively();
}

OpsiUpdater TstSplash::opsi() const
{
    OpsiUpdater o;
    o.manifest = m_sim.updateUrl(u"version.json"_s);
    o.dirTemp = m_kerja.path();
    o.folder = QDir(m_kerja.path()).filePath(u"pasang"_s);
    // A program that ends at once with success stands in for the application, so an installer that
    // starts it again opens nothing.
    o.exe = u"/bin/true"_s;
    o.dirData = QDir(m_kerja.path()).filePath(u"data"_s);
    return o;
}

// Needs a started simulator, because the archive's address comes from it. A second call replaces
// version.json but leaves earlier archives in place.
void TstSplash::tulisManifest(const QString &versi, const QString &arsip, const QByteArray &isi, bool shaBenar)
{
    QFile z(QDir(m_web.path()).filePath(arsip));
    QVERIFY(z.open(QIODevice::WriteOnly));
    z.write(isi);
    z.close();
    // For a wrong checksum one extra byte is hashed, while the size below stays that of the real
    // content. The checksum is then the single thing that does not match.
    const QByteArray sha = QCryptographicHash::hash(shaBenar ? isi : isi + "x", QCryptographicHash::Sha256).toHex();
    const QJsonObject m{{u"versi"_s, versi},
                        {u"build"_s, 0},
                        {u"url"_s, m_sim.updateUrl(arsip).toString()},
                        {u"sha256"_s, QString::fromLatin1(sha)},
                        {u"ukuran"_s, qint64(isi.size())}};
    QFile f(QDir(m_web.path()).filePath(u"version.json"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(m).toJson());
}

// Runs the flow to its end with a clock the test moves: the check "takes" lamaCek ms.
TstSplash::Jalan TstSplash::jalankan(OpsiUpdater o, qint64 lamaCek)
{
    // The lambdas below hold references to j and jam. The controller is declared after both, so it
    // is destroyed first and cannot signal into dead objects.
    Jalan j;
    JamUji jam;
    SplashController c;
    // Replaces the real exit, which would end the test program; the request and its code are
    // recorded instead.
    o.keluar = [&j](int kode) {
        j.keluar = true;
        j.kodeKeluar = kode;
    };
    c.setUpdater(std::make_shared<const Updater>(o));
    c.setJam(jam.jam());
    // The signal reports changes, so the text present before the start has to be read by hand.
    j.pesan.append(c.pesan());
    // Moving the clock at the moment the check is announced makes the flow see a check of lamaCek
    // ms without real waiting.
    connect(&c, &SplashController::pesanChanged, &c, [&] {
        j.pesan.append(c.pesan());
        if (c.pesan() == u"Memeriksa pembaruan…"_s)
            jam.sekarang += lamaCek;
    });
    connect(&c, &SplashController::selesai, &c, [&] { j.selesai = true; });
    // The second call must not start a second flow; if it did, the messages would appear twice and
    // the list comparisons would fail.
    c.mulai();
    c.mulai();
    if (!QTest::qWaitFor([&] { return j.selesai || j.keluar; }, 20000))
        j.pesan.append(u"<macet>"_s);
    // Lets a late message or signal arrive before the result is read, so a flow that goes on after
    // its end is noticed.
    QTest::qWait(20);
    j.tidur = jam.tidur;
    j.versi = c.versi();
    if (j.selesai)
        j.pesan.append(c.keluar() ? u"<pudar>"_s : u"<tanpa pudar>"_s);
    return j;
}

void TstSplash::versiTerbaru_data()
{
    QTest::addColumn<QString>("versiServer");
    QTest::addColumn<qint64>("lamaCek");
    QTest::addColumn<QList<qint64>>("tidur");
    // The result stays hidden until 1100 ms have passed: 1100 - 200 leaves a pause of 900,
    // followed by the 300 of the fade. The slow check of 2000 ms is already past that point, so
    // the fade's 300 is the whole list.
    QTest::newRow("sama, cek cepat: tunggu sampai 1,1 detik")
        << QString::fromLatin1(buildconfig::versi) << qint64(200) << QList<qint64>{900, 300};
    QTest::newRow("lebih lama, cek lambat: langsung") << u"0.0.1"_s << qint64(2000) << QList<qint64>{300};
}

void TstSplash::versiTerbaru()
{
    QFETCH(QString, versiServer);
    QFETCH(qint64, lamaCek);
    QFETCH(QList<qint64>, tidur);
    // The content is no real archive, which does not matter: with a server version that is equal
    // or older, no download is expected.
    tulisManifest(versiServer, u"a.zip"_s, "isi", true);
    const Jalan j = jalankan(opsi(), lamaCek);
    QCOMPARE(j.pesan, QStringList({u"Memulai…"_s, u"Memeriksa pembaruan…"_s, u"Versi terbaru"_s, u"<pudar>"_s}));
    QCOMPARE(j.tidur, tidur);
    QVERIFY(!j.keluar);
    // Build 0 shows the version text alone.
    QCOMPARE(j.versi, u"v"_s + QString::fromLatin1(buildconfig::versi)
                          + (buildconfig::build >= 1 ? u"+"_s + QString::number(buildconfig::build) : QString()));
}

void TstSplash::tidakDapatMemeriksa()
{
    OpsiUpdater o = opsi();
    // Nothing is expected to listen on this local port, so the connection fails quickly and
    // without the simulator.
    o.manifest = QUrl(u"http://127.0.0.1:9/update/version.json"_s);
    const Jalan j = jalankan(o, 100);
    QCOMPARE(j.pesan,
             QStringList({u"Memulai…"_s, u"Memeriksa pembaruan…"_s, u"Tidak dapat memeriksa pembaruan"_s, u"<pudar>"_s}));
    // The failure stays up longer than a good result would: after a check of 100 ms the 1100 ms
    // rule of versiTerbaru would give 1000, not 1400.
    QCOMPARE(j.tidur, (QList<qint64>{1400, 300}));
}

void TstSplash::checksumRusak()
{
    // The manifest states the true 4096 bytes but the hash of 4097, so a size comparison alone
    // would let this archive through.
    tulisManifest(u"99.0.0"_s, u"b.zip"_s, QByteArray(4096, 'z'), false);
    const Jalan j = jalankan(opsi());
    QCOMPARE(j.pesan, QStringList({u"Memulai…"_s, u"Memeriksa pembaruan…"_s, u"Mengunduh pembaruan 99.0.0"_s,
                                   u"Pembaruan gagal: Berkas pembaruan rusak (checksum tidak cocok)."_s,
                                   u"<pudar>"_s}));
    // A failure gets three seconds to be read before the fade, and the application still opens.
    QCOMPARE(j.tidur, (QList<qint64>{3000, 300}));
    QVERIFY(!j.keluar);
}

void TstSplash::pasang()
{
    // These bytes are no archive, but the run is judged before the installer's verdict on them
    // matters.
    tulisManifest(u"99.0.0"_s, u"c.zip"_s, QByteArray(2048, 'p'), true);
    OpsiUpdater o = opsi();
    // An already ended process, so the installer does not wait.
    o.pid = 999999;
#ifdef Q_OS_WIN
    // This prefix has no powershell.exe where the launcher looks for it: Script Host starts and
    // nothing runs. The program stays, says so and goes on to the application.
    o.batasTandaHidup = std::chrono::milliseconds(3000);
    const Jalan j = jalankan(o);
    QCOMPARE(j.pesan, QStringList({u"Memulai…"_s, u"Memeriksa pembaruan…"_s, u"Mengunduh pembaruan 99.0.0"_s,
                                   u"Memasang pembaruan… aplikasi akan dibuka ulang"_s,
                                   u"Pembaruan gagal: Pemasang pembaruan tidak dapat dijalankan."_s, u"<pudar>"_s}));
    QVERIFY(!j.keluar);
#else
    const Jalan j = jalankan(o);
    QCOMPARE(j.pesan, QStringList({u"Memulai…"_s, u"Memeriksa pembaruan…"_s, u"Mengunduh pembaruan 99.0.0"_s,
                                   u"Memasang pembaruan… aplikasi akan dibuka ulang"_s}));
    // One short pause before the exit and no 300 for a fade, since the splash does not finish on
    // this path.
    QCOMPARE(j.tidur, (QList<qint64>{500}));
    QVERIFY(j.keluar);
    QCOMPARE(j.kodeKeluar, 0);
    QVERIFY(!j.selesai);
#endif
}

void TstSplash::unduhanMacetMemakaiTeksSendiri()
{
    tulisManifest(u"99.0.0"_s, u"e.zip"_s, QByteArray(2048, 'e'), true);
    // The fault names the archive alone, so the manifest is still answered at once. The 2000 ms
    // delay is ten times the 200 ms limit set below, which leaves room for a slow machine.
    QVERIFY(m_sim.addFault(QJsonObject{{u"path"_s, u"update/e.zip"_s}, {u"kind"_s, u"delay"_s}, {u"delay_ms"_s, 2000}}));
    OpsiUpdater o = opsi();
    o.batasKepala = std::chrono::milliseconds(200);
    const Jalan j = jalankan(o);
    QCOMPARE(j.pesan, QStringList({u"Memulai…"_s, u"Memeriksa pembaruan…"_s, u"Mengunduh pembaruan 99.0.0"_s,
                                   u"Pembaruan gagal: Server pembaruan tidak menjawab."_s, u"<pudar>"_s}));
    QVERIFY(!j.keluar);
}

void TstSplash::pasangGagalDicobaLagi()
{
#ifdef Q_OS_WIN
    QSKIP("runs the Linux installer's script; on Windows the whole update runs in wine_pembaruan");
#endif
    // Not an archive: the installer refuses it and starts this same version again.
    tulisManifest(u"99.0.0"_s, u"f.zip"_s, QByteArray(2048, 'f'), true);
    OpsiUpdater o = opsi();
    o.pid = 999999;
    const QString log = QDir(m_kerja.path()).filePath(u"salvaro_update.log"_s);
    // The log outlives a single test, and the counts below have to start from zero.
    QFile::remove(log);
    // The installer works on after jalankan has returned. The next start reads the reason from the
    // log, so the test has to wait until the nth failure is written. The count must be exactly n:
    // one failure too many fails as well.
    const auto gagalKe = [&](int n) {
        return QTest::qWaitFor([&] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) && f.readAll().count("] GAGAL: ") == n;
        }, 20000);
    };
    const Jalan pertama = jalankan(o);
    QVERIFY(pertama.keluar);
    QVERIFY(gagalKe(1));
    // Taken after the first run, the one run of this archive that should download it.
    const qsizetype unduhan = m_sim.requests(u"update/f.zip"_s).size();

    // Each later start tells why the last attempt failed and tries again, up to three in all.
    const QStringList awal {u"Memulai…"_s, u"Memeriksa pembaruan…"_s};
    for (int ke = 2; ke <= 3; ++ke) {
        const Jalan j = jalankan(o);
        QCOMPARE(j.pesan.size(), 5);
        QCOMPARE(j.pesan.mid(0, 2), awal);
        QVERIFY2(j.pesan[2].startsWith(u"Pembaruan 99.0.0 gagal dipasang: Arsip tidak dapat dibaca: "_s),
                 qPrintable(j.pesan[2]));
        QCOMPARE(j.pesan.mid(3), QStringList({u"Mengunduh pembaruan 99.0.0 (percobaan ke-%1 dari 3)"_s.arg(ke),
                                              u"Memasang pembaruan… aplikasi akan dibuka ulang"_s}));
        // Three seconds to read why the last attempt failed, then the usual half second before the
        // exit.
        QCOMPARE(j.tidur, (QList<qint64> {3000, 500}));
        QVERIFY(j.keluar);
        QVERIFY(gagalKe(ke));
    }
    // The archive the installer kept is verified again, not downloaded again.
    QCOMPARE(m_sim.requests(u"update/f.zip"_s).size(), unduhan);

    // Two starts, to show that skipping lasts and does not itself set off another attempt.
    for (int i = 0; i < 2; ++i) {
        const Jalan j = jalankan(o);
        QCOMPARE(j.pesan.size(), 4);
        QVERIFY2(j.pesan[2].startsWith(u"Pembaruan 99.0.0 dilewati setelah 3 kali gagal dipasang: Arsip tidak dapat dibaca: "_s),
                 qPrintable(j.pesan[2]));
        QCOMPARE(j.pesan[3], u"<pudar>"_s);
        QVERIFY(!j.keluar);
    }
    // No working directory of the installer may be left behind once the version is given up. The
    // log is a file and has a dot after the name, so the pattern does not match it.
    QCOMPARE(QDir(m_kerja.path()).entryList({u"salvaro_update_*"_s}, QDir::Dirs), QStringList());

    // A later version is tried as usual.
    tulisManifest(u"99.0.1"_s, u"g.zip"_s, QByteArray(2048, 'g'), true);
    const Jalan j = jalankan(o);
    QVERIFY(j.pesan.contains(u"Mengunduh pembaruan 99.0.1"_s));
    QVERIFY(j.keluar);
}

void TstSplash::pemasangTidakBerjalan()
{
#ifdef Q_OS_WIN
    QSKIP("the Linux installer's script; tst_windows starts a launcher that fails");
#endif
    // A log the script cannot write: it never shows a sign of life, and this program stays.
    tulisManifest(u"99.0.0"_s, u"h.zip"_s, QByteArray(2048, 'h'), true);
    const QString log = QDir(m_kerja.path()).filePath(u"salvaro_update.log"_s);
    QFile::remove(log);
    // A directory at the log's path makes opening it for writing fail, whatever rights the user
    // has.
    QVERIFY(QDir().mkpath(log));
    // A failed comparison returns early, and the directory would then block the log for whatever
    // runs next. The guard removes it on that path too.
    auto bersihkan = qScopeGuard([&] { QDir(log).removeRecursively(); });
    OpsiUpdater o = opsi();
    o.pid = 999999;
    o.batasTandaHidup = std::chrono::milliseconds(500);
    const Jalan j = jalankan(o);
    QCOMPARE(j.pesan, QStringList({u"Memulai…"_s, u"Memeriksa pembaruan…"_s, u"Mengunduh pembaruan 99.0.0"_s,
                                   u"Memasang pembaruan… aplikasi akan dibuka ulang"_s,
                                   u"Pembaruan gagal: Pemasang pembaruan tidak dapat dijalankan."_s, u"<pudar>"_s}));
    QVERIFY(!j.keluar);
    QVERIFY(j.selesai);
}

void TstSplash::sisaWaktu_data()
{
    // Seconds go up to the next multiple of 5, so 41 becomes 45 and even 0.2 shows 5. From 60 on
    // whole minutes are rounded up: 3600 + 301 is 3901 seconds, a little over 65 minutes, which
    // reads as 1 hour 6 minutes. Without a finite estimate the text is empty.
    QTest::addColumn<double>("detik");
    QTest::addColumn<QString>("teks");
    QTest::newRow("sedetik") << 0.2 << u"sisa 5 detik"_s;
    QTest::newRow("detik dibulatkan ke atas") << 41.0 << u"sisa 45 detik"_s;
    QTest::newRow("menit pertama") << 60.0 << u"sisa 1 menit"_s;
    QTest::newRow("menit dibulatkan ke atas") << 61.0 << u"sisa 2 menit"_s;
    QTest::newRow("13 menit") << 780.0 << u"sisa 13 menit"_s;
    QTest::newRow("sejam tepat") << 3600.0 << u"sisa 1 jam"_s;
    QTest::newRow("jam dan menit") << 3600.0 + 5 * 60 + 1 << u"sisa 1 jam 6 menit"_s;
    QTest::newRow("tidak terhingga") << std::numeric_limits<double>::infinity() << QString();
}

void TstSplash::sisaWaktu()
{
    QFETCH(double, detik);
    QFETCH(QString, teks);
    QCOMPARE(SplashController::teksSisa(detik), teks);
}

void TstSplash::layarHilang()
{
    tulisManifest(QString::fromLatin1(buildconfig::versi), u"d.zip"_s, "isi", true);
    auto *c = new SplashController;
    JamUji jam;
    c->setUpdater(std::make_shared<const Updater>(opsi()));
    c->setJam(jam.jam());
    bool selesai = false;
    connect(c, &SplashController::selesai, this, [&] { selesai = true; });
    c->mulai();
    // Deletes the controller while its check is still under way, as when the window closes early.
    // The wait then gives the server's answer time to arrive with nobody left to receive it.
    delete c;
    QTest::qWait(300);
    QVERIFY(!selesai);
}

void TstSplash::persen_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("teks");
    // Halves round up: 0.375 is 37.5 percent and shows 38%, 0.005 is half a percent and shows 1%.
    QTest::newRow("0") << 0.0 << u"0%"_s;
    QTest::newRow("0.375") << 0.375 << u"38%"_s;
    QTest::newRow("0.005") << 0.005 << u"1%"_s;
    QTest::newRow("1") << 1.0 << u"100%"_s;
}

void TstSplash::persen()
{
    QFETCH(double, p);
    QFETCH(QString, teks);
    QCOMPARE(SplashController::teksPersen(p), teks);
}

void TstSplash::tampilanAlasanPanjang()
{
    // The splash at its size, on its way through a failure's long reason from the installer's
    // log and a download with the time left: each line wraps inside the splash and is read whole.
    LingkunganTampilan env;
    // A directory of its own keeps the log and the notes prepared here apart from those of the
    // other tests.
    const QString dir = QDir(m_kerja.path()).filePath(u"tampilan"_s);
    QVERIFY(QDir().mkpath(dir + u"/data"_s));
    const QString alasan = u"Berkas tidak dapat diganti, versi lama dipulihkan: The process cannot access the file "
                           "'C:\\Users\\Kasir Satu\\AppData\\Local\\Programs\\Salvaro\\plugins\\platforms\\qwindows.dll' "
                           "because it is being used by another process.\nTutup Salvaro yang lain lalu buka ulang."_s;
    // The log has Windows line ends and a reason that runs over two lines, so both the joining of
    // lines and the conversion to plain newlines are exercised.
    QFile log(dir + u"/salvaro_update.log"_s);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("[2025-03-10T08:15:02] Mulai pasang C:\\x.zip ke C:\\Salvaro\r\n[2025-03-10T08:15:04] GAGAL: "
              + alasan.toUtf8().replace("\n", "\r\n") + "\r\n");
    log.close();
    // Notes one earlier attempt at the version the manifest offers. Together with the log this
    // makes the start report the failure first and then try again.
    QFile catatan(dir + u"/data/pembaruan.json"_s);
    QVERIFY(catatan.open(QIODevice::WriteOnly));
    catatan.write(R"({"versi":"99.0.0","percobaan":1,"log":0})");
    catatan.close();
    // Slow, and not what the manifest vouches for: it is never installed.
    tulisManifest(u"99.0.0"_s, u"t.zip"_s, QByteArray(400 * 1024, 't'), false);
    QVERIFY(m_sim.addFault(QJsonObject {{u"path"_s, u"update/t.zip"_s}, {u"kind"_s, u"slow"_s}, {u"rate"_s, 40 * 1024}}));
#ifdef Q_OS_WIN
    const char *varTemp = "TMP"; // GetTempPath reads it first
#else
    const char *varTemp = "TMPDIR";
#endif
    // The screen creates its own controller, so no OpsiUpdater can be handed in. The temporary
    // directory, the data directory and the update address are therefore changed for the whole
    // process, and the guard below puts them back.
    const QByteArray tmpLama = qgetenv(varTemp);
    qputenv(varTemp, QDir::toNativeSeparators(dir).toLocal8Bit());
    QCOMPARE(QDir::tempPath(), dir);
    localstore::setDirektoriData(dir + u"/data"_s);
    const QUrl urlLama = config::updateUrl();
    QVERIFY(config::setUpdateUrl(m_sim.updateUrl(u"version.json"_s)));
    auto pulihkan = qScopeGuard([&] {
        qputenv(varTemp, tmpLama);
        localstore::setDirektoriData(QString());
        config::setUpdateUrl(urlLama);
    });

    QQuickView view(env.engine.get(), nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(360, 420);
    // Loading the screen creates the controller, so the log, the notes, the manifest and the
    // addresses must be in place by now.
    view.setSource(QUrl(u"qrc:/qt/qml/Salvaro/qml/screens/SplashScreen.qml"_s));
    QVERIFY2(view.rootObject(), qPrintable(view.errors().isEmpty() ? QString() : view.errors().first().toString()));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *ctrl = view.rootObject()->findChild<SplashController *>();
    QVERIFY(ctrl);
    auto *garis = view.rootObject()->findChild<QQuickItem *>(u"barisStatus"_s);
    auto *versi = view.rootObject()->findChild<QQuickItem *>(u"versi"_s);
    QVERIFY(garis && versi);

    // Kept outside the lambda because the font check at the end reads the label that the last call
    // found.
    QQuickItem *label = nullptr;
    // Checks the line on display: it has the controller's text, takes at least barisMinimal lines,
    // is not cut off and lies inside the window above the version text. A picture is saved under
    // the given name.
    const auto periksa = [&](const QString &nama, int barisMinimal) {
        // After the cross-fade: the line shown is the new one.
        QTest::qWait(400);
        label = nullptr;
        // During a cross-fade more than one child can hold text; the fully opaque one is the
        // current line.
        for (QQuickItem *anak : garis->childItems())
            if (anak->opacity() > 0.99)
                label = anak;
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), ctrl->baris());
        QVERIFY2(label->property("lineCount").toInt() >= barisMinimal, qPrintable(label->property("lineCount").toString()));
        QVERIFY(!label->property("truncated").toBool());
        // Measured by the height of the text itself, since the item's own height need not cover
        // what is painted.
        const QRectF r = label->mapRectToScene(QRectF(0, 0, label->width(), label->property("contentHeight").toReal()));
        const QRectF v = versi->mapRectToScene(QRectF(0, 0, versi->width(), versi->height()));
        QVERIFY2(r.left() >= 0 && r.right() <= view.width() && r.top() >= 0 && r.bottom() <= v.top(),
                 qPrintable(u"%1,%2 %3x%4 over %5"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(v.top())));
        const QString png = QDir(qEnvironmentVariable("SALVARO_TANGKAPAN", QDir::tempPath())).filePath(nama);
        QVERIFY(view.grabWindow().save(png));
    };

    QVERIFY2(QTest::qWaitFor([&] { return ctrl->pesan().startsWith(u"Pembaruan 99.0.0 gagal dipasang: "_s); }, 20000),
             qPrintable(ctrl->pesan()));
    // Compared whole, so a reason cut at its first line or with a carriage return left in it
    // fails.
    QCOMPARE(ctrl->pesan(), u"Pembaruan 99.0.0 gagal dipasang: "_s + alasan);
    periksa(u"splash-alasan-panjang.png"_s, 5);
    // A failed check inside the lambda returns from the lambda alone, so the test has to stop here
    // by itself.
    if (QTest::currentTestFailed())
        return;

    // The time left is looked for in baris, the composed line on display, and not in pesan. The
    // slow download keeps it there long enough to be measured.
    QVERIFY2(QTest::qWaitFor([&] { return ctrl->baris().contains(u" · sisa "_s); }, 20000), qPrintable(ctrl->baris()));
    periksa(u"splash-sisa-waktu.png"_s, 1);
    if (QTest::currentTestFailed())
        return;
    // The percentage changes in place: its digits are of one width.
    QVERIFY2(label->property("font").value<QFont>().family().endsWith(u" Tabular"_s),
             qPrintable(label->property("font").value<QFont>().family()));
}

QTEST_MAIN(TstSplash)
#include "tst_splash.moc"
