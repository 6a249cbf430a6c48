#include "satu_instans.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifndef Q_OS_WIN
#include <csignal>
#endif

using namespace Qt::StringLiterals;

namespace {

/// One start of the single-instance check in a process of its own (anak_instans).
class Anak
{
public:
    Anak(const QString &dir, const QStringList &argumen = {}, int batasMs = 15000)
    {
        m_proses.start(QStringLiteral(ANAK_INSTANS), QStringList {dir, QString::number(batasMs)} + argumen);
    }
    ~Anak()
    {
        if (m_proses.state() != QProcess::NotRunning) {
            m_proses.kill();
            m_proses.waitForFinished(5000);
        }
    }

    /// The next line it prints, or "<tidak ada>" when none comes.
    QString baris(int batasMs = 20000)
    {
        while (!m_proses.canReadLine())
            if (!m_proses.waitForReadyRead(batasMs))
                return m_proses.canReadLine() ? baris(0) : u"<tidak ada>"_s;
        return QString::fromUtf8(m_proses.readLine()).chopped(1).remove(u'\r');
    }
    void perintah(const QByteArray &p)
    {
        m_proses.write(p + '\n');
        m_proses.waitForBytesWritten(5000);
    }
    /// Its exit code once it ended by itself, or -1.
    int kode(int batasMs = 20000)
    {
        if (!m_proses.waitForFinished(batasMs) && m_proses.state() != QProcess::NotRunning)
            return -1;
        return m_proses.exitStatus() == QProcess::NormalExit ? m_proses.exitCode() : -1;
    }
    [[nodiscard]] bool berjalan() const { return m_proses.state() != QProcess::NotRunning; }

    /// Ends it as kill -9 does: nothing of it runs, its lock file stays.
    void bunuh()
    {
#ifdef Q_OS_WIN
        m_proses.kill(); // TerminateProcess
#else
        ::kill(pid_t(m_proses.processId()), SIGKILL);
#endif
        m_proses.waitForFinished(5000);
    }

private:
    QProcess m_proses;
};

} // namespace

/// @brief One program per user and data folder, with real processes: hand-over, a lock left by a
/// killed program, a program that is closing, one that does not answer, and folders side by side.
class TstSatuInstans : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serahTerima_data();
    void serahTerima();
    void kunciYangDibunuhDiambilAlih();
    void kunciBerPidSendiri();
    void menungguYangBerakhir();
    void pemegangDiamTidakDitemani();
    void duaFolderBerdampingan();
    void satuNamaUntukSatuFolder_data();
    void satuNamaUntukSatuFolder();
};

void TstSatuInstans::serahTerima_data()
{
    QTest::addColumn<QStringList>("argumen");
    QTest::newRow("tanpa argumen") << QStringList();
    QTest::newRow("opsi program") << QStringList {u"--data-dir"_s, u"C:\\Data Kasir"_s, u"--api-url=https://x.id/"_s};
    QTest::newRow("kosong, spasi dan huruf lain")
        << QStringList {QString(), u"  dua  spasi "_s, u"Bü 日本"_s, QString()};
}

void TstSatuInstans::serahTerima()
{
    QFETCH(QStringList, argumen);
    QTemporaryDir dir;
    Anak pertama(dir.path());
    QCOMPARE(pertama.baris(), u"utama"_s);

    Anak kedua(dir.path(), argumen);
    QCOMPARE(kedua.baris(), u"diteruskan"_s);
    QCOMPARE(kedua.kode(), 0);
    QCOMPARE(pertama.baris(), (QStringList {u"diminta"_s} + argumen).join(u'\t'));
    QVERIFY(pertama.berjalan());

    // The running one keeps the folder for every later start, not only the first.
    Anak ketiga(dir.path(), {u"lagi"_s});
    QCOMPARE(ketiga.baris(), u"diteruskan"_s);
    QCOMPARE(pertama.baris(), u"diminta\tlagi"_s);
}

void TstSatuInstans::kunciYangDibunuhDiambilAlih()
{
    QTemporaryDir dir;
    {
        Anak dibunuh(dir.path());
        QCOMPARE(dibunuh.baris(), u"utama"_s);
        dibunuh.bunuh();
    }
    QVERIFY(QFile::exists(dir.filePath(u"salvaro.lock"_s)));

    Anak berikut(dir.path());
    QCOMPARE(berikut.baris(), u"utama"_s);
    // ... and it is reachable where the killed one's socket was.
    Anak kedua(dir.path(), {u"x"_s});
    QCOMPARE(kedua.baris(), u"diteruskan"_s);
    QCOMPARE(berikut.baris(), u"diminta\tx"_s);
}

void TstSatuInstans::kunciBerPidSendiri()
{
    // A killed predecessor whose process id is now this process's: its lock file as it left it.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"salvaro.lock"_s);
    QByteArray isi;
    {
        QLockFile kunci(path);
        QVERIFY(kunci.tryLock(0));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        isi = f.readAll();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(isi), isi.size());
    f.close();

    SatuInstans instans(dir.path());
    QCOMPARE(instans.mulai({}, std::chrono::milliseconds(300)), SatuInstans::Hasil::utama);
}

void TstSatuInstans::menungguYangBerakhir()
{
    // As at the restart of an update: the new start comes while the old one is still going.
    QTemporaryDir dir;
    Anak lama(dir.path());
    QCOMPARE(lama.baris(), u"utama"_s);
    lama.perintah("akhiri");
    QCOMPARE(lama.baris(), u"berakhir"_s);

    Anak baru(dir.path(), {u"--data-dir"_s, dir.path()});
    QCOMPARE(lama.baris(), u"menunggu"_s);
    QVERIFY(baru.berjalan());
    lama.perintah("selesai");
    QCOMPARE(lama.kode(), 0);
    QCOMPARE(baru.baris(), u"utama"_s);

    Anak berikut(dir.path());
    QCOMPARE(berikut.baris(), u"diteruskan"_s);
    QCOMPARE(baru.baris(), u"diminta"_s);
}

void TstSatuInstans::pemegangDiamTidakDitemani()
{
    QTemporaryDir dir;
    Anak beku(dir.path());
    QCOMPARE(beku.baris(), u"utama"_s);
    beku.perintah("beku");
    QCOMPARE(beku.baris(), u"beku"_s);

    Anak kedua(dir.path(), {}, 500);
    const QString hasil = kedua.baris();
    QVERIFY2(hasil.startsWith(u"gagal\tSalvaro lain sedang memakai folder data ini"_s), qPrintable(hasil));
    QCOMPARE(kedua.kode(), 1);
}

void TstSatuInstans::duaFolderBerdampingan()
{
    QTemporaryDir dirA;
    QTemporaryDir dirB;
    Anak a(dirA.path());
    QCOMPARE(a.baris(), u"utama"_s);
    Anak b(dirB.path());
    QCOMPARE(b.baris(), u"utama"_s);

    Anak keB(dirB.path(), {u"ke-b"_s});
    QCOMPARE(keB.baris(), u"diteruskan"_s);
    QCOMPARE(b.baris(), u"diminta\tke-b"_s);
    Anak keA(dirA.path(), {u"ke-a"_s});
    QCOMPARE(keA.baris(), u"diteruskan"_s);
    QCOMPARE(a.baris(), u"diminta\tke-a"_s);
}

void TstSatuInstans::satuNamaUntukSatuFolder_data()
{
    QTest::addColumn<QString>("sebutan"); // how the same folder is written
    QTest::newRow("garis miring di akhir") << u"data/"_s;
    QTest::newRow("lewat folder induk") << u"lain/../data"_s;
    QTest::newRow("titik") << u"./data"_s;
#ifdef Q_OS_WIN
    QTest::newRow("huruf besar") << u"DATA"_s;
#else
    QTest::newRow("tautan") << u"tautan"_s;
#endif
}

void TstSatuInstans::satuNamaUntukSatuFolder()
{
    QFETCH(QString, sebutan);
    QTemporaryDir akar;
    const QDir d(akar.path());
    QVERIFY(d.mkpath(u"data"_s));
    QVERIFY(d.mkpath(u"lain"_s));
#ifndef Q_OS_WIN
    QVERIFY(QFile::link(d.filePath(u"data"_s), d.filePath(u"tautan"_s)));
#endif
    const QString nama = SatuInstans::namaSoket(d.filePath(u"data"_s));
    QCOMPARE(SatuInstans::namaSoket(d.filePath(sebutan)), nama);
    QVERIFY(SatuInstans::namaSoket(d.filePath(u"lain"_s)) != nama);
}

QTEST_GUILESS_MAIN(TstSatuInstans)
#include "tst_satu_instans.moc"
