/*
 * Drives the updater through its version check, its download and the installation, with a
 * simulated server handing out files from a temporary folder and real processes doing the
 * installing. A test writes version.json or an archive into that shared folder, adds a fault when
 * the server has to misbehave, and compares the error text, the requests seen and the files left
 * on disk. Failures inside a coroutine are rethrown by tunggu and turned into a comparable value
 * by tangkap. Each row depends on init, which clears the faults and rebuilds both folders. The
 * installer outlives the call that starts it, so its outcome is read by polling its log.
 */
#include "buildconfig.h"
#include "nexorasim.h"
#include "updater.h"

#include <QCoroTask>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

// The text expected for a failed request on this platform. Wine reports a dropped connection only
// after the 300 ms limit has run out: the updater then says, in its own words too, that the server
// did not answer.
static QString pesanDiSini(const QString &pesan, [[maybe_unused]] const QString &didapat)
{
#ifdef Q_OS_WIN
    // Only this exact pair is exchanged: the connection error was expected and the time-out text
    // arrived. With any other difference the expected text goes back unchanged, so the caller's
    // comparison still fails.
    if (pesan == u"Tidak dapat terhubung ke server pembaruan."_s && didapat == u"Server pembaruan tidak menjawab."_s)
        return didapat;
#endif
    return pesan;
}

namespace {

// One entry of a hand-made archive. A name ending in a slash makes a folder; for a link, `isi`
// holds the path it points to, which is how zip stores links.
struct Entri
{
    QString nama;
    QByteArray isi;
    bool tautan = false; ///< a symbolic link to `isi`
};

// The CRC-32 that zip readers check, worked out bit by bit: it starts from all ones and is
// inverted at the end. Empty data therefore gives 0, the value a folder entry needs.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // Without the cast a byte above 0x7F could be sign-extended where char is signed: 0xE9
        // would become 0xFFFFFFE9 and disturb the upper 24 bits as well.
        crc ^= quint8(c);
        // One round for each bit of the byte. The term 0u - (crc & 1u) is all ones when the lowest
        // bit is set and zero otherwise, so the polynomial is mixed in only for a 1 bit, without a
        // branch.
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends a number in the little-endian order zip demands, whatever the machine's own order. The
// width comes from T, so callers must name it: a bare literal such as 10 would be deduced as int
// and take four bytes where the format has two.
template<typename T> void tambah(QByteArray &out, T nilai)
{
    char buf[sizeof(T)];
    qToLittleEndian(nilai, buf);
    out.append(buf, sizeof(T));
}

// A stored (uncompressed) zip made by hand, so entries can be whatever a hostile archive holds.
QByteArray buatZip(const QList<Entri> &entri)
{
    QByteArray out;
    // The central directory is gathered apart because it has to follow all the entries, while each
    // of its records needs the offset its entry got in `out`.
    QByteArray pusat;
    for (const Entri &e : entri) {
        const QByteArray nama = e.nama.toUtf8();
        const quint32 crc = crc32(e.isi);
        // Unix file modes in octal: 0120777 is a symbolic link, 040755 a folder and 0100644 a
        // plain file. The link case is tested first, so a link stays a link whatever its name ends
        // in.
        const quint32 mode = e.tautan ? 0120777 : nama.endsWith('/') ? 040755 : 0100644;
        // Taken before the local header is appended, because the central record must point at the
        // header's first byte. The first entry gets 0.
        const auto offset = quint32(out.size());

        // Local header: signature, version needed, flags, method, time, date, checksum, both
        // sizes, name length and extra length. The order and width of these fields are fixed by
        // the format, so none can be moved or left out.
        tambah<quint32>(out, 0x04034b50);
        tambah<quint16>(out, 10);
        // Bit 11 marks the name as UTF-8, matching the toUtf8 above.
        tambah<quint16>(out, 0x0800);
        tambah<quint16>(out, 0);
        tambah<quint16>(out, 0);
        // A packed date with month 1 and day 1, since 0x21 is (1 << 5) | 1. Zero would mean month
        // 0 and day 0, which is no date.
        tambah<quint16>(out, 0x21);
        tambah<quint32>(out, crc);
        // The packed and the unpacked size are the same number, because method 0 stores the bytes
        // as they are.
        tambah<quint32>(out, quint32(e.isi.size()));
        tambah<quint32>(out, quint32(e.isi.size()));
        tambah<quint16>(out, quint16(nama.size()));
        tambah<quint16>(out, 0);
        out += nama + e.isi;

        tambah<quint32>(pusat, 0x02014b50);
        // The high byte 3 says the entry was made on Unix. Readers need that to take the upper
        // half of the external attributes as a file mode; without it the link entries would be
        // unpacked as plain files.
        tambah<quint16>(pusat, 0x031E);
        tambah<quint16>(pusat, 10);
        tambah<quint16>(pusat, 0x0800);
        tambah<quint16>(pusat, 0);
        tambah<quint16>(pusat, 0);
        tambah<quint16>(pusat, 0x21);
        tambah<quint32>(pusat, crc);
        tambah<quint32>(pusat, quint32(e.isi.size()));
        tambah<quint32>(pusat, quint32(e.isi.size()));
        tambah<quint16>(pusat, quint16(nama.size()));
        tambah<quint16>(pusat, 0);
        tambah<quint16>(pusat, 0);
        tambah<quint16>(pusat, 0);
        tambah<quint16>(pusat, 0);
        // The mode sits in the upper 16 bits: a link's 0120777 is 0xA1FF and becomes 0xA1FF0000.
        tambah<quint32>(pusat, mode << 16);
        tambah<quint32>(pusat, offset);
        pusat += nama;
    }
    // Must be read before the directory is appended, as the end record states where the directory
    // begins.
    const auto awalPusat = quint32(out.size());
    out += pusat;
    tambah<quint32>(out, 0x06054b50);
    tambah<quint16>(out, 0);
    tambah<quint16>(out, 0);
    // The count is written twice, once for this disk and once for the whole archive. Two bytes
    // each limit the helper to 65535 entries.
    tambah<quint16>(out, quint16(entri.size()));
    tambah<quint16>(out, quint16(entri.size()));
    tambah<quint32>(out, quint32(pusat.size()));
    tambah<quint32>(out, awalPusat);
    tambah<quint16>(out, 0);
    return out;
}

// Creates or replaces the file and reports a failed open or a short write as false. The file is
// closed on return, so the server or the installer can read it right away.
bool tulis(const QString &path, const QByteArray &isi)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(isi) == isi.size();
}

// A missing file gives a visible marker instead of empty bytes, so a comparison can tell it from
// an empty file. The marker matches no result line either, so a loop polling for the log simply
// goes on while the log does not exist yet.
QByteArray baca(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<tidak ada>");
}

// Gives 64 lowercase hex digits; rows that want the other case call toUpper on it.
QString sha256(const QByteArray &isi)
{
    return QString::fromLatin1(QCryptographicHash::hash(isi, QCryptographicHash::Sha256).toHex());
}

// Fresh bytes at every call, each from 0 to 255 because the bound is exclusive. Two calls do not
// give the same content, so a test has to keep what it wrote in order to compare it later.
QByteArray acak(qsizetype n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (char &c : out)
        c = char(QRandomGenerator::global()->bounded(256));
    return out;
}

// Every file under `dir` by its relative path, links and hidden files included, no link followed.
QMap<QString, QByteArray> isiFolder(const QString &dir)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        // A link is recorded by a marker, because reading it would give the content of its target
        // and make it look like a plain file.
        out.insert(QDir(dir).relativeFilePath(path), fi.isSymLink() ? "<tautan>" : baca(path));
    }
    return out;
}

// Matches the start of the name, for files and folders alike, so a work folder with an
// unpredictable ending is found too. The full paths make a failed comparison show where the
// leftover lies.
QStringList namaDi(const QString &dir, const QString &nama)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName().startsWith(nama))
            out << path;
    }
    return out;
}

// QCoro::waitFor never returns when the task throws, so the failure is carried out by hand.
template<typename T> T tunggu(QCoro::Task<T> &&task)
{
    std::exception_ptr galat;
    if constexpr (std::is_void_v<T>) {
        // The task and the references are passed as parameters because a coroutine keeps those in
        // its own frame, while captures would stay in the lambda object. The reference to `galat`
        // holds, as waitFor returns only after the coroutine has ended.
        QCoro::waitFor([](QCoro::Task<T> t, std::exception_ptr &g) -> QCoro::Task<> {
            try {
                co_await std::move(t);
            } catch (...) {
                g = std::current_exception();
            }
        }(std::move(task), galat));
        if (galat)
            std::rethrow_exception(galat);
    } else {
        // An optional lets T be a type without a default constructor, and stays empty when the
        // task throws. A void task has no value to keep, hence the separate branch above.
        std::optional<T> hasil;
        QCoro::waitFor([](QCoro::Task<T> t, std::exception_ptr &g, std::optional<T> &h) -> QCoro::Task<> {
            try {
                h = co_await std::move(t);
            } catch (...) {
                g = std::current_exception();
            }
        }(std::move(task), galat, hasil));
        if (galat)
            std::rethrow_exception(galat);
        // Reached only when nothing was thrown, so the optional is filled here.
        return std::move(*hasil);
    }
}

// How a call ended: without an exception, with the updater's own UpdateException, or with some
// other std::exception. Tests compare this beside the text, so the right words from the wrong
// exception type still fail.
enum class Jenis { Tidak, Update, Lain };

struct Galat
{
    Jenis jenis = Jenis::Tidak;
    QString pesan;
};

// Turns a throw into a value, so that a table row can expect success and failure with the same
// comparison: success is Jenis::Tidak with an empty text. Something thrown that is neither of the
// two caught types passes through.
template<typename F> Galat tangkap(F &&f)
{
    try {
        f();
    } catch (const UpdateException &e) {
        return {Jenis::Update, e.message()};
    } catch (const std::exception &e) {
        return {Jenis::Lain, QString::fromUtf8(e.what())};
    }
    return {};
}

// The checksum and the version go in unchecked, so a row can hand over an uppercase, wrong or
// blank value. No size is written; the tests that need one put it into InfoUpdate themselves.
QByteArray manifest(const QString &versi, qint64 build, const QUrl &url, const QString &sha)
{
    QJsonObject o {{"versi", versi}, {"build", build}, {"url", url.toString()}, {"sha256", sha}};
    return QJsonDocument(o).toJson();
}

// One archive for every row of a table and the test that reads it.
const QByteArray &isiLanjut()
{
    // Filled at the first call and kept until the process ends. The rows hold copies or leading
    // parts of these bytes, and a second random archive would no longer match them.
    static const QByteArray isi = acak(256 * 1024);
    return isi;
}

// Rows built on the compiled-in version keep their meaning when that version is raised.
QString versiBerjalan()
{
    return QString::fromUtf8(buildconfig::versi);
}

const QRegularExpression &polaLog()
{
    // Captures the archive, the folder and the outcome. The dot also matches a line break because
    // a folder name in pasang_data contains one. For the same reason the pattern alone does not
    // pin down the lines, so pasang compares the captured paths exactly.
    static const QRegularExpression pola(
        QStringLiteral(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\] Mulai pasang (.*) ke (.*)\n)"
                       R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\] (Berhasil|GAGAL: .+)\n$)"),
        QRegularExpression::DotMatchesEverythingOption);
    return pola;
}

} // namespace

// Lets a list of entries be a column of a test table. The macro has to stand outside every
// namespace, so it comes after the anonymous one is closed.
Q_DECLARE_METATYPE(Entri)

/// @brief Tests of the update check, the download and the Linux installer, against nexora-sim.
class TstUpdater : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void cek_data();
    void cek();
    void cekTanpaJawaban_data();
    void cekTanpaJawaban();
    void unduh_data();
    void unduh();
    void unduhTerputus_data();
    void unduhTerputus();
    void unduhLanjut_data();
    void unduhLanjut();
    void bisaMemasangSendiri_data();
    void bisaMemasangSendiri();
    void pasangProsesMasihJalan();
    void pasang_data();
    void pasang();
    void alurLengkap();

private:
    OpsiUpdater opsi() const;
    QJsonObject permintaanTerakhir(const QString &route);
    // Installs `arsip` into `folder` with the real script; gives back the log once it ends.
    QString jalankanPemasang(const QString &arsip, const QString &folder, const QString &dirTemp,
                             const std::function<QCoro::Task<>(Updater &)> &mulai = {});

    // Declared before the simulator because members are initialised in this order, and the
    // simulator's arguments already read this folder's path.
    QTemporaryDir m_web;
    NexoraSim m_sim {
        {QStringLiteral("--update-dir"), m_web.path(), QStringLiteral("--update-max-age"), QStringLiteral("0")}};
    // Optional so that init can replace it: emplace destroys the previous folder with its contents
    // and makes a new one, under a new path.
    std::optional<QTemporaryDir> m_scratch;
    QString m_exe;
    QString m_penanda;
};

// A failure here makes Qt Test skip the tests, since none of them can do without the folder and
// the server.
void TstUpdater::initTestCase()
{
    QVERIFY(m_web.isValid());
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
}

void TstUpdater::cleanupTestCase()
{
    m_sim.stop();
}

// Qt Test calls this before every row, not only once per function, and does not run the row when a
// check in here fails.
void TstUpdater::init()
{
    m_sim.clearFaults();
    // Emptied by removing and recreating the folder at the same path. The path must not change,
    // because the running server was given it at its start.
    QDir(m_web.path()).removeRecursively();
    QDir().mkpath(m_web.path());
    m_scratch.emplace();
    QVERIFY(m_scratch->isValid());
    QDir(m_scratch->path()).mkdir(QStringLiteral("tmp"));
    // The program started again after an installation only leaves a mark.
    m_penanda = m_scratch->filePath(QStringLiteral("dimulai-ulang"));
    m_exe = m_scratch->filePath(QStringLiteral("salvaro"));
    // A shell script that creates an empty file and ends. The installer starts it like the real
    // program, and the file proves that it did.
    QVERIFY(tulis(m_exe, "#!/bin/sh\n: > '" + m_penanda.toUtf8() + "'\n"));
    QVERIFY(QFile::setPermissions(m_exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The options shared by the tests, which then change single fields. It reads m_scratch and so
// works only after init. The folder `data` is named but not created, unlike `tmp`.
OpsiUpdater TstUpdater::opsi() const
{
    OpsiUpdater o;
    o.manifest = m_sim.updateUrl(QStringLiteral("version.json"));
    o.dirTemp = m_scratch->filePath(QStringLiteral("tmp"));
    o.dirData = m_scratch->filePath(QStringLiteral("data"));
    return o;
}

// An empty object when the server saw no request, so a header search finds nothing and the test
// fails on its own check instead of on reading an empty array.
QJsonObject TstUpdater::permintaanTerakhir(const QString &route)
{
    const QJsonArray semua = m_sim.requests(route);
    return semua.isEmpty() ? QJsonObject() : semua.last().toObject();
}

void TstUpdater::cek_data()
{
    QTest::addColumn<QByteArray>("isi"); // null: no version.json on the server
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("galat");
    QTest::addColumn<QString>("label"); // of the newer version found

    // This address is never fetched, as these rows only run the check; it just has to be present
    // in the manifest.
    const QUrl url(QStringLiteral("https://unduh.example/salvaro.zip"));
    const QString sha(64, u'a');
    QTest::newRow("lebih baru") << manifest(QStringLiteral("99.0.0"), 7, url, sha) << QJsonObject() << QString()
                                << QStringLiteral("99.0.0+7");
    // With equal versions the build number decides, so one more than the running build is already
    // an update.
    QTest::newRow("build lebih tinggi") << manifest(versiBerjalan(), buildconfig::build + 1, url, sha) << QJsonObject()
                                        << QString()
                                        << versiBerjalan() + u'+' + QString::number(buildconfig::build + 1);
    QTest::newRow("sama") << manifest(versiBerjalan(), buildconfig::build, url, sha) << QJsonObject() << QString()
                          << QString();
    // The higher build must not outweigh the lower version: 0.0.1 with build 99 is still older.
    QTest::newRow("lebih lama") << manifest(QStringLiteral("0.0.1"), 99, url, sha) << QJsonObject() << QString()
                                << QString();
    QTest::newRow("tidak ada") << QByteArray() << QJsonObject() << QStringLiteral("Server pembaruan menjawab HTTP 404.")
                               << QString();
    // The manifest itself is good and newer, so the error can come only from the status in the
    // fault.
    QTest::newRow("HTTP 503") << manifest(QStringLiteral("99.0.0"), 0, url, sha)
                              << QJsonObject {{"kind", "html"}, {"status", 503}}
                              << QStringLiteral("Server pembaruan menjawab HTTP 503.") << QString();
    QTest::newRow("bukan JSON") << QByteArray("<html>versi 2</html>") << QJsonObject()
                                << QStringLiteral("version.json tidak valid.") << QString();
    // Valid JSON, but an array where an object is needed; it gets the same message as text that is
    // no JSON.
    QTest::newRow("array JSON") << QByteArray(R"([{"versi":"99.0.0"}])") << QJsonObject()
                                << QStringLiteral("version.json tidak valid.") << QString();
    QTest::newRow("tanpa sha256") << QByteArray(R"({"versi":"99.0.0","url":"https://unduh.example/a.zip"})")
                                  << QJsonObject() << QStringLiteral("version.json tidak lengkap.") << QString();
    // A version of two blanks counts as a missing field.
    QTest::newRow("versi kosong") << manifest(QStringLiteral("  "), 1, url, sha) << QJsonObject()
                                  << QStringLiteral("version.json tidak lengkap.") << QString();
}

void TstUpdater::cek()
{
    QFETCH(QByteArray, isi);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, galat);
    QFETCH(QString, label);

    // Null and empty differ here: only a null array leaves version.json out, which the row
    // expecting HTTP 404 needs.
    if (!isi.isNull())
        QVERIFY(tulis(QDir(m_web.path()).filePath(QStringLiteral("version.json")), isi));
    if (!fault.isEmpty()) {
        fault.insert(QStringLiteral("path"), QStringLiteral("update/version.json"));
        QVERIFY(m_sim.addFault(fault));
    }

    Updater updater(opsi());
    std::optional<InfoUpdate> info;
    const Galat g = tangkap([&] { info = tunggu(updater.cek()); });
    QCOMPARE(g.pesan, galat);
    QCOMPARE(g.jenis, galat.isEmpty() ? Jenis::Tidak : Jenis::Update);
    // A failed check and a check without news both leave `info` empty, so both expect an empty
    // label; the error comparison above tells them apart.
    QCOMPARE(info ? info->label() : QString(), label);

    // A cache between us and the host must not hide a new version.
    bool noCache = false;
    // Each header is a pair of name and value. Header names ignore case, so only the value is
    // compared exactly. The rows with an error are checked as well, since their request reached
    // the server too.
    for (const QJsonValue &h : permintaanTerakhir(QStringLiteral("update/version.json"))[u"headers"].toArray())
        noCache
            |= h[0].toString().compare(u"Cache-Control", Qt::CaseInsensitive) == 0 && h[1].toString() == u"no-cache";
    QVERIFY(noCache);
}

void TstUpdater::cekTanpaJawaban_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("tanpaServer");
    QTest::addColumn<QString>("pesan");

    // Our own words, never the network layer's English: the splash shows them as they are.
    QTest::newRow("tidak menjawab") << QJsonObject {{"kind", "delay"}, {"delay_ms", 3000}, {"count", 1}} << false
                                    << u"Server pembaruan tidak menjawab."_s;
    QTest::newRow("koneksi diputus") << QJsonObject {{"kind", "drop"}} << false
                                     << u"Tidak dapat terhubung ke server pembaruan."_s;
    QTest::newRow("tidak ada server") << QJsonObject() << true << u"Tidak dapat terhubung ke server pembaruan."_s;
}

void TstUpdater::cekTanpaJawaban()
{
    QFETCH(QJsonObject, fault);
    QFETCH(bool, tanpaServer);
    QFETCH(QString, pesan);

    // A valid, newer manifest is in place, so what fails can only be the connection.
    QVERIFY(tulis(
        QDir(m_web.path()).filePath(QStringLiteral("version.json")),
        manifest(QStringLiteral("99.0.0"), 0, QUrl(QStringLiteral("https://x.example/a.zip")), QString(64, u'a'))));
    OpsiUpdater o = opsi();
    // One tenth of the 3000 ms the delaying row waits, so the updater's limit runs out well before
    // the answer comes.
    o.batasCek = std::chrono::milliseconds(300);
    if (tanpaServer) {
        // A port that was free a moment ago: the connection is refused.
        QTcpServer kosong;
        // Listening without a port number lets the system choose a free one. The number has to be
        // read before close, which resets it.
        QVERIFY(kosong.listen(QHostAddress::LocalHost));
        o.manifest.setPort(kosong.serverPort());
        kosong.close();
    }
    if (!fault.isEmpty()) {
        fault.insert(QStringLiteral("path"), QStringLiteral("update/version.json"));
        QVERIFY(m_sim.addFault(fault));
    }

    Updater updater(o);
    const Galat g = tangkap([&] { tunggu(updater.cek()); });
    QCOMPARE(g.jenis, Jenis::Update);
    QCOMPARE(g.pesan, pesanDiSini(pesan, g.pesan));
}

void TstUpdater::unduh_data()
{
    QTest::addColumn<QByteArray>("isi"); // null: no archive on the server
    QTest::addColumn<QString>("sha");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("berkasLama");
    QTest::addColumn<QString>("galat");
    QTest::addColumn<bool>("adaProgres");

    const QByteArray isi = acak(300 * 1024);
    QTest::newRow("checksum cocok") << isi << sha256(isi) << QJsonObject() << false << QString() << true;
    QTest::newRow("sha256 huruf besar") << isi << sha256(isi).toUpper() << QJsonObject() << false << QString() << true;
    // Without a length in the answer there is no total to measure against, so the download
    // succeeds but reports no progress.
    QTest::newRow("tanpa panjang isi") << isi << sha256(isi) << QJsonObject {{"kind", "no_length"}} << false
                                       << QString() << false;
    QTest::newRow("berkas lama ditimpa") << isi << sha256(isi) << QJsonObject() << true << QString() << true;
    // The checksum belongs to the content with one more byte. The transfer itself runs to the end,
    // so progress is still expected to reach 1.0 before the archive is refused.
    QTest::newRow("checksum beda") << isi << sha256(isi + "x") << QJsonObject() << false
                                   << QStringLiteral("Berkas pembaruan rusak (checksum tidak cocok).") << true;
    QTest::newRow("arsip tidak ada") << QByteArray() << sha256({}) << QJsonObject() << false
                                     << QStringLiteral("Unduhan gagal (HTTP 404).") << false;
    QTest::newRow("HTTP 403") << isi << sha256(isi) << QJsonObject {{"kind", "html"}, {"status", 403}} << false
                              << QStringLiteral("Unduhan gagal (HTTP 403).") << false;
}

void TstUpdater::unduh()
{
    QFETCH(QByteArray, isi);
    QFETCH(QString, sha);
    QFETCH(QJsonObject, fault);
    QFETCH(bool, berkasLama);
    QFETCH(QString, galat);
    QFETCH(bool, adaProgres);

    if (!isi.isNull())
        QVERIFY(tulis(QDir(m_web.path()).filePath(QStringLiteral("paket.zip")), isi));
    if (!fault.isEmpty()) {
        fault.insert(QStringLiteral("path"), QStringLiteral("update/paket.zip"));
        QVERIFY(m_sim.addFault(fault));
    }
    const QString target = QDir(opsi().dirTemp).filePath(QStringLiteral("salvaro-1.4.0+3.zip"));
    // The old file is twice as long as the new archive, so any tail left from it would show in the
    // comparison of the content.
    if (berkasLama)
        QVERIFY(tulis(target, acak(isi.size() * 2)));

    const InfoUpdate info {QStringLiteral("1.4.0"), 3, m_sim.updateUrl(QStringLiteral("paket.zip")).toString(), sha};
    Updater updater(opsi());
    QList<double> progres;
    QString hasil;
    const Galat g = tangkap([&] { hasil = tunggu(updater.unduh(info, [&](const KemajuanUnduh &k) { progres << k.fraksi(); })); });

    QCOMPARE(g.pesan, galat);
    QCOMPARE(g.jenis, galat.isEmpty() ? Jenis::Tidak : Jenis::Update);
    QCOMPARE(!progres.isEmpty(), adaProgres);
    // Each fraction lies above 0 and at most at 1, and none is smaller than the one before, so a
    // progress bar fed with them never runs backwards.
    for (qsizetype i = 0; i < progres.size(); ++i) {
        QVERIFY(progres[i] > 0.0 && progres[i] <= 1.0);
        QVERIFY(i == 0 || progres[i] >= progres[i - 1]);
    }
    if (adaProgres)
        QCOMPARE(progres.last(), 1.0);
    if (galat.isEmpty()) {
        QCOMPARE(hasil, QDir::toNativeSeparators(target));
        QCOMPARE(baca(target), isi);
    } else if (galat.startsWith(u"Berkas pembaruan rusak")) {
        // A file with the wrong checksum must be gone, so that it can neither be installed nor
        // picked up by a later download.
        QVERIFY(!QFile::exists(target));
    }
}

void TstUpdater::unduhTerputus_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("pesan");

    // Here not even the answer's headers arrive in time, whereas the next row gets an answer whose
    // data then stalls. Two separate limits cover these cases, each with its own message.
    QTest::newRow("kepala tidak datang") << QJsonObject {{"kind", "delay"}, {"delay_ms", 3000}}
                                         << QStringLiteral("Server pembaruan tidak menjawab.");
    QTest::newRow("data berhenti") << QJsonObject {{"kind", "slow"}, {"rate", 1}}
                                   << QStringLiteral("Unduhan terhenti: server tidak mengirim data.");
    QTest::newRow("putus di tengah") << QJsonObject {{"kind", "truncate"}}
                                     << QStringLiteral("Unduhan terputus: koneksi ke server pembaruan hilang.");
    QTest::newRow("koneksi diputus") << QJsonObject {{"kind", "drop"}}
                                     << QStringLiteral("Tidak dapat terhubung ke server pembaruan.");
}

void TstUpdater::unduhTerputus()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, pesan);

    const QByteArray isi = acak(64 * 1024);
    QVERIFY(tulis(QDir(m_web.path()).filePath(QStringLiteral("paket.zip")), isi));
    fault.insert(QStringLiteral("path"), QStringLiteral("update/paket.zip"));
    QVERIFY(m_sim.addFault(fault));

    OpsiUpdater o = opsi();
    // Both limits are lowered to the same value, so only the message tells which of them ended the
    // download.
    o.batasKepala = std::chrono::milliseconds(300);
    o.batasDiam = std::chrono::milliseconds(300);
    Updater updater(o);
    const InfoUpdate info {QStringLiteral("1.4.0"), 0, m_sim.updateUrl(QStringLiteral("paket.zip")).toString(),
                           sha256(isi)};
    const Galat g = tangkap([&] { tunggu(updater.unduh(info)); });
    QCOMPARE(g.jenis, Jenis::Update);
    QCOMPARE(g.pesan, pesanDiSini(pesan, g.pesan));
}

void TstUpdater::unduhLanjut_data()
{
    QTest::addColumn<bool>("putusDulu"); // a download that broke off leaves its part first
    QTest::addColumn<QByteArray>("sisa"); // else, what lies in the target beforehand (null: nothing)
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<qint64>("ukuran"); // in the manifest; -1: the archive's own
    QTest::addColumn<QString>("galat");
    QTest::addColumn<bool>("adaRange");
    QTest::addColumn<int>("permintaan");

    const QByteArray isi = isiLanjut();
    const QString rusak = u"Berkas pembaruan rusak (checksum tidak cocok)."_s;
    // The last three columns of a row are the error text, whether a Range header is sent, and how
    // many requests the download makes.
    QTest::newRow("putus lalu dilanjutkan") << true << QByteArray() << QJsonObject() << qint64(-1) << QString() << true << 1;
    // The host ignores the Range header and sends the whole archive. The updater must then start
    // the file afresh within that one request, as appending would double the beginning.
    QTest::newRow("host tanpa Range") << true << QByteArray() << QJsonObject {{"kind", "no_range"}} << qint64(-1)
                                      << QString() << true << 1;
    // A complete file with the right checksum needs no request at all.
    QTest::newRow("sudah utuh") << false << isi << QJsonObject() << qint64(-1) << QString() << false << 0;
    // The size is right but the content is not. There is nothing left to resume, so the archive is
    // fetched whole, without a Range header.
    QTest::newRow("utuh tapi rusak") << false << acak(isi.size()) << QJsonObject() << qint64(-1) << QString() << false
                                     << 1;
    // The 1000 wrong bytes look like a usable part and are resumed; only the checksum of the
    // finished file reveals them.
    QTest::newRow("sisa rusak") << false << acak(1000) << QJsonObject() << qint64(-1) << rusak << true << 1;
    QTest::newRow("sisa lebih panjang") << false << acak(isi.size() + 5) << QJsonObject() << qint64(-1) << QString()
                                        << false << 1;
    // The 1000 bytes are genuine, but a size of 0 leaves the full length unknown, so the download
    // starts from the beginning.
    QTest::newRow("manifest tanpa ukuran") << false << isi.left(1000) << QJsonObject() << qint64(0) << QString() << false
                                           << 1;
    // The manifest says 262134 bytes while the archive has 262144, so it is refused for its size,
    // with a message different from that of a wrong checksum.
    QTest::newRow("lebih panjang dari manifest")
        << false << QByteArray() << QJsonObject() << qint64(isi.size() - 10)
        << u"Berkas pembaruan rusak (ukurannya tidak sesuai version.json)."_s << false << 1;
    QTest::newRow("sisa lebih panjang dari manifest")
        << false << isi.left(1000) << QJsonObject() << qint64(500)
        << u"Berkas pembaruan rusak (ukurannya tidak sesuai version.json)."_s << false << 1;
}

void TstUpdater::unduhLanjut()
{
    QFETCH(bool, putusDulu);
    QFETCH(QByteArray, sisa);
    QFETCH(QJsonObject, fault);
    QFETCH(qint64, ukuran);
    QFETCH(QString, galat);
    QFETCH(bool, adaRange);
    QFETCH(int, permintaan);

    const QByteArray isi = isiLanjut();
    QVERIFY(tulis(QDir(m_web.path()).filePath(QStringLiteral("lanjut.zip")), isi));
    InfoUpdate info {QStringLiteral("1.4.0"), 4, m_sim.updateUrl(QStringLiteral("lanjut.zip")).toString(), sha256(isi),
                     ukuran < 0 ? qint64(isi.size()) : ukuran};
    const QString target = QDir(opsi().dirTemp).filePath(info.namaArsip());
    Updater updater(opsi());
    qint64 ada = 0;
    if (putusDulu) {
        // The count of 1 uses the fault up on this first download, so the second one meets a
        // server that behaves.
        QVERIFY(m_sim.addFault(QJsonObject {{"path", "update/lanjut.zip"}, {"kind", "truncate"}, {"rate", 512 * 1024}, {"count", 1}}));
        const Galat g = tangkap([&] { tunggu(updater.unduh(info)); });
        QCOMPARE(g.pesan, u"Unduhan terputus: koneksi ke server pembaruan hilang."_s);
        // Where the transfer breaks is not fixed, so the length is measured. The test only demands
        // that something, but not everything, arrived, and that it is a true beginning of the
        // archive.
        ada = QFileInfo(target).size();
        QVERIFY2(ada > 0 && ada < isi.size(), qPrintable(QString::number(ada)));
        QCOMPARE(baca(target), isi.left(ada));
    } else if (!sisa.isNull()) {
        QVERIFY(tulis(target, sisa));
        ada = sisa.size();
    }
    if (!fault.isEmpty()) {
        fault.insert(QStringLiteral("path"), QStringLiteral("update/lanjut.zip"));
        QVERIFY(m_sim.addFault(fault));
    }

    // Counted after the broken download, so that only the requests of the download under test
    // enter the difference.
    const qsizetype sebelum = m_sim.requests(QStringLiteral("update/lanjut.zip")).size();
    QList<KemajuanUnduh> laporan;
    qsizetype permintaanSaatLaporanPertama = -1;
    QString hasil;
    const Galat g = tangkap([&] {
        // The first report also records how many requests the server had seen by then; the check
        // near the end needs this to prove that the report came before the request.
        hasil = tunggu(updater.unduh(info, [&](const KemajuanUnduh &k) {
            if (laporan.isEmpty())
                permintaanSaatLaporanPertama = m_sim.requests(QStringLiteral("update/lanjut.zip")).size();
            laporan << k;
        }));
    });
    QCOMPARE(g.pesan, galat);
    const QJsonArray semua = m_sim.requests(QStringLiteral("update/lanjut.zip"));
    QCOMPARE(int(semua.size() - sebelum), permintaan);
    QString range;
    if (permintaan > 0)
        for (const QJsonValue &h : semua.last()[u"headers"].toArray())
            if (h[0].toString().compare(u"Range", Qt::CaseInsensitive) == 0)
                range = h[1].toString();
    // The range begins at the first byte not yet there: 1000 bytes on disk ask for "bytes=1000-".
    // Rows without resuming must send no such header.
    QCOMPARE(range, adaRange ? u"bytes=%1-"_s.arg(ada) : QString());
    if (galat.isEmpty()) {
        QCOMPARE(baca(target), isi);
        QVERIFY(!laporan.isEmpty());
        QCOMPARE(laporan.last().diterima, qint64(isi.size()));
        // The part resumed is counted as there, not as received now.
        const bool dilanjutkan = adaRange && fault.isEmpty();
        // Three cases: a resumed part counts with its own length, a file already complete counts
        // whole (262144 with no request), and anything fetched from the start counts 0, which
        // includes the host that ignored the Range header.
        QCOMPARE(laporan.last().dilanjutkan, dilanjutkan ? ada : permintaan == 0 ? qint64(isi.size()) : 0);
    }
    // A part already there is told before the host is even asked, so the percentage never
    // falls back to 0 while the host answers.
    if (adaRange) {
        QVERIFY(!laporan.isEmpty());
        QCOMPARE(permintaanSaatLaporanPertama, sebelum);
        QCOMPARE(laporan.first().diterima, ada);
        QCOMPARE(laporan.first().dilanjutkan, ada);
    }
    // Whatever the reason for the failure, the file must go, or the next attempt would resume from
    // the same bad bytes.
    if (!galat.isEmpty()) {
        QVERIFY(!QFile::exists(target));
    }
}

void TstUpdater::bisaMemasangSendiri_data()
{
    QTest::addColumn<QString>("folder"); // "<baru>": a folder of the test's own
    QTest::addColumn<bool>("penanda");
    QTest::addColumn<bool>("bisa");

    QTest::newRow("folder sendiri") << u"<baru>"_s << false << true;
    QTest::newRow("dikelola paket") << u"<baru>"_s << true << false;
    QTest::newRow("belum ada") << u"<tidak ada>"_s << false << true;
#ifdef Q_OS_LINUX
    // Root may write anywhere by its mode bits, yet this folder takes no new file.
    QTest::newRow("menolak berkas baru") << u"/proc/self"_s << false << false;
#endif
}

void TstUpdater::bisaMemasangSendiri()
{
    QFETCH(QString, folder);
    QFETCH(bool, penanda);
    QFETCH(bool, bisa);
    OpsiUpdater o = opsi();
    // The placeholders are resolved here and not in the table, because Qt Test builds the table
    // before init has made the scratch folder.
    o.folder = folder == u"<baru>" ? m_scratch->filePath(u"tmp"_s)
             : folder == u"<tidak ada>" ? m_scratch->filePath(u"tidak-ada"_s)
                                        : folder;
    if (folder == u"<baru>")
        QVERIFY2(QDir(o.folder).exists(), qPrintable(o.folder));
    if (penanda)
        QVERIFY(tulis(QDir(o.folder).filePath(Updater::namaPenandaPaket()), "apt\n"));
    // Listed after the package marker is written, so the comparison below finds only what the
    // probe itself might leave.
    const QStringList sebelum = QDir(o.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(Updater(o).bisaMemasangSendiri(), bisa);
    // The probe leaves nothing behind.
    QCOMPARE(QDir(o.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), sebelum);
}

void TstUpdater::pasangProsesMasihJalan()
{
#ifdef Q_OS_WIN
    QSKIP("the Linux installer's script; tst_windows runs the Windows chain");
#endif
    // This test's own process never ends while the installer waits for it.
    const QString folder = m_scratch->filePath(QStringLiteral("Salvaro"));
    const QString dirTemp = opsi().dirTemp;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(tulis(QDir(folder).filePath(QStringLiteral("app.bin")), "lama"));
    const QString zip = QDir(dirTemp).filePath(QStringLiteral("salvaro-1.4.0+3.zip"));
    QVERIFY(tulis(zip, buatZip({{"app.bin", "baru"}})));
    OpsiUpdater o = opsi();
    o.exe = m_exe;
    o.folder = folder;
    o.pid = QCoreApplication::applicationPid();
    o.batasTungguDetik = 1;
    int kode = -1;
    // Takes the place of ending the process, which would end the test. The starting value -1 shows
    // that it was never called.
    o.keluar = [&kode](int k) { kode = k; };
    Updater updater(o);
    const Galat g = tangkap([&] { tunggu(updater.pasangDanMulaiUlang(zip, InfoUpdate {u"1.4.0"_s, 3, {}, {}})); });
    // Handing over succeeds although the installation will not: the waiting happens in the script,
    // so its failure appears only in the log.
    QCOMPARE(g.pesan, QString());
    QCOMPARE(kode, 0);
    const QString log = QDir(dirTemp).filePath(QStringLiteral("salvaro_update.log"));
    QVERIFY(QTest::qWaitFor([&] { return baca(log).contains("] GAGAL: "); }, 20000));
    QCOMPARE(pembaruan::hasilTerakhir(baca(log)).alasan,
             u"Salvaro masih berjalan setelah 1 detik; tidak ada berkas yang diganti."_s);
    // The replace turns the expected value into "lama", the content from before the attempt.
    QCOMPARE(baca(QDir(folder).filePath(QStringLiteral("app.bin"))), QByteArray("baru").replace("baru", "lama"));
    QVERIFY(QFile::exists(zip));
    // A program that is still running is not started a second time.
    QTest::qWait(1000);
    // An absence needs time to prove, hence the pause of one second after the log was finished.
    QVERIFY(!QFile::exists(m_penanda));
}

// Problems come back as a text in angle brackets instead of failing a check here, because the Qt
// Test macros return without a value and cannot be used in a function that gives one. The caller's
// comparison with the log then fails and shows that text. When `mulai` is given it replaces the
// direct installation, and `arsip` is not used.
QString TstUpdater::jalankanPemasang(const QString &arsip, const QString &folder, const QString &dirTemp,
                                     const std::function<QCoro::Task<>(Updater &)> &mulai)
{
    // A real process that ends soon, for the script to wait for.
    qint64 pid = 0;
    // Started detached so that it is no child of this process: an ended child would keep its
    // process id until collected, and the script would go on waiting for it.
    if (!QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("0.3")}, {}, &pid))
        return QStringLiteral("<sleep tidak jalan>");

    OpsiUpdater o = opsi();
    o.dirTemp = dirTemp;
    o.exe = m_exe;
    o.folder = folder;
    o.pid = pid;
    int kode = -1;
    o.keluar = [&kode](int k) { kode = k; };
    Updater updater(o);

    const InfoUpdate info {QStringLiteral("1.4.0"), 3, QString(), QString()};
    const Galat g = tangkap([&] { tunggu(mulai ? mulai(updater) : updater.pasangDanMulaiUlang(arsip, info)); });
    if (g.jenis != Jenis::Tidak)
        return QStringLiteral("<gagal mulai: %1>").arg(g.pesan);
    if (kode != 0)
        return QStringLiteral("<tidak keluar dengan 0>");

    const QString log = QDir(dirTemp).filePath(QStringLiteral("salvaro_update.log"));
    // Either outcome ends the wait; the file is read anew each time because another process is
    // writing it.
    const auto selesai = [&] {
        const QByteArray teks = baca(log);
        return teks.contains("] Berhasil\n") || teks.contains("] GAGAL: ");
    };
    if (!QTest::qWaitFor(selesai, 30000))
        return QStringLiteral("<log tidak selesai: %1>").arg(QString::fromUtf8(baca(log)));
    // The program is started again after the last log line, whatever the outcome.
    if (!QTest::qWaitFor([this] { return QFile::exists(m_penanda); }, 10000))
        return QStringLiteral("<tidak dimulai ulang>");
    return QString::fromUtf8(baca(log));
}

void TstUpdater::pasang_data()
{
    QTest::addColumn<QList<Entri>>("entri");
    QTest::addColumn<QByteArray>("mentah"); // archive bytes instead of entries
    QTest::addColumn<QString>("namaFolder");
    QTest::addColumn<QString>("namaTemp");
    QTest::addColumn<QString>("namaArsip");
    QTest::addColumn<bool>("berhasil");

    const QString folder = QStringLiteral("Salvaro");
    const QString temp = QStringLiteral("temp");
    const QString arsip = QStringLiteral("salvaro-1.4.0+3.zip");
    // A single top folder is taken off: Salvaro-1.4.0/app.bin lands as app.bin in the program
    // folder, the same result as in the next row.
    QTest::newRow("satu folder teratas") << QList<Entri> {{"Salvaro-1.4.0/", {}},
                                                          {"Salvaro-1.4.0/app.bin", "baru"},
                                                          {"Salvaro-1.4.0/lib/modul.so", "modul"}}
                                         << QByteArray() << folder << temp << arsip << true;
    QTest::newRow("berkas di akar") << QList<Entri> {{"app.bin", "baru"}, {"lib/modul.so", "modul"}} << QByteArray()
                                    << folder << temp << arsip << true;
    QTest::newRow("kutip dan spasi") << QList<Entri> {{"app.bin", "baru"}, {"lib/modul.so", "modul"}} << QByteArray()
                                     << QStringLiteral("Data'Baru app") << QStringLiteral("temp 'x' y") << arsip
                                     << true;
    // The folder names hold quotes, a line break and commands that would create a file named
    // dibobol if a shell ran any of them. The archive's name begins with a dash and contains
    // wildcards, so it could be taken for an option or a pattern.
    QTest::newRow("nama berbahaya") << QList<Entri> {{"app.bin", "baru"}, {"lib/modul.so", "modul"}} << QByteArray()
                                    << QStringLiteral("-a\"b $(touch dibobol) `touch dibobol`\n;touch dibobol #")
                                    << QStringLiteral("t $HOME \\ ' \" `touch dibobol`")
                                    << QStringLiteral("-salvaro [1] *.zip") << true;
    QTest::newRow("entri ../evil") << QList<Entri> {{"app.bin", "baru"}, {"../evil", "jahat"}} << QByteArray() << folder
                                   << temp << arsip << false;
    // Backslashes count as separators too, so this entry climbs out of the folder just as the one
    // before it does.
    QTest::newRow("entri ..\\evil") << QList<Entri> {{"app.bin", "baru"}, {"lib\\..\\..\\evil", "jahat"}}
                                    << QByteArray() << folder << temp << arsip << false;
    QTest::newRow("jalur absolut") << QList<Entri> {{"app.bin", "baru"}, {"<scratch>/evil", "jahat"}} << QByteArray()
                                   << folder << temp << arsip << false;
    QTest::newRow("tautan simbolik") << QList<Entri> {{"app.bin", "baru"}, {"lib", "<scratch>", true}} << QByteArray()
                                     << folder << temp << arsip << false;
    // The link comes first and the file is then written through it, which would place evil in the
    // scratch folder although its name contains no dots.
    QTest::newRow("tulis lewat tautan") << QList<Entri> {{"app.bin", "baru"},
                                                         {"lib", "<scratch>", true},
                                                         {"lib/evil", "jahat"}}
                                        << QByteArray() << folder << temp << arsip << false;
    QTest::newRow("bukan zip") << QList<Entri>() << QByteArray("ini bukan arsip") << folder << temp << arsip << false;
}

void TstUpdater::pasang()
{
#ifdef Q_OS_WIN
    QSKIP("the Linux installer's script; the Windows launcher chain is tested by tst_windows and wine_pembaruan");
#endif
    QFETCH(QList<Entri>, entri);
    QFETCH(QByteArray, mentah);
    QFETCH(QString, namaFolder);
    QFETCH(QString, namaTemp);
    QFETCH(QString, namaArsip);
    QFETCH(bool, berhasil);

    const QDir akar(m_scratch->path());
    // The table could not know the scratch path, so it is filled in here, both in names and in
    // link targets.
    for (Entri &e : entri) {
        e.nama.replace(QStringLiteral("<scratch>"), akar.path());
        e.isi.replace("<scratch>", akar.path().toUtf8());
    }
    QVERIFY(akar.mkpath(namaFolder));
    QVERIFY(akar.mkpath(namaTemp));
    const QString folder = akar.filePath(namaFolder);
    const QString dirTemp = akar.filePath(namaTemp);
    QVERIFY(tulis(QDir(folder).filePath(QStringLiteral("app.bin")), "lama"));
    // The archives contain no such file, so its survival shows that the installer lays the new
    // files over the folder instead of emptying it first.
    QVERIFY(tulis(QDir(folder).filePath(QStringLiteral("simpan.txt")), "tetap"));
    const QMap<QString, QByteArray> sebelum = isiFolder(folder);

    const QString zip = QDir(dirTemp).filePath(namaArsip);
    QVERIFY(tulis(zip, mentah.isEmpty() ? buatZip(entri) : mentah));
    // What an archive name read as a wildcard would pick instead.
    QVERIFY(tulis(QDir(dirTemp).filePath(QStringLiteral("-salvaro 1 x.zip")),
                  buatZip({{"app.bin", "palsu"}, {"palsu.txt", "palsu"}})));

    // A command hidden in a name would create its file in the working folder, so that is moved to
    // where the search at the end looks. It is set back afterwards, as the scratch folder is
    // deleted before the next row.
    const QString kerjaLama = QDir::currentPath();
    QDir::setCurrent(akar.path());
    const QString log = jalankanPemasang(zip, folder, dirTemp);
    QDir::setCurrent(kerjaLama);

    const QRegularExpressionMatch m = polaLog().match(log);
    QVERIFY2(m.hasMatch(), qPrintable(log));
    QCOMPARE(m.captured(1), QFileInfo(zip).absoluteFilePath());
    QCOMPARE(m.captured(2), QFileInfo(folder).absoluteFilePath());
    QVERIFY2(m.captured(3).startsWith(berhasil ? u"Berhasil" : u"GAGAL: "), qPrintable(m.captured(3)));

    // A refused archive must leave the folder exactly as it was, app.bin included, even though
    // each archive with entries also holds a good one.
    QMap<QString, QByteArray> harapan = sebelum;
    if (berhasil) {
        harapan.insert(QStringLiteral("app.bin"), "baru");
        harapan.insert(QStringLiteral("lib/modul.so"), "modul");
    }
    QCOMPARE(isiFolder(folder), harapan);
    // The archive is removed once installed and kept after a failure.
    QCOMPARE(QFile::exists(zip), !berhasil);
    // A refused archive leaves no work folder behind either.
    QCOMPARE(namaDi(dirTemp, QStringLiteral("salvaro_update_")), QStringList());
    // The attempt is remembered before the installer runs, whatever it then does.
    QCOMPARE(baca(QDir(opsi().dirData).filePath(QStringLiteral("pembaruan.json"))),
             QByteArray(R"({"versi":"1.4.0+3","percobaan":1,"log":0})"));
    QCOMPARE(namaDi(akar.path(), QStringLiteral("evil")), QStringList());
    QCOMPARE(namaDi(akar.path(), QStringLiteral("dibobol")), QStringList());
}

void TstUpdater::alurLengkap()
{
#ifdef Q_OS_WIN
    QSKIP("ends in the Linux installer's script; on Windows the whole update runs in wine_pembaruan");
#endif
    const QByteArray arsip = buatZip({{"Salvaro-99.0.0/app.bin", "baru"}, {"Salvaro-99.0.0/lib/modul.so", "modul"}});
    QVERIFY(tulis(QDir(m_web.path()).filePath(QStringLiteral("salvaro-99.0.0.zip")), arsip));
    QVERIFY(tulis(QDir(m_web.path()).filePath(QStringLiteral("version.json")),
                  manifest(QStringLiteral("99.0.0"), 0, m_sim.updateUrl(QStringLiteral("salvaro-99.0.0.zip")),
                           sha256(arsip).toUpper())));
    const QString folder = m_scratch->filePath(QStringLiteral("Salvaro"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(tulis(QDir(folder).filePath(QStringLiteral("app.bin")), "lama"));

    QString unduhan;
    // The archive's path is empty because it is known only after the download inside this
    // coroutine. The captured references hold, since the lambda lives until the call returns and
    // the task has finished by then.
    const QString log = jalankanPemasang({}, folder, opsi().dirTemp, [&](Updater &u) -> QCoro::Task<> {
        const std::optional<InfoUpdate> info = co_await u.cek();
        // Ends up as the "<gagal mulai: ...>" text in place of the log, so the check below prints
        // this reason.
        if (!info)
            throw UpdateException(u"tidak ada versi baru"_s);
        unduhan = co_await u.unduh(*info);
        co_await u.pasangDanMulaiUlang(unduhan, *info);
    });

    QVERIFY2(log.endsWith(u"] Berhasil\n"), qPrintable(log));
    // With build 0 the file name carries no "+0", unlike salvaro-1.4.0+3.zip for build 3.
    QCOMPARE(unduhan, QDir(opsi().dirTemp).filePath(QStringLiteral("salvaro-99.0.0.zip")));
    QCOMPARE(baca(QDir(folder).filePath(QStringLiteral("app.bin"))), QByteArray("baru"));
    QCOMPARE(baca(QDir(folder).filePath(QStringLiteral("lib/modul.so"))), QByteArray("modul"));
    QVERIFY(!QFile::exists(unduhan));
}

QTEST_GUILESS_MAIN(TstUpdater)
#include "tst_updater.moc"
