/*
 * Runs real builds of the program against a simulated update host and watches them from outside.
 * initTestCase packs the older version, derives a newer archive from it and records that archive's
 * contents; init then unpacks a fresh older installation for each test. A test writes a manifest,
 * may set a fault on the host, starts the installed program through Aplikasi and reads its splash
 * lines from stderr. The results are judged by those lines, the host's list of requests, the
 * installer's log and the bytes left in the installation folder. cleanup ends leftover processes
 * before the folder is deleted.
 */
#include "berkas_uji.h"
#include "nexorasim.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The single top-level folder inside both archives, and so also the folder name of an unpacked
// installation.
const QString folderProgram = u"Salvaro"_s;

QString arsipLama()
{
    // The label macro expands to a plain string literal. Placed between literals, it is joined
    // with them at compile time into one UTF-16 string.
    return u"salvaro-" LABEL_LAMA "-linux.zip"_s;
}

QString arsipBaru()
{
    return u"salvaro-" LABEL_BARU "-linux.zip"_s;
}

/// Runs a tool to its end; its exit code, or -1 when it did not finish. Output goes to *keluaran.
int jalankan(const QString &program, const QStringList &argumen, const QString &dir = {},
             QString *keluaran = nullptr, int batasMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, argumen);
    // This is false on a timeout and also when the program could not be started, so both cases
    // come back as -1.
    const bool selesai = p.waitForFinished(batasMs);
    // Read before the kill below, so the output so far is there for the failure message even after
    // a timeout.
    if (keluaran)
        *keluaran = QString::fromLocal8Bit(p.readAll());
    if (!selesai) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    // A crash has no meaningful exit code and is reported as -1 too.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray baca(const QString &path)
{
    QFile f(path);
    // An unreadable file gives a marker text instead of empty bytes. Callers can poll for a log
    // that does not exist yet, and a failure message shows that the file was absent.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<tidak ada>");
}

bool salinFolder(const QString &dari, const QString &ke)
{
    // Walks files, hidden ones included, and creates their parent folders on the way; an empty
    // folder is therefore not carried over. QFile::copy does not overwrite, so an existing target
    // makes the whole copy fail.
    QDirIterator it(dari, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString tujuan = QDir(ke).filePath(QDir(dari).relativeFilePath(path));
        if (!QDir().mkpath(QFileInfo(tujuan).absolutePath()) || !QFile::copy(path, tujuan))
            return false;
        QFile::setPermissions(tujuan, QFile::permissions(path));
    }
    return true;
}

/// The processes whose program lies under `folder`, found by their executable link.
QList<qint64> prosesDi(const QString &folder)
{
    QList<qint64> hasil;
    // The links in /proc hold resolved paths, so the folder must be resolved as well, and it has
    // to exist for that. The closing slash keeps a sibling such as Salvaro2 from matching Salvaro.
    const QString awalan = QDir(folder).canonicalPath() + u'/';
    for (const QString &nama : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool angka = false;
        const qint64 pid = nama.toLongLong(&angka);
        // Processes are the numeric names in /proc; others, such as sys, fail the conversion.
        if (!angka)
            continue;
        // The link of another user's process may be unreadable; the target is then empty and does
        // not match.
        const QString exe = QFileInfo(u"/proc/%1/exe"_s.arg(pid)).symLinkTarget();
        if (exe.startsWith(awalan))
            hasil.append(pid);
    }
    return hasil;
}

bool hidup(qint64 pid)
{
    // Signal 0 delivers nothing and just tests whether the process can be signalled.
    return ::kill(pid_t(pid), 0) == 0;
}

/// One started program with the lines of its splash, each with its time since the start.
class Aplikasi
{
public:
    struct Baris
    {
        qint64 ms;
        QString teks;
    };

    // The environment has to be complete before start, because the child gets it at that moment.
    // The offscreen platform removes the need for a display, TMPDIR steers the download and the
    // installer's log into the test's own folder, and the logging variables switch the splash
    // category on and send it to stderr.
    Aplikasi(const QString &program, const QStringList &argumen, const QString &dirTemp)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"TMPDIR"_s, dirTemp);
        env.insert(u"QT_LOGGING_RULES"_s, u"salvaro.splash.info=true"_s);
        env.insert(u"QT_FORCE_STDERR_LOGGING"_s, u"1"_s);
        m_proses.setProcessEnvironment(env);
        // The signal arrives while an event loop runs, so lines are gathered during the qWaitFor
        // calls below and not in between.
        QObject::connect(&m_proses, &QProcess::readyReadStandardError, &m_proses, [this] { ambil(); });
        // Started before the process, so the times include the program's own start-up.
        m_jam.start();
        m_proses.start(program, argumen);
    }

    ~Aplikasi()
    {
        // Asks politely first and kills after 5 seconds. Waiting here means the process has ended
        // while the members its output handler writes to still exist.
        if (m_proses.state() != QProcess::NotRunning) {
            m_proses.terminate();
            if (!m_proses.waitForFinished(5000)) {
                m_proses.kill();
                m_proses.waitForFinished();
            }
        }
    }

    [[nodiscard]] qint64 pid() const { return m_proses.processId(); }
    [[nodiscard]] bool berjalan() const { return m_proses.state() != QProcess::NotRunning; }
    [[nodiscard]] int kodeKeluar() const
    {
        // Ask after the program has ended: until then QProcess has no exit to report and the value
        // says nothing.
        return m_proses.exitStatus() == QProcess::NormalExit ? m_proses.exitCode() : -1;
    }

    /// The splash lines so far, without the category.
    [[nodiscard]] QList<Baris> baris() const { return m_baris; }
    [[nodiscard]] QStringList teks() const
    {
        QStringList t;
        for (const Baris &b : m_baris)
            t.append(b.teks);
        return t;
    }
    /// When `teks` was first logged, or -1.
    [[nodiscard]] qint64 saat(const QString &teks) const
    {
        // Lines are kept in order of arrival, so the first match is the earliest.
        for (const Baris &b : m_baris)
            if (b.teks == teks)
                return b.ms;
        return -1;
    }
    bool tungguBaris(const QString &teks, int batasMs)
    {
        // Waiting also stops when the program ends, so an early exit fails at once instead of
        // using up the limit. The second check then tells whether the line came.
        return QTest::qWaitFor([&] { return saat(teks) >= 0 || !berjalan(); }, batasMs) && saat(teks) >= 0;
    }
    bool tungguSelesai(int batasMs)
    {
        return QTest::qWaitFor([&] { return !berjalan(); }, batasMs);
    }
    /// Everything else the program wrote, for failure messages.
    [[nodiscard]] QString lainnya() const { return m_lain; }

    void hentikan()
    {
        m_proses.terminate();
        m_proses.waitForFinished(5000);
    }

private:
    void ambil()
    {
        // Output comes in arbitrary pieces. Whole lines are cut off and decoded, while an
        // unfinished rest waits for the next piece, so a multi-byte character like the ellipsis is
        // not split.
        m_sisa += m_proses.readAllStandardError();
        for (qsizetype i; (i = m_sisa.indexOf('\n')) >= 0;) {
            const QString baris = QString::fromUtf8(m_sisa.left(i));
            m_sisa.remove(0, i + 1);
            static const QString awalan = u"salvaro.splash: "_s;
            // A line "salvaro.splash: selesai" is stored as "selesai" with the time at which it
            // was read here, slightly after it was written.
            if (baris.startsWith(awalan))
                m_baris.append({m_jam.elapsed(), baris.mid(awalan.size())});
            else
                m_lain += baris + u'\n';
        }
    }

    QProcess m_proses;
    QElapsedTimer m_jam;
    // Bytes after the last newline, still without their end.
    QByteArray m_sisa;
    QList<Baris> m_baris;
    QString m_lain;
};

QString status(const QString &teks)
{
    return u"status: "_s + teks;
}

QString teksUnduh()
{
    return u"Mengunduh pembaruan " LABEL_BARU ""_s;
}

} // namespace

/// @brief An installed older version updates itself to a newer one through the update host,
/// and keeps running where the update cannot or must not happen.
class TstUpdateE2e : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pembaruan();
    void unduhanDilanjutkan();
    void arsipDirusak();
    void tanpaPembaruan_data();
    void tanpaPembaruan();

private:
    void tulisManifest(const QString &versi, qint64 build, const QString &arsip);
    [[nodiscard]] QStringList argumen(const QString &updateUrl) const;
    [[nodiscard]] QString programTerpasang() const { return QDir(m_folder).filePath(u"salvaro"_s); }
    [[nodiscard]] QJsonArray permintaan(const QString &route) { return m_sim.requests(route); }

    QTemporaryDir m_kerja; // the packages, for the whole run
    QTemporaryDir m_web;   // what the update host serves
    // Takes the path of m_web, so it has to be declared after it: members are built in the order
    // of their declaration.
    NexoraSim m_sim {{u"--update-dir"_s, m_web.path(), u"--today"_s, u"2025-03-10"_s}};
    QString m_zipLama;
    QString m_zipBaru;
    // File contents of the newer folder, recorded before packing; an updated installation must
    // equal them exactly.
    QMap<QString, QByteArray> m_isiBaru;

    std::unique_ptr<QTemporaryDir> m_scratch; // one installation per test
    QString m_folder;
    QString m_dirTemp;
};

void TstUpdateE2e::initTestCase()
{
    QVERIFY(m_kerja.isValid());
    QVERIFY(m_web.isValid());
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));

    // The older version: the portable archive exactly as the release makes it.
    const QString paket = m_kerja.filePath(u"paket"_s);
    QString keluaran;
    // CPack runs with the build's own configuration and writes into the working folder given by
    // -B.
    QCOMPARE(jalankan(u"" CPACK_PROGRAM ""_s, {u"--config"_s, u"" CPACK_KONFIG ""_s, u"-G"_s, u"ZIP"_s, u"-B"_s, paket},
                      {}, &keluaran),
             0);
    m_zipLama = QDir(paket).filePath(arsipLama());
    QVERIFY2(QFileInfo::exists(m_zipLama), qPrintable(keluaran));

    // The newer version: the same folder with the newer program, archived the same way.
    const QString isiLama = m_kerja.filePath(u"isi-lama"_s);
    QCOMPARE(jalankan(u"unzip"_s, {u"-q"_s, m_zipLama, u"-d"_s, isiLama}), 0);
    // Exactly one entry at the top is required, since the later paths and the newer archive build
    // on that folder name.
    QCOMPARE(QDir(isiLama).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {folderProgram});
    const QString tahap = m_kerja.filePath(u"tahap"_s);
    const QString baru = QDir(tahap).filePath(folderProgram);
    QVERIFY(salinFolder(QDir(isiLama).filePath(folderProgram), baru));
    const QString programBaru = QDir(baru).filePath(u"salvaro"_s);
    // The old program has to go first, because QFile::copy refuses to replace an existing file.
    QVERIFY(QFile::remove(programBaru));
    QVERIFY(QFile::copy(u"" SALVARO_BARU ""_s, programBaru));
    if (!QStringLiteral(STRIP_PROGRAM).isEmpty())
        QCOMPARE(jalankan(u"" STRIP_PROGRAM ""_s, {programBaru}), 0);
    // Recorded after stripping, which changes the program's bytes, and before packing. Taken
    // earlier, it would differ from what the archive unpacks to.
    m_isiBaru = isiFolder(baru);
    m_zipBaru = m_web.filePath(arsipBaru());
    // Run from the staging folder so that the paths in the archive begin with the program folder
    // and not with a temporary path.
    QCOMPARE(jalankan(u"" CMAKE_PROGRAM ""_s, {u"-E"_s, u"tar"_s, u"cf"_s, m_zipBaru, u"--format=zip"_s, folderProgram},
                      tahap),
             0);

    // Each program says which version it is.
    QCOMPARE(jalankan(u"" SALVARO_LAMA ""_s, {u"--version"_s}, {}, &keluaran), 0);
    QCOMPARE(keluaran.trimmed(), u"salvaro " LABEL_LAMA ""_s);
    // This starts the copy that was packed, which also shows that it still runs after stripping.
    QCOMPARE(jalankan(programBaru, {u"--version"_s}, {}, &keluaran), 0);
    QCOMPARE(keluaran.trimmed(), u"salvaro " LABEL_BARU ""_s);
}

void TstUpdateE2e::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_scratch->isValid());
    // The user's own copy: the older archive unpacked into a folder of their own.
    QCOMPARE(jalankan(u"unzip"_s, {u"-q"_s, m_zipLama, u"-d"_s, m_scratch->filePath(u"pasang"_s)}), 0);
    m_folder = m_scratch->filePath(u"pasang/"_s + folderProgram);
    QVERIFY(QFileInfo(programTerpasang()).isExecutable());
    m_dirTemp = m_scratch->filePath(u"tmp"_s);
    QVERIFY(QDir().mkpath(m_dirTemp));
    QVERIFY(QDir().mkpath(m_scratch->filePath(u"data"_s)));
    // The manifest of the previous test must not linger; a test that needs one writes its own. The
    // newer archive stays, as it is the same for the whole run.
    QFile::remove(m_web.filePath(u"version.json"_s));
    m_sim.reset();
}

void TstUpdateE2e::cleanup()
{
    // A restarted program is no child of this test: it is found by where it runs from.
    if (!m_scratch)
        return;
    // Processes are ended before their files are removed: SIGTERM first, then SIGKILL for one
    // still there after 5 seconds.
    for (const qint64 pid : prosesDi(m_scratch->path())) {
        ::kill(pid_t(pid), SIGTERM);
        if (!QTest::qWaitFor([pid] { return !hidup(pid); }, 5000))
            ::kill(pid_t(pid), SIGKILL);
    }
    // The read-only case takes away the write permission on this folder; without it back, the
    // temporary folder could not be emptied.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_scratch.reset();
}

void TstUpdateE2e::tulisManifest(const QString &versi, qint64 build, const QString &arsip)
{
    QString keluaran;
    // The manifest comes from the CMake script, with the definitions placed before -P, as CMake
    // requires for them to reach the script.
    const int kode = jalankan(u"" CMAKE_PROGRAM ""_s,
                              {u"-DZIP="_s + m_web.filePath(arsip), u"-DVERSI="_s + versi,
                               u"-DBUILD="_s + QString::number(build),
                               u"-DURL="_s + m_sim.updateUrl(arsip).toString(), u"-DCATATAN=Uji pembaruan"_s,
                               u"-DKELUARAN="_s + m_web.filePath(u"version.json"_s), u"-P"_s, u"" SKRIP_MANIFEST ""_s},
                              {}, &keluaran);
    // A failed check here returns from this helper alone. Callers therefore ask currentTestFailed
    // before they go on.
    QVERIFY2(kode == 0, qPrintable(keluaran));
}

QStringList TstUpdateE2e::argumen(const QString &updateUrl) const
{
    return {u"--update-url"_s, updateUrl, u"--api-url"_s, m_sim.apiUrl({}).toString(), u"--data-dir"_s,
            m_scratch->filePath(u"data"_s)};
}

void TstUpdateE2e::pembaruan()
{
    tulisManifest(u"" VERSI_BARU ""_s, BUILD_BARU, arsipBaru());
    if (QTest::currentTestFailed())
        return;
    // Slow enough for the progress to pass through several values.
    const qint64 ukuran = QFileInfo(m_zipBaru).size();
    // The rate is half the archive's size, but at least 64 KiB: an archive of 10 MiB gets 5 MiB,
    // one of 100 KiB gets the floor.
    QVERIFY(m_sim.addFault(QJsonObject {{u"path"_s, u"update/"_s + arsipBaru()},
                                        {u"kind"_s, u"slow"_s},
                                        {u"rate"_s, qMax<qint64>(ukuran / 2, 64 * 1024)}}));
    const QString manifest = m_sim.updateUrl(u"version.json"_s).toString();

    Aplikasi lama(programTerpasang(), argumen(manifest), m_dirTemp);
    // The old program has to end by itself with code 0, because the installer takes over from
    // there.
    QVERIFY2(lama.tungguSelesai(60000), qPrintable(lama.teks().join(u'\n')));
    QVERIFY2(lama.kodeKeluar() == 0, qPrintable(lama.lainnya()));
    const qint64 pidLama = lama.pid();

    // It checked, downloaded with a rising percentage, verified and handed over to the installer.
    const QStringList t = lama.teks();
    // The number of lines in between depends on timing, so the first two and the last are compared
    // exactly and the percentages are picked out by pattern.
    QVERIFY2(t.mid(0, 2) == (QStringList {u"versi: v" LABEL_LAMA ""_s, status(u"Memeriksa pembaruan…"_s)}),
             qPrintable(t.join(u'\n')));
    QCOMPARE(t.last(), status(u"Memasang pembaruan… aplikasi akan dibuka ulang"_s));
    QList<int> persen;
    // The text is escaped because the label contains characters with a meaning in patterns, such
    // as a plus sign. The remaining time is optional: a line ending in "· 42% · sisa 3 detik"
    // gives 42, and so does one ending in "· 42%".
    static const QRegularExpression polaPersen(u"^status: "_s + QRegularExpression::escape(teksUnduh())
                                               + u" · (\\d+)%(?: · sisa \\d+ (?:detik|menit))?$"_s);
    for (const QString &b : t) {
        const QRegularExpressionMatch m = polaPersen.match(b);
        if (m.hasMatch())
            persen.append(m.captured(1).toInt());
    }
    QVERIFY2(persen.size() >= 3, qPrintable(t.join(u'\n')));
    QCOMPARE(persen.first(), 0);
    QCOMPARE(persen.last(), 100);
    // Equal neighbours are allowed, since the same percentage may be shown twice with a different
    // remaining time.
    QVERIFY(std::is_sorted(persen.cbegin(), persen.cend()));
    QVERIFY(std::any_of(persen.cbegin(), persen.cend(), [](int p) { return p > 0 && p < 100; }));
    QCOMPARE(permintaan(u"update/"_s + arsipBaru()).size(), 1);

    // The Linux installer replaced the folder's files and removed the archive.
    const QString log = QDir(m_dirTemp).filePath(u"salvaro_update.log"_s);
    // The installer goes on after the program has ended, so its log is polled. Either outcome ends
    // the wait, which lets a failure show its log without waiting out the minute.
    QVERIFY2(QTest::qWaitFor([&] { return baca(log).contains("] Berhasil\n") || baca(log).contains("GAGAL"); }, 60000),
             baca(log).constData());
    QVERIFY2(baca(log).contains("] Berhasil\n"), baca(log).constData());
    // Comparing whole folders also catches files that are missing or left over, not just an
    // outdated program.
    QCOMPARE(isiFolder(m_folder), m_isiBaru);
    QCOMPARE(QDir(m_dirTemp).entryList({u"*.zip"_s}), QStringList());

    // ... and started the program again: the newer one, with the same addresses and data folder,
    // which finds itself up to date.
    qint64 pidBaru = 0;
    QVERIFY(QTest::qWaitFor([&] {
        for (const qint64 pid : prosesDi(m_folder))
            if (pid != pidLama)
                pidBaru = pid;
        return pidBaru != 0;
    }, 20000));
    QString keluaran;
    // Running the link in /proc starts the very file that process was started from, so the version
    // is that of the running program and not merely of what lies in the folder.
    QCOMPARE(jalankan(u"/proc/%1/exe"_s.arg(pidBaru), {u"--version"_s}, {}, &keluaran), 0);
    QCOMPARE(keluaran.trimmed(), u"salvaro " LABEL_BARU ""_s);
    // The kernel separates the arguments with NUL bytes; splitting there gives whole arguments
    // that can be compared exactly.
    const QList<QByteArray> cmdline = baca(u"/proc/%1/cmdline"_s.arg(pidBaru)).split('\0');
    QVERIFY(cmdline.contains(m_scratch->filePath(u"data"_s).toUtf8()));
    QVERIFY(cmdline.contains(manifest.toUtf8()));
    // One manifest request comes from the old program and one from the restarted one.
    QVERIFY(QTest::qWaitFor([&] { return permintaan(u"update/version.json"_s).size() >= 2; }, 20000));
    QVERIFY(hidup(pidBaru));
    // Still one archive request: the newer program must not download itself again.
    QCOMPARE(permintaan(u"update/"_s + arsipBaru()).size(), 1);

    // The restarted program holds the data folder the old one left behind: one more start on it
    // hands over and ends instead of running beside it.
    Aplikasi lagi(programTerpasang(), argumen(manifest), m_dirTemp);
    QVERIFY(lagi.tungguSelesai(20000));
    QCOMPARE(lagi.kodeKeluar(), 0);
    QVERIFY(lagi.teks().isEmpty());
    QVERIFY(hidup(pidBaru));
}

void TstUpdateE2e::unduhanDilanjutkan()
{
    // The manifest as the release writes it names the archive's size: a download that broke off
    // is resumed at the next start from where it stopped, and the whole is checked before use.
    tulisManifest(u"" VERSI_BARU ""_s, BUILD_BARU, arsipBaru());
    if (QTest::currentTestFailed())
        return;
    const qint64 ukuran = QFileInfo(m_zipBaru).size();
    const QString rute = u"update/"_s + arsipBaru();
    // With a count of 1 the fault is meant for the first start; the request of the second one is
    // expected to go through.
    QVERIFY(m_sim.addFault(QJsonObject {{u"path"_s, rute}, {u"kind"_s, u"truncate"_s}, {u"count"_s, 1}}));
    const QString manifest = m_sim.updateUrl(u"version.json"_s).toString();
    // The local file is named without the "-linux" part that the archive has on the host.
    const QString sebagian = QDir(m_dirTemp).filePath(u"salvaro-" LABEL_BARU ".zip"_s);

    {
        Aplikasi pertama(programTerpasang(), argumen(manifest), m_dirTemp);
        QVERIFY2(pertama.tungguBaris(u"selesai"_s, 60000), qPrintable(pertama.teks().join(u'\n') + pertama.lainnya()));
        QVERIFY2(pertama.teks().contains(status(u"Pembaruan gagal: Unduhan terputus: koneksi ke server pembaruan hilang."_s)),
                 qPrintable(pertama.teks().join(u'\n')));
        // After the failed update the program keeps running on its data folder. It must be gone
        // before the second start, which would otherwise hand over to it and end without
        // downloading.
        pertama.hentikan();
    }
    const qint64 ada = QFileInfo(sebagian).size();
    // Strictly between nothing and the whole: with an empty or a complete file the resume below
    // would prove nothing.
    QVERIFY2(ada > 0 && ada < ukuran, qPrintable(u"%1 dari %2"_s.arg(ada).arg(ukuran)));

    Aplikasi kedua(programTerpasang(), argumen(manifest), m_dirTemp);
    QVERIFY2(kedua.tungguSelesai(60000), qPrintable(kedua.teks().join(u'\n')));
    QCOMPARE(kedua.kodeKeluar(), 0);
    const QJsonArray semua = permintaan(rute);
    QCOMPARE(semua.size(), 2);
    QString range;
    // Headers are recorded as pairs of name and value, and HTTP header names ignore case.
    for (const QJsonValue &h : semua.last()[u"headers"].toArray())
        if (h[0].toString().compare(u"Range", Qt::CaseInsensitive) == 0)
            range = h[1].toString();
    // With 1000 bytes on disk, numbered 0 to 999, the request must be "bytes=1000-": from the
    // first missing byte to the end. Status 206 confirms that the host sent just that part.
    QCOMPARE(range, u"bytes=%1-"_s.arg(ada));
    QCOMPARE(semua.last()[u"status"].toInt(), 206);
    // The percentage went on from the part already there, told before the host was asked (the
    // line's first 0 % is replaced in the same moment), not up again from 0.
    static const QRegularExpression polaPersen(u"^status: "_s + QRegularExpression::escape(teksUnduh())
                                               + u" · (\\d+)%"_s);
    QList<int> persen;
    for (const QString &b : kedua.teks())
        if (const QRegularExpressionMatch m = polaPersen.match(b); m.hasMatch())
            persen.append(m.captured(1).toInt());
    persen.removeAll(0);
    // Whole-number division rounds down as the display may: with 400 of 1000 bytes present, the
    // first percentage left must be at least 40.
    QVERIFY2(!persen.isEmpty() && persen.first() >= int(ada * 100 / ukuran) && persen.last() == 100,
             qPrintable(kedua.teks().join(u'\n')));

    const QString log = QDir(m_dirTemp).filePath(u"salvaro_update.log"_s);
    QVERIFY2(QTest::qWaitFor([&] { return baca(log).contains("] Berhasil\n") || baca(log).contains("GAGAL"); }, 60000),
             baca(log).constData());
    QVERIFY2(baca(log).contains("] Berhasil\n"), baca(log).constData());
    QCOMPARE(isiFolder(m_folder), m_isiBaru);
}

void TstUpdateE2e::arsipDirusak()
{
    tulisManifest(u"" VERSI_BARU ""_s, BUILD_BARU, arsipBaru());
    if (QTest::currentTestFailed())
        return;
    // What the host serves is no longer what the manifest vouches for.
    const QString rusak = u"rusak.zip"_s;
    QByteArray isi = baca(m_zipBaru);
    // Flipping bits of one byte in the middle keeps the size unchanged, so the download completes
    // and the damage can be told by the checksum alone.
    isi[isi.size() / 2] = char(isi[isi.size() / 2] ^ 0x5a);
    QVERIFY(tulisBerkas(m_web.filePath(rusak), isi));
    QByteArray manifest = baca(m_web.filePath(u"version.json"_s));
    // Only the file name is exchanged; the manifest otherwise still describes the intact archive.
    manifest.replace(arsipBaru().toUtf8(), rusak.toUtf8());
    QVERIFY(tulisBerkas(m_web.filePath(u"version.json"_s), manifest));
    const QByteArray programLama = baca(programTerpasang());

    Aplikasi lama(programTerpasang(), argumen(m_sim.updateUrl(u"version.json"_s).toString()), m_dirTemp);
    const QString gagal = status(u"Pembaruan gagal: Berkas pembaruan rusak (checksum tidak cocok)."_s);
    QVERIFY2(lama.tungguBaris(u"selesai"_s, 30000), qPrintable(lama.teks().join(u'\n') + lama.lainnya()));
    QVERIFY2(lama.teks().contains(status(teksUnduh() + u" · 100%"_s)), qPrintable(lama.teks().join(u'\n')));
    QVERIFY(lama.saat(gagal) >= 0);
    // The message stays for 3 seconds before the older version opens, and keeps running.
    QVERIFY(lama.saat(u"selesai"_s) - lama.saat(gagal) >= 3000 - 50);
    QTest::qWait(500);
    QVERIFY(lama.berjalan());
    // One request: a damaged archive is not fetched again by itself. The checks after it expect
    // the download to be deleted, no installer log and an unchanged program.
    QCOMPARE(permintaan(u"update/"_s + rusak).size(), 1);
    QCOMPARE(QDir(m_dirTemp).entryList({u"*.zip"_s}), QStringList());
    QVERIFY(!QFileInfo::exists(QDir(m_dirTemp).filePath(u"salvaro_update.log"_s)));
    QCOMPARE(baca(programTerpasang()), programLama);
}

void TstUpdateE2e::tanpaPembaruan_data()
{
    QTest::addColumn<QString>("kasus");
    QTest::addColumn<QString>("pesan");
    QTest::addColumn<int>("minimalMs"); // the hand-over comes no earlier
    QTest::addColumn<int>("permintaanManifest");

    const QString tidakDapat = u"Tidak dapat memeriksa pembaruan"_s;
    // Nothing listens at that address, so the simulator sees no request and the count is 0.
    QTest::newRow("host mati") << u"mati"_s << tidakDapat << 1500 << 0;
    // The host answers after 9 seconds, but the program is expected to stop waiting before that.
    // Its request has reached the host all the same and counts as 1.
    QTest::newRow("host diam") << u"diam"_s << tidakDapat << 6000 << 1;
    QTest::newRow("versi sama") << u"sama"_s << u"Versi terbaru"_s << 1100 << 1;
    QTest::newRow("dipasang pengelola paket")
        << u"paket"_s << u"Versi " LABEL_BARU " tersedia lewat pengelola paket"_s << 3000 << 1;
    QTest::newRow("folder tak dapat ditulis")
        << u"hanya-baca"_s << u"Versi " LABEL_BARU " tersedia lewat pengelola paket"_s << 3000 << 1;
}

void TstUpdateE2e::tanpaPembaruan()
{
    QFETCH(QString, kasus);
    QFETCH(QString, pesan);
    QFETCH(int, minimalMs);
    QFETCH(int, permintaanManifest);

    QString manifest = m_sim.updateUrl(u"version.json"_s).toString();
    if (kasus == u"mati") {
        // A port nobody listens on any more.
        QTcpServer kosong;
        // Listening without a port lets the system pick a free one. The server closes at the end
        // of this block, so the address is built while the port is still known.
        QVERIFY(kosong.listen(QHostAddress::LocalHost));
        manifest = u"http://127.0.0.1:%1/update/version.json"_s.arg(kosong.serverPort());
    } else if (kasus == u"sama") {
        // The label has the form version+build: "1.2.0+34" is split into "1.2.0" and 34, which
        // makes the manifest announce exactly the installed version.
        tulisManifest(QStringLiteral(LABEL_LAMA).section(u'+', 0, 0),
                      QStringLiteral(LABEL_LAMA).section(u'+', 1, 1).toLongLong(), arsipBaru());
    } else {
        tulisManifest(u"" VERSI_BARU ""_s, BUILD_BARU, arsipBaru());
    }
    if (QTest::currentTestFailed())
        return;
    if (kasus == u"diam")
        QVERIFY(m_sim.addFault(
            QJsonObject {{u"path"_s, u"update/version.json"_s}, {u"kind"_s, u"delay"_s}, {u"delay_ms"_s, 9000}}));
    if (kasus == u"paket")
        QVERIFY(tulisBerkas(QDir(m_folder).filePath(u"dikelola-paket"_s), "apt\n"));
    if (kasus == u"hanya-baca") {
        // Permissions do not hold root back, so the read-only folder would prove nothing there.
        if (::geteuid() == 0)
            QSKIP("root dapat menulis ke mana saja");
        // Read and execute still let the program start from the folder, but nothing in it can be
        // created, renamed or removed.
        QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    // Taken after the marker file is written, so that the marker counts as part of the untouched
    // state.
    const QMap<QString, QByteArray> sebelum = isiFolder(m_folder);

    Aplikasi lama(programTerpasang(), argumen(manifest), m_dirTemp);
    QVERIFY2(lama.tungguBaris(u"selesai"_s, 30000), qPrintable(lama.teks().join(u'\n') + lama.lainnya()));
    const QStringList t = lama.teks();
    // The full list is compared: a single download line in between would be a failure.
    QCOMPARE(t, (QStringList {u"versi: v" LABEL_LAMA ""_s, status(u"Memeriksa pembaruan…"_s), status(pesan),
                              u"selesai"_s}));
    QVERIFY2(lama.saat(u"selesai"_s) >= minimalMs, qPrintable(QString::number(lama.saat(u"selesai"_s))));
    // A short pause, so that a program which ends just after the hand-over is noticed.
    QTest::qWait(300);
    QVERIFY(lama.berjalan());

    QCOMPARE(permintaan(u"update/version.json"_s).size(), permintaanManifest);
    QCOMPARE(permintaan(u"update/"_s + arsipBaru()).size(), 0);
    QCOMPARE(isiFolder(m_folder), sebelum);
    // No file in the temporary folder means that neither a partial download nor an installer log
    // was left.
    QCOMPARE(QDir(m_dirTemp).entryList(QDir::Files), QStringList());
}

// A core application is enough here, because the windows belong to the started programs; it still
// supplies the event loop their output needs.
QTEST_GUILESS_MAIN(TstUpdateE2e)
#include "tst_update_e2e.moc"
