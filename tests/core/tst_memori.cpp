// The program's heap: on the allocator it ships with (this test links it as the program does), a
// big list built on workers and freed comes back to the system.
#include "memori.h"

#include <QFile>
#include <QString>
#include <QTest>
#include <QThread>

#include <cstring>
#include <memory>
#include <vector>

namespace {

double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> kolom = f.readAll().split(' ');
    return kolom.size() > 1 ? kolom[1].toDouble() * 4096 / (1024.0 * 1024.0) : -1;
}

// About the shape of a loaded list: many small records, each with a few short texts.
std::vector<QString> bangunDaftar(int n)
{
    std::vector<QString> d;
    d.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        d.push_back(QString::number(i).repeated(8 + i % 24));
    return d;
}

} // namespace

class TstMemori : public QObject
{
    Q_OBJECT

private slots:
    void pengalokasiProgram()
    {
#if defined(Q_OS_LINUX)
        QCOMPARE(QByteArray(memori::pengalokasi()), QByteArray("jemalloc"));
#else
        QVERIFY(std::strlen(memori::pengalokasi()) > 0);
#endif
    }

    // Built on two workers, freed on a third, as the booking list is; the UI thread keeps its own
    // heap and allocates meanwhile.
    void daftarBesarKembali()
    {
#if !defined(Q_OS_LINUX)
        QSKIP("resident memory is read from /proc");
#else
        memori::heapSendiri();
        memori::kembalikan();
        const double awal = rssMiB();
        std::vector<std::unique_ptr<std::vector<QString>>> daftar(2);
        std::vector<QString> milikUi;
        {
            std::unique_ptr<QThread> a(QThread::create([&] { daftar[0] = std::make_unique<std::vector<QString>>(bangunDaftar(150'000)); }));
            std::unique_ptr<QThread> b(QThread::create([&] { daftar[1] = std::make_unique<std::vector<QString>>(bangunDaftar(150'000)); }));
            a->start();
            b->start();
            for (int i = 0; i < 20'000; ++i)
                milikUi.push_back(QString::number(i));
            a->wait();
            b->wait();
        }
        const double penuh = rssMiB();
        QVERIFY2(penuh - awal > 40, qPrintable(QStringLiteral("daftar hanya %1 MiB").arg(penuh - awal)));
        std::unique_ptr<QThread> lepas(QThread::create([&] {
            daftar.clear();
            memori::kembalikan();
        }));
        lepas->start();
        lepas->wait();
        const double sesudah = rssMiB();
        // What the UI thread still holds is small; the list's pages are back.
        QVERIFY2(sesudah - awal < 8, qPrintable(QStringLiteral("awal %1 MiB, dengan daftar %2 MiB, sesudah %3 MiB")
                                                       .arg(awal).arg(penuh).arg(sesudah)));
#endif
    }
};

QTEST_GUILESS_MAIN(TstMemori)
#include "tst_memori.moc"
