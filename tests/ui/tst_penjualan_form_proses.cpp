#include "draft_store.h"
#include "local_store.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

/// What survives the end of the process: a window closed right after typing, and kills at any moment.
class TstPenjualanFormProses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tutupJendelaMenyimpan();
    void dibunuhKapanSaja();
};

void TstPenjualanFormProses::tutupJendelaMenyimpan()
{
    QTemporaryDir dir;
    QProcess anak;
    anak.start(QStringLiteral(ANAK_FORM), {u"tutup"_s, dir.path()});
    QVERIFY(anak.waitForFinished(15000));
    QCOMPARE(anak.exitStatus(), QProcess::NormalExit);
    QCOMPARE(anak.exitCode(), 0);

    localstore::setDirektoriData(dir.path());
    bool rusak = true;
    const Json semua = DraftStore::_bacaSemua(&rusak);
    QVERIFY(!rusak);
    const Json &milik = nilai::anggota(semua, "QTN|kasir");
    QVERIFY(milik.is_object());
    QCOMPARE(int(milik.size()), 1);
    QCOMPARE(nilai::_s(nilai::anggota(milik.begin().value(), "data"), "nama"), u"Diketik Terakhir"_s);
    localstore::setDirektoriData(QString());
}

void TstPenjualanFormProses::dibunuhKapanSaja()
{
    QTemporaryDir dir;
    localstore::setDirektoriData(dir.path());
    for (int kali = 0; kali < 30; ++kali) {
        QProcess anak;
        anak.start(QStringLiteral(ANAK_FORM), {u"simpan"_s, dir.path()});
        QVERIFY(anak.waitForStarted());
        // Once the first batch is on disk, kill it at a random moment of the next writes.
        while (!anak.canReadLine())
            QVERIFY(anak.waitForReadyRead(15000));
        QTest::qSleep(QRandomGenerator::global()->bounded(1, 120));
#ifdef Q_OS_WIN
        anak.kill(); // TerminateProcess: no handler runs, as with SIGKILL
#else
        ::kill(pid_t(anak.processId()), SIGKILL);
#endif
        QVERIFY(anak.waitForFinished(5000));

        bool rusak = true;
        const Json semua = DraftStore::_bacaSemua(&rusak);
        QVERIFY2(!rusak, qPrintable(u"berkas rusak setelah pembunuhan ke-%1"_s.arg(kali + 1)));
        // Every run adds its own 50 drafts, each batch written whole.
        QCOMPARE(int(nilai::anggota(semua, "QTN|kasir").size()), 50 * (kali + 1));
    }
    const QStringList sisa = QDir(dir.path()).entryList({u"drafts.json.rusak-*"_s}, QDir::Files);
    QVERIFY(sisa.isEmpty());
    localstore::setDirektoriData(QString());
}

QTEST_GUILESS_MAIN(TstPenjualanFormProses)
#include "tst_penjualan_form_proses.moc"
