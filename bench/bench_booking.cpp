// Booking list figures at --scale 25, period "Semua" (75 000 bookings): the load through the screen's
// controller (longest UI-thread stall, added resident memory), then on the saved answer our
// parse + map + sort against V8's, and a keystroke, chip change and column click against V8's filter.
// The V8 peers are looked for in $PEERS_DIR (default ../shared/peers).
#include "kredensial_memori.h"
#include "auth_service.h"
#include "booking_list_controller.h"
#include "config.h"
#include "detak.h"
#include "credential_store.h"
#include "local_store.h"
#include "nexora_api.h"
#include "nexorasim.h"
#include "tunggu.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <cstdio>

namespace {

void tungguMuat(BookingListController &c)
{
    if (!c.memuat())
        return;
    QEventLoop loop;
    QObject::connect(&c, &BookingListController::memuatChanged, &loop, [&] {
        if (!c.memuat())
            loop.quit();
    });
    loop.exec();
}

void jalanSelama(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> b = f.readAll().split(' ');
    return b.size() > 1 ? b[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

QString node(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("node"), args);
    if (!p.waitForFinished(600000))
        return QStringLiteral("(node tidak selesai)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

double angka(const QString &teks, const QString &pola)
{
    const auto m = QRegularExpression(pola).match(teks);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

// Times every event the UI thread handles: the longest one is the UI thread's own stall, apart from
// the time the system gives to other threads and processes (the server and the parse workers here).
class AplikasiUkur : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject *o, QEvent *e) override
    {
        if (!ukur || QThread::currentThread() != thread() || kedalaman > 0)
            return QGuiApplication::notify(o, e);
        ++kedalaman;
        QElapsedTimer t;
        t.start();
        const bool r = QGuiApplication::notify(o, e);
        terlama = std::max(terlama, t.nsecsElapsed());
        --kedalaman;
        return r;
    }
    bool ukur = false;
    qint64 terlama = 0;

private:
    int kedalaman = 0;
};

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AplikasiUkur app(argc, argv);
    const double skala = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 25.0;
    const QString kueri = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("sri wi");
    const QString peers = qEnvironmentVariable("PEERS_DIR", QStringLiteral("../shared/peers"));

    QTemporaryDir dir;
    localstore::setDirektoriData(dir.path());
    KredensialMemori store;
    CredentialStore::setInstance(&store);

    NexoraSim sim({QStringLiteral("--scale"), QString::number(skala)});
    QString galat;
    if (!sim.start(&galat)) {
        std::fprintf(stderr, "nexora-sim tidak dapat dijalankan: %s\n", qPrintable(galat));
        return 1;
    }
    config::setApiUrl(sim.apiUrl(QString()).adjusted(QUrl::StripTrailingSlash));
    const UserSession sesi =
        tunggu(AuthService().login(QStringLiteral("QTN"), QStringLiteral("admin"), QStringLiteral("admin123"))).session;

    // 1. The screen loads "Semua": the longest gap between ticks of a 1 ms timer on the UI thread.
    BookingListController c(sesi);
    c.mulai();
    tungguMuat(c);
    const double rssAwal = rssMiB();
    // What the machine itself does to a 1 ms timer, before anything loads: the floor of the stall figure.
    auto jedaTerlamaSelama = [](int ms) {
        Detak d;
        d.mulai();
        jalanSelama(ms);
        return d.terlamaMs();
    };
    const double jedaDiam = jedaTerlamaSelama(3000);
    // One load: the longest gap between ticks of a 1 ms timer and the longest single event on the
    // UI thread, from the request until the list is shown and the stored copy written.
    struct Muat
    {
        double ms = 0, jeda = 0, kejadian = 0;
    };
    auto ukurMuat = [&](const std::function<void()> &mulaiMuat) {
        Detak detak;
        QElapsedTimer jam;
        Muat m;
        app.terlama = 0;
        app.ukur = true;
        jam.start();
        detak.mulai();
        mulaiMuat();
        tungguMuat(c);
        m.ms = jam.nsecsElapsed() / 1e6;
        jalanSelama(400);
        detak.berhenti();
        app.ukur = false;
        m.jeda = detak.terlamaMs();
        m.kejadian = app.terlama / 1e6;
        return m;
    };
    const Muat pertama = ukurMuat([&] { c.pilihPeriode(int(Periode::semua)); });
    // Includes what the cache write still held; measured once it is written.
    const double rssDimuat = rssMiB();
    // Reloads replace a list of the same size: the old one goes while the new one comes.
    const Muat ulang1 = ukurMuat([&] { c.segarkan(); });
    const Muat ulang2 = ukurMuat([&] { c.segarkan(); });
    if (!c.susunan()) {
        std::fprintf(stderr, "daftar tidak termuat: %s\n", qPrintable(c.galat()));
        return 1;
    }

    // 2. The saved answer: the stored copy of that request is the answer as received.
    QString file;
    qint64 besar = 0;
    for (const QFileInfo &fi : QDir(dir.path()).entryInfoList({QStringLiteral("cache_*.json")}, QDir::Files)) {
        if (fi.size() > besar) {
            besar = fi.size();
            file = fi.absoluteFilePath();
        }
    }
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray body = f.readAll();
    if (const QString simpan = qEnvironmentVariable("BENCH_SIMPAN"); !simpan.isEmpty())
        QFile::copy(file, simpan);

    std::printf("Daftar booking \"Semua\": %lld booking, jawaban %.1f MB\n", static_cast<long long>(c.susunan()->size()),
                body.size() / 1e6);
    std::printf("  muat lewat controller (jaringan + urai + peta + semua urutan): %.0f ms; muat ulang: %.0f, %.0f ms\n",
                pertama.ms, ulang1.ms, ulang2.ms);
    std::printf("  jeda terlama thread UI selama memuat: %.1f ms; muat ulang: %.1f, %.1f ms (batas 16); "
                "tanpa kerja apa pun, 3 s: %.1f ms\n",
                pertama.jeda, ulang1.jeda, ulang2.jeda, jedaDiam);
    std::printf("  kejadian terlama di thread UI selama memuat: %.1f ms; muat ulang: %.1f, %.1f ms (batas 16)\n",
                pertama.kejadian, ulang1.kejadian, ulang2.kejadian);
    std::printf("  RSS: %.0f MiB sebelum, %.0f MiB sesudah dimuat: +%.0f MiB (batas 150)\n", rssAwal, rssDimuat,
                rssDimuat - rssAwal);

    // 3. Parse + map + sort by booking date, best of 5, as the V8 peer does it.
    constexpr int ulang = 5;
    double terbaik = 1e18, terbaikSusun = 1e18, terbaikNlohmann = 1e18;
    for (int i = 0; i < ulang; ++i) {
        QElapsedTimer t;
        t.start();
        NexoraApi::Urai u = uraiDaftarBooking(body);
        QList<BookingRingkas> l = std::move(*std::static_pointer_cast<QList<BookingRingkas>>(u.hasil));
        // Sorted as the list screen sorts, and as V8 sorts its array: references, not the records.
        std::vector<int> urut(size_t(l.size()));
        std::iota(urut.begin(), urut.end(), 0);
        std::stable_sort(urut.begin(), urut.end(), [&l](int a, int b) {
            return daftarBooking::banding(l[a], l[b], daftarBooking::Kolom::tanggal, false);
        });
        terbaik = std::min(terbaik, t.nsecsElapsed() / 1e6);
        QElapsedTimer s;
        s.start();
        const daftarBooking::Susunan susunan(std::move(l));
        terbaikSusun = std::min(terbaikSusun, s.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer t;
        t.start();
        QList<BookingRingkas> l;
        (void)uraiDaftar(body, "list_booking", [&](const Json &e) { l.append(BookingRingkas::fromJson(e)); });
        terbaikNlohmann = std::min(terbaikNlohmann, t.nsecsElapsed() / 1e6);
    }
    const QString v8List = node({peers + QStringLiteral("/v8-list.js"), file, QStringLiteral("list_booking"),
                                 QStringLiteral("book_tgl")});
    const double msV8 = angka(v8List, QStringLiteral(R"(best of \d+: ([\d.]+) ms)"));
    std::printf("  urai + peta + urut tanggal (simdjson), terbaik dari %d: %.0f ms (%.0f MB/s)\n", ulang, terbaik,
                body.size() / 1e6 / (terbaik / 1000));
    std::printf("  V8 (%s): %s\n", "v8-list.js", qPrintable(v8List));
    std::printf("  => kita %.1fx lebih cepat dari V8 (target >= 3x)\n", msV8 / terbaik);
    std::printf("  + siapkan urutan ketujuh kolom (di pekerja): %.0f ms\n", terbaikSusun);
    std::printf("  (pembaca nlohmann yang lama, urai + peta saja: %.0f ms)\n", terbaikNlohmann);

    // 4. A keystroke: re-filter, re-sort and the model update, typing the query one character at a time.
    QList<double> ketik;
    for (int r = 0; r < ulang; ++r) {
        c.setCari(QString());
        for (qsizetype i = 1; i <= kueri.size(); ++i) {
            QElapsedTimer t;
            t.start();
            c.setCari(kueri.left(i));
            ketik.append(t.nsecsElapsed() / 1e6);
        }
    }
    const qsizetype tampil = c.model()->rowCount();
    c.setCari(QString());
    const QString v8Filter = node({peers + QStringLiteral("/v8-filter.js"), file, kueri});
    const double msV8Filter = angka(v8Filter, QStringLiteral(R"(median ([\d.]+) ms)"));
    std::printf("Ketik \"%s\" (%d kali): median %.2f ms per ketukan, maks %.2f ms; %lld tampil di akhir (batas 16 ms)\n",
                qPrintable(kueri), ulang, median(ketik), *std::max_element(ketik.begin(), ketik.end()),
                static_cast<long long>(tampil));
    std::printf("  V8 (v8-filter.js): %s\n", qPrintable(v8Filter));
    std::printf("  => kita %.1fx lebih cepat dari V8 per ketukan\n", msV8Filter / median(ketik));

    // 5. A chip and a column click over the whole list.
    QList<double> chip, kolom;
    for (int r = 0; r < ulang; ++r) {
        for (int s : {0, 1, 2, -1}) {
            QElapsedTimer t;
            t.start();
            c.pilihStatus(s);
            chip.append(t.nsecsElapsed() / 1e6);
        }
        for (auto k : {daftarBooking::Kolom::konsumen, daftarBooking::Kolom::total, daftarBooking::Kolom::unit,
                       daftarBooking::Kolom::tanggal, daftarBooking::Kolom::tanggal}) {
            QElapsedTimer t;
            t.start();
            c.klikKolom(int(k));
            kolom.append(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("Chip status: median %.2f ms, maks %.2f ms (batas 16)\n", median(chip),
                *std::max_element(chip.begin(), chip.end()));
    std::printf("Klik kolom: median %.2f ms, maks %.2f ms (batas 30)\n", median(kolom),
                *std::max_element(kolom.begin(), kolom.end()));

    CredentialStore::setInstance(nullptr);
    return 0;
}
