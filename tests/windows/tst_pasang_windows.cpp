#include "berkas_uji.h"
#include "errors.h"
#include "jam_uji.h"
#include "nexorasim.h"
#include "powershell_uji.h"
#include "splash_controller.h"
#include "tunggu.h"
#include "update.h"
#include "updater.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <private/qzipwriter_p.h>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray baca(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray buatZip(const QList<std::pair<QString, QByteArray>> &entri)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QZipWriter z(&buf);
    for (const auto &[nama, isi] : entri)
        z.addFile(nama, isi);
    z.close();
    return buf.data();
}

QString sistem(const QString &nama)
{
    return QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot")) + u"/system32/"_s + nama;
}

// The installed version and the newer one. The archive's files come in NTFS's order, so the
// locked one, last, is reached only after every other was replaced.
const QMap<QString, QByteArray> versiLama {{u"a.dll"_s, "lama a"}, {u"b.dll"_s, "lama b"}, {u"z.dll"_s, "lama z"}};
const QList<std::pair<QString, QByteArray>> arsipBaru {{u"Salvaro/a.dll"_s, "baru a"},
                                                       {u"Salvaro/b.dll"_s, "baru b"},
                                                       {u"Salvaro/baru.dll"_s, "baru"},
                                                       {u"Salvaro/z.dll"_s, "baru z"}};

QMap<QString, QByteArray> versiBaru()
{
    QMap<QString, QByteArray> m;
    for (const auto &[nama, isi] : arsipBaru)
        m.insert(nama.mid(8), isi);
    return m;
}

/// A file held open as a running program holds its executable and DLLs: read, never written.
class Terkunci
{
public:
    explicit Terkunci(const QString &path)
        : m_h(CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                          FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    { }
    ~Terkunci()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            CloseHandle(m_h);
    }
    Terkunci(const Terkunci &) = delete;
    Terkunci &operator=(const Terkunci &) = delete;
    [[nodiscard]] bool ada() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

} // namespace

/// @brief The Windows installation through its real chain (wscript.exe, the launcher, the
/// powershell.exe stand-in at its place in the system folder, which does the script's steps) and
/// how the next start reads its log back: every way it can fail.
class TstPasangWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void pasang_data();
    void pasang();
    void peluncurTidakJalan();
    void gagalDibacaSaatMulaiBerikut();

private:
    /// Options for one start: the "program" is a process of its own that ends when the updater
    /// ends it; restarting it starts a command that does nothing.
    OpsiUpdater opsi(const QString &dirTemp);
    [[nodiscard]] QString log(const QString &dirTemp) const { return QDir(dirTemp).filePath(u"salvaro_update.log"_s); }
    [[nodiscard]] QString langkah() const { return QString::fromUtf8(baca(m_catatan + u"/langkah.txt"_s)); }

    QTemporaryDir m_web; // what the update host serves
    NexoraSim m_sim {{u"--update-dir"_s, m_web.path(), u"--update-max-age"_s, u"0"_s}};
    std::optional<QTemporaryDir> m_kerja;
    QString m_folder;
    QString m_catatan;
    QString m_dirData;
    std::unique_ptr<QProcess> m_program;
    bool m_keluar = false;
    QByteArray m_logSaatKeluar;
    std::optional<Lingkungan> m_envCatatan;
    std::optional<Lingkungan> m_envLakukan;
};

void TstPasangWindows::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
}

void TstPasangWindows::init()
{
    m_kerja.emplace();
    QVERIFY(m_kerja->isValid());
    m_folder = m_kerja->filePath(u"Program [uji]/Salvaro"_s);
    for (auto it = versiLama.cbegin(); it != versiLama.cend(); ++it)
        QVERIFY(tulisBerkas(QDir(m_folder).filePath(it.key()), it.value()));
    m_catatan = m_kerja->filePath(u"catatan"_s);
    QVERIFY(QDir().mkpath(m_catatan));
    m_dirData = m_kerja->filePath(u"data"_s);
    m_envCatatan.emplace("SALVARO_PS_CATATAN", QDir::toNativeSeparators(m_catatan).toLocal8Bit());
    m_envLakukan.emplace("SALVARO_PS_LAKUKAN", "1");
    m_sim.clearFaults();
}

void TstPasangWindows::cleanup()
{
    if (m_program) {
        m_program->kill();
        m_program->waitForFinished(10000);
        m_program.reset();
    }
    m_envCatatan.reset();
    m_envLakukan.reset();
    m_kerja.reset();
}

OpsiUpdater TstPasangWindows::opsi(const QString &dirTemp)
{
    if (m_program) {
        m_program->kill();
        m_program->waitForFinished(10000);
    }
    // cmd.exe reading its open standard input runs until it is ended.
    m_program = std::make_unique<QProcess>();
    m_program->start(sistem(u"cmd.exe"_s), {u"/q"_s, u"/k"_s});
    if (!m_program->waitForStarted(30000))
        qWarning("cmd.exe did not start");
    m_keluar = false;
    m_logSaatKeluar.clear();

    OpsiUpdater o;
    o.dirTemp = dirTemp;
    o.dirData = m_dirData;
    o.folder = m_folder;
    o.exe = sistem(u"cmd.exe"_s);
    o.argumen = {u"/c"_s, u"exit"_s};
    o.pid = m_program->processId();
    o.batasTungguDetik = 2;
    o.batasTandaHidup = std::chrono::milliseconds(30000);
    QProcess *program = m_program.get();
    o.keluar = [this, program, dirTemp](int) {
        m_keluar = true;
        m_logSaatKeluar = baca(log(dirTemp));
        program->kill();
    };
    return o;
}

void TstPasangWindows::pasang_data()
{
    QTest::addColumn<QString>("kasus");
    QTest::addColumn<QString>("temp"); // the user's %TEMP%, below the test's folder
    QTest::addColumn<QString>("alasan"); // how the logged reason begins; empty: installed
    QTest::addColumn<bool>("dimulaiUlang");

    QTest::newRow("berhasil") << u""_s << u"temp"_s << QString() << true;
    QTest::newRow("TEMP beraksen dan berkurung") << u""_s << u"Temp [1] \u00D1and\u00FA"_s << QString() << true;
    QTest::newRow("berkas terkunci") << u"kunci"_s << u"temp"_s
                                     << u"Berkas tidak dapat diganti, versi lama dipulihkan: "_s << true;
    QTest::newRow("proses tidak berakhir")
        << u"jalan"_s << u"temp"_s << u"Salvaro masih berjalan setelah 2 detik; tidak ada berkas yang diganti."_s
        << false;
    QTest::newRow("bukan zip") << u"bukan zip"_s << u"temp"_s << u"Arsip tidak dapat dibaca: "_s << true;
    QTest::newRow("entri di luar folder")
        << u"../evil.dll"_s << u"temp [x]"_s << u"Arsip berisi entri di luar folder tujuan: ../evil.dll"_s << true;
    QTest::newRow("entri berjalur absolut")
        << u"/evil.dll"_s << u"temp"_s << u"Arsip berisi entri di luar folder tujuan: /evil.dll"_s << true;
}

void TstPasangWindows::pasang()
{
    QFETCH(QString, kasus);
    QFETCH(QString, temp);
    QFETCH(QString, alasan);
    QFETCH(bool, dimulaiUlang);
    const PowershellPalsu ps(QStringLiteral(POWERSHELL_PALSU));
    QVERIFY(ps.siap());

    const QString dirTemp = m_kerja->filePath(temp);
    QVERIFY(QDir().mkpath(dirTemp));
    const QString zip = QDir(dirTemp).filePath(u"salvaro-9.0.0.zip"_s);
    QList<std::pair<QString, QByteArray>> entri = arsipBaru;
    if (kasus.endsWith(u"evil.dll"))
        entri.append({kasus, "jahat"});
    QVERIFY(tulisBerkas(zip, kasus == u"bukan zip" ? QByteArray("ini bukan arsip zip") : buatZip(entri)));
    std::optional<Terkunci> kunci;
    if (kasus == u"kunci") {
        kunci.emplace(QDir(m_folder).filePath(u"z.dll"_s));
        QVERIFY(kunci->ada());
    }

    OpsiUpdater o = opsi(dirTemp);
    if (kasus == u"jalan")
        o.keluar = [this, dirTemp](int) {
            m_keluar = true;
            m_logSaatKeluar = baca(log(dirTemp));
        };
    Updater updater(o);
    try {
        tunggu(updater.pasangDanMulaiUlang(zip, InfoUpdate {u"9.0.0"_s, 0, {}, {}}, 1));
    } catch (const UpdateException &e) {
        QFAIL(qPrintable(e.message()));
    }
    // The program ended only once the script had logged its first line.
    QVERIFY(m_keluar);
    QCOMPARE(pembaruan::hasilTerakhir(m_logSaatKeluar).akhir == pembaruan::AkhirPasang::tidakDimulai, false);

    const auto selesai = [&] {
        const pembaruan::AkhirPasang a = pembaruan::hasilTerakhir(baca(log(dirTemp))).akhir;
        return a == pembaruan::AkhirPasang::berhasil || a == pembaruan::AkhirPasang::gagal;
    };
    QVERIFY2(QTest::qWaitFor(selesai, 60000), baca(log(dirTemp)).constData());
    const pembaruan::HasilPasang hasil = pembaruan::hasilTerakhir(baca(log(dirTemp)));
    const QByteArray isiLog = baca(log(dirTemp)) + "\n" + langkah().toUtf8();
    if (alasan.isEmpty()) {
        QVERIFY2(hasil.akhir == pembaruan::AkhirPasang::berhasil, isiLog.constData());
        QCOMPARE(isiFolder(m_folder), versiBaru());
        QVERIFY(!QFileInfo::exists(zip));
    } else {
        QVERIFY2(hasil.akhir == pembaruan::AkhirPasang::gagal, isiLog.constData());
        QVERIFY2(hasil.alasan.startsWith(alasan), qPrintable(hasil.alasan));
        // One whole version: every file replaced before the failure is put back, every new one removed.
        QCOMPARE(isiFolder(m_folder), versiLama);
        // The archive stays for the next attempt.
        QVERIFY(QFileInfo::exists(zip));
    }
    if (kasus == u"kunci")
        QVERIFY2(hasil.alasan.endsWith(u"z.dll"_s), qPrintable(hasil.alasan));
    for (const QString &evil : {m_kerja->filePath(u"evil.dll"_s), m_kerja->filePath(u"Program [uji]/evil.dll"_s),
                                QDir::rootPath() + u"evil.dll"_s, QDir(m_folder).filePath(u"evil.dll"_s)})
        QVERIFY2(!QFileInfo::exists(evil), qPrintable(evil));
    QCOMPARE(QDir(dirTemp).entryList({u"salvaro_update_*"_s}, QDir::Dirs), QStringList());

    // Started again, whatever the outcome, unless it never ended: that one is not started twice.
    if (dimulaiUlang) {
        QVERIFY2(QTest::qWaitFor([&] { return langkah().contains(u"dimulai: "_s); }, 30000), qPrintable(langkah()));
    } else {
        QTest::qWait(1500);
        QVERIFY2(!langkah().contains(u"dimulai: "_s), qPrintable(langkah()));
        QCOMPARE(m_program->state(), QProcess::Running);
    }
}

void TstPasangWindows::peluncurTidakJalan()
{
    // No script runs where the launcher looks for powershell.exe (Wine's own stub is there, which
    // runs none): Script Host starts and nothing follows. The program stays and says so; nothing
    // of it is touched.
    const QString dirTemp = m_kerja->filePath(u"temp"_s);
    QVERIFY(QDir().mkpath(dirTemp));
    const QString zip = QDir(dirTemp).filePath(u"salvaro-9.0.0.zip"_s);
    QVERIFY(tulisBerkas(zip, buatZip(arsipBaru)));
    OpsiUpdater o = opsi(dirTemp);
    o.batasTandaHidup = std::chrono::milliseconds(4000);
    Updater updater(o);
    QString galat;
    try {
        tunggu(updater.pasangDanMulaiUlang(zip, InfoUpdate {u"9.0.0"_s, 0, {}, {}}, 1));
    } catch (const UpdateException &e) {
        galat = e.message();
    }
    QCOMPARE(galat, u"Pemasang pembaruan tidak dapat dijalankan."_s);
    QVERIFY(!m_keluar);
    QCOMPARE(m_program->state(), QProcess::Running);
    QCOMPARE(isiFolder(m_folder), versiLama);
    QVERIFY(QFileInfo::exists(zip));
}

void TstPasangWindows::gagalDibacaSaatMulaiBerikut()
{
    // A DLL that another program holds: each attempt fails the same way. The installer starts
    // this same version again, which tells why and tries again, once per start, three times in all.
    const PowershellPalsu ps(QStringLiteral(POWERSHELL_PALSU));
    QVERIFY(ps.siap());
    const Terkunci kunci(QDir(m_folder).filePath(u"z.dll"_s));
    QVERIFY(kunci.ada());

    const QByteArray arsip = buatZip(arsipBaru);
    QVERIFY(tulisBerkas(QDir(m_web.path()).filePath(u"salvaro-9.0.0.zip"_s), arsip));
    const QJsonObject manifest {
        {u"versi"_s, u"9.0.0"_s},
        {u"build"_s, 0},
        {u"url"_s, m_sim.updateUrl(u"salvaro-9.0.0.zip"_s).toString()},
        {u"sha256"_s, QString::fromLatin1(QCryptographicHash::hash(arsip, QCryptographicHash::Sha256).toHex())},
        {u"ukuran"_s, qint64(arsip.size())}};
    QVERIFY(tulisBerkas(QDir(m_web.path()).filePath(u"version.json"_s), QJsonDocument(manifest).toJson()));
    const QString dirTemp = m_kerja->filePath(u"temp"_s);
    QVERIFY(QDir().mkpath(dirTemp));

    // One start of the program: its splash's messages, and whether it went on to the application.
    struct Mulai
    {
        QStringList pesan;
        bool selesai = false;
    };
    const auto mulai = [&] {
        OpsiUpdater o = opsi(dirTemp);
        o.manifest = m_sim.updateUrl(u"version.json"_s);
        JamUji jam;
        SplashController c;
        c.setUpdater(std::make_shared<const Updater>(o));
        c.setJam(jam.jam());
        Mulai m;
        connect(&c, &SplashController::pesanChanged, &c, [&] { m.pesan << c.pesan(); });
        connect(&c, &SplashController::selesai, &c, [&] { m.selesai = true; });
        c.mulai();
        if (!QTest::qWaitFor([&] { return m.selesai || m_keluar; }, 90000))
            m.pesan << u"<macet>"_s;
        return m;
    };
    const auto jumlah = [&](const char *teks) { return baca(log(dirTemp)).count(teks); };
    const auto gagalKe = [&](int n) { return QTest::qWaitFor([&] { return jumlah("] GAGAL: ") == n; }, 60000); };
    const QString zip = u"update/salvaro-9.0.0.zip"_s;

    const Mulai pertama = mulai();
    QVERIFY2(m_keluar, qPrintable(pertama.pesan.join(u'\n')));
    QVERIFY2(gagalKe(1), baca(log(dirTemp)).constData());
    QCOMPARE(m_sim.requests(zip).size(), 1);
    const QString sebab = pembaruan::hasilTerakhir(baca(log(dirTemp))).alasan;
    QVERIFY2(sebab.startsWith(u"Berkas tidak dapat diganti, versi lama dipulihkan: "_s) && sebab.endsWith(u"z.dll"_s),
             qPrintable(sebab));

    for (int ke = 2; ke <= Updater::maksPercobaan; ++ke) {
        const Mulai m = mulai();
        QVERIFY(m_keluar);
        QCOMPARE(m.pesan,
                 (QStringList {u"Memeriksa pembaruan…"_s, u"Pembaruan 9.0.0 gagal dipasang: "_s + sebab,
                               u"Mengunduh pembaruan 9.0.0 (percobaan ke-%1 dari 3)"_s.arg(ke),
                               u"Memasang pembaruan… aplikasi akan dibuka ulang"_s}));
        QVERIFY2(gagalKe(ke), baca(log(dirTemp)).constData());
        // Once in each start.
        QCOMPARE(jumlah("] Mulai pasang "), ke);
    }
    // The archive the installer kept was verified again, not downloaded again.
    QCOMPARE(m_sim.requests(zip).size(), 1);

    const Mulai akhir = mulai();
    QVERIFY(akhir.selesai);
    QVERIFY(!m_keluar);
    QCOMPARE(akhir.pesan,
             (QStringList {u"Memeriksa pembaruan…"_s,
                           u"Pembaruan 9.0.0 dilewati setelah 3 kali gagal dipasang: "_s + sebab}));
    QCOMPARE(jumlah("] Mulai pasang "), 3);
    QCOMPARE(isiFolder(m_folder), versiLama);
}

QTEST_MAIN(TstPasangWindows)
#include "tst_pasang_windows.moc"
