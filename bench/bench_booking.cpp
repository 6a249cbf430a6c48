// Booking list figures at --scale 25, period "Semua" (75 000 bookings): ten loads over HTTPS through the
// screen's controller (longest UI-thread stall against an idle ticker, resident memory after and
// at its peak), then on the saved answer our parse + map + sort against V8's, with every core and
// on one, and a keystroke, chip change and column click against V8's filter.
// The V8 peers are looked for in $PEERS_DIR (default ../shared/peers).
#include "kredensial_memori.h"
#include "auth_service.h"
#include "booking_list_controller.h"
#include "config.h"
#include "detak.h"
#include "bingkai.h"
#include "hasil.h"
#include "lingkungan.h"
#include "navigator.h"
#include "rujukan.h"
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
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <numeric>
#include <cstdio>

using namespace Qt::StringLiterals;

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

// Until the work a load leaves behind is done (the stored copy written, the replaced list freed and
// its memory given back), the event loop and so the ticker running all along.
void tungguLatar()
{
    QElapsedTimer jam;
    jam.start();
    while (jam.elapsed() < 10'000
           && (QThreadPool::globalInstance()->activeThreadCount() > 0
               || !localstore::tungguAntrian(std::chrono::milliseconds(0))))
        jalanSelama(5);
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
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
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AplikasiUkur app(argc, argv);
    Aplikasi::siapkanProses();
    const double skala = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 25.0;
    const QString kueri = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("sri wi");
    const QString peers = rujukan::folderPeers();

    QTemporaryDir dir;
    localstore::setDirektoriData(dir.path());
    KredensialMemori store;
    CredentialStore::setInstance(&store);

    // Over HTTPS, as a real back office is reached (plain HTTP is accepted on loopback only), unless
    // BENCH_HTTP is set: Qt reads plain HTTP unbuffered, a socket's whole backlog of megabytes in
    // one system call that holds a processor.
    const bool https = !qEnvironmentVariableIsSet("BENCH_HTTP");
    QTemporaryDir dirTls;
    QStringList argSim = {QStringLiteral("--scale"), QString::number(skala)};
    if (https) {
        const QStringList tls = NexoraSim::tlsArguments(dirTls.path());
        if (tls.isEmpty()) {
            std::fprintf(stderr, "sertifikat sementara tidak dapat dibuat (openssl)\n");
            return 1;
        }
        argSim += tls;
    }
    NexoraSim sim(argSim);
    QString galat;
    if (!sim.start(&galat)) {
        std::fprintf(stderr, "nexora-sim tidak dapat dijalankan: %s\n", qPrintable(galat));
        return 1;
    }
    config::setApiUrl(sim.apiUrl(QString()).adjusted(QUrl::StripTrailingSlash));
    const UserSession sesi =
        tunggu(AuthService().login(QStringLiteral("QTN"), QStringLiteral("admin"), QStringLiteral("admin123"))).session;

    // 1. The screen loads "Semua" ten times: the longest gap between ticks of a 1 ms timer on the UI
    // thread, the longest single event there, and the resident memory after and at most during each.
    BookingListController c(sesi);
    c.mulai();
    tungguMuat(c);
    jalanSelama(400);
    const double rssAwal = hasil::rssMiB();
    struct Muat
    {
        double ms = 0, detak = 0, jeda = 0, kejadian = 0, sebelum = 0, rss = 0, puncak = -1;
    };
    auto ukurMuat = [&](const std::function<void()> &mulaiMuat) {
        Detak detak;
        QElapsedTimer jam;
        Muat m;
        m.sebelum = hasil::rssMiB();
        const bool adaPuncak = hasil::mulaiPuncak();
        app.terlama = 0;
        app.ukur = true;
        jam.start();
        detak.mulai();
        mulaiMuat();
        tungguMuat(c);
        m.ms = jam.nsecsElapsed() / 1e6;
        // Includes what the cache write still held; measured once it is written.
        jalanSelama(400);
        tungguLatar();
        detak.berhenti();
        m.detak = jam.nsecsElapsed() / 1e6;
        app.ukur = false;
        m.jeda = detak.terlamaMs();
        m.kejadian = app.terlama / 1e6;
        m.rss = hasil::rssMiB();
        if (adaPuncak)
            m.puncak = hasil::puncakMiB();
        return m;
    };
    // The first load changes the period; the other nine reload it, replacing a list of the same size.
    constexpr int kaliMuat = 10;
    QList<Muat> muat;
    muat.append(ukurMuat([&] { c.pilihPeriode(int(Periode::semua)); }));
    for (int i = 1; i < kaliMuat; ++i)
        muat.append(ukurMuat([&] { c.segarkan(); }));
    if (!c.susunan()) {
        std::fprintf(stderr, "daftar tidak termuat: %s\n", qPrintable(c.galat()));
        return 1;
    }
    // What the machine itself does to the same 1 ms timer with no work at all, in this run and for
    // as long as it ticked through the loads (the longest of more gaps is longer): the floor of the
    // stall figure, which on a busy machine is far above 1 ms.
    double jedaDiam = 0;
    {
        const double lama = std::accumulate(muat.cbegin(), muat.cend(), 0.0,
                                            [](double n, const Muat &m) { return n + m.detak; });
        Detak d;
        d.mulai();
        jalanSelama(int(lama));
        jedaDiam = d.terlamaMs();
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
    const double besarMiB = body.size() / (1024.0 * 1024.0);

    std::printf("Daftar booking \"Semua\": %lld booking, jawaban %.1f MB (beban %s)\n",
                static_cast<long long>(c.susunan()->size()), body.size() / 1e6, qPrintable(hasil::beban()));
    double jedaTerlama = 0, kejadianTerlama = 0, selisihTerbesar = 0, puncakTerbesar = 0;
    for (int i = 0; i < muat.size(); ++i) {
        const Muat &m = muat[i];
        std::printf("  muat %2d: %5.0f ms, jeda terlama %5.1f ms, kejadian terlama %5.1f ms, RSS sesudah %4.0f MiB, "
                    "puncak %4.0f MiB\n",
                    i + 1, m.ms, m.jeda, m.kejadian, m.rss, m.puncak);
        jedaTerlama = std::max(jedaTerlama, m.jeda);
        kejadianTerlama = std::max(kejadianTerlama, m.kejadian);
        selisihTerbesar = std::max(selisihTerbesar, m.rss - muat[0].rss);
        puncakTerbesar = std::max(puncakTerbesar, m.puncak - m.sebelum);
    }
    std::printf("  tanpa kerja apa pun, selama detak ke-10 muat: jeda terlama %.1f ms; RSS sebelum dimuat %.0f MiB\n",
                jedaDiam, rssAwal);
    hasil::catat(u"jeda terlama thread UI selama 10 muat"_s, hasil::ms(jedaTerlama),
                 u"detak tanpa kerja "_s + hasil::ms(jedaDiam), u"<= 16 ms atau <= tanpa kerja"_s,
                 jedaTerlama <= std::max(16.0, jedaDiam));
    hasil::catat(u"kejadian terlama thread UI selama 10 muat"_s, hasil::ms(kejadianTerlama), {}, u"<= 16 ms"_s,
                 kejadianTerlama <= 16.0);
    hasil::catat(u"RSS sesudah muat 2..10 di atas sesudah muat 1"_s, hasil::mib(selisihTerbesar), {},
                 u"<= 30 MiB"_s, selisihTerbesar <= 30.0);
    // The list's own size: what the first load added and keeps.
    const double besarDaftar = muat[0].rss - rssAwal;
    if (muat[0].puncak >= 0)
        hasil::catat(u"puncak RSS selama muat di atas RSS tepat sebelum muat itu"_s, hasil::mib(puncakTerbesar),
                     u"daftar "_s + hasil::mib(besarDaftar) + u", jawaban "_s + hasil::mib(besarMiB),
                     u"<= 1.5x daftar"_s, puncakTerbesar <= 1.5 * besarDaftar);

    // 3. Parse + map + sort by booking date, best of 5, as the V8 peer does it: with every core,
    // then with ours and V8 alike on processor 1 alone.
    constexpr int ulang = 5;
    double terbaikSusun = 1e18, terbaikNlohmann = 1e18;
    const auto uraiPetaUrut = [&] {
        double terbaik = 1e18;
        for (int i = 0; i < ulang; ++i) {
            QElapsedTimer t;
            t.start();
            NexoraApi::Urai u = uraiDaftarBooking(body);
            QList<BookingRingkas> l = std::move(*std::static_pointer_cast<QList<BookingRingkas>>(u.hasil));
            // Sorted as the list screen sorts, and as V8 sorts its array: references, not the records.
            const std::vector<int> urut = daftarBooking::urutNaik(l, daftarBooking::Kolom::tanggal);
            terbaik = std::min(terbaik, t.nsecsElapsed() / 1e6);
            QElapsedTimer s;
            s.start();
            {
                const daftarBooking::Susunan susunan(std::move(l));
                terbaikSusun = std::min(terbaikSusun, s.nsecsElapsed() / 1e6);
            }
            // The list is freed on a worker; that belongs to no run, so it must not overlap the next.
            QThreadPool::globalInstance()->waitForDone();
        }
        return terbaik;
    };
    const double terbaik = uraiPetaUrut();
    const double terbaikSatu = hasil::diSatuInti(uraiPetaUrut);
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer t;
        t.start();
        QList<BookingRingkas> l;
        (void)uraiDaftar(body, "list_booking", [&](const Json &e) { l.append(BookingRingkas::fromJson(e)); });
        terbaikNlohmann = std::min(terbaikNlohmann, t.nsecsElapsed() / 1e6);
    }
    const QStringList argV8{peers + QStringLiteral("/v8-list.js"), file, QStringLiteral("list_booking"),
                            QStringLiteral("book_tgl")};
    const QString v8List = rujukan::node(argV8);
    const QString v8ListSatu = rujukan::node(argV8, true);
    const double msV8 = rujukan::terbaikV8(v8List);
    const double msV8Satu = rujukan::terbaikV8(v8ListSatu);
    std::printf("  urai + peta + urut tanggal, terbaik dari %d: %.0f ms (%.0f MB/s); satu inti: %.0f ms\n", ulang,
                terbaik, body.size() / 1e6 / (terbaik / 1000), terbaikSatu);
    std::printf("  V8 (%s): %s; satu inti: %s\n", "v8-list.js", qPrintable(v8List), qPrintable(v8ListSatu));
    std::printf("  => kita %.1fx lebih cepat dari V8, satu inti %.1fx (target >= 3x)\n", msV8 / terbaik,
                msV8Satu / terbaikSatu);
    std::printf("  + siapkan urutan ketujuh kolom (di pekerja): %.0f ms\n", terbaikSusun);
    std::printf("  (pembaca nlohmann yang lama, urai + peta saja: %.0f ms)\n", terbaikNlohmann);
    hasil::catat(u"75 000 booking: urai + peta + urut, satu inti"_s, hasil::ms(terbaikSatu),
                 u"V8 "_s + hasil::ms(msV8Satu) + u" = "_s + hasil::kali(msV8Satu / terbaikSatu), u">= 3x V8"_s,
                 msV8Satu >= 3 * terbaikSatu);
    hasil::catat(u"75 000 booking: urai + peta + urut, semua inti"_s, hasil::ms(terbaik),
                 u"V8 "_s + hasil::ms(msV8) + u" = "_s + hasil::kali(msV8 / terbaik), u">= 4x V8 (mesin diam)"_s,
                 msV8 >= 4 * terbaik);

    // 4. A keystroke: re-filter, re-sort and the model update, typing the query one character at a time.
    QList<double> ketik;
    for (int r = 0; r < ulang; ++r) {
        c.setCari(QString());
        // Another order and back forgets the rows remembered for the queries typed before: each
        // round costs what typing the query for the first time costs.
        c.klikKolom(int(daftarBooking::Kolom::konsumen));
        c.klikKolom(int(daftarBooking::Kolom::tanggal));
        for (qsizetype i = 1; i <= kueri.size(); ++i) {
            QElapsedTimer t;
            t.start();
            c.setCari(kueri.left(i));
            ketik.append(t.nsecsElapsed() / 1e6);
        }
    }
    const qsizetype tampil = c.model()->rowCount();
    c.setCari(QString());
    const QString v8Filter = rujukan::node({peers + QStringLiteral("/v8-filter.js"), file, kueri});
    const double msV8Filter = rujukan::angka(v8Filter, QStringLiteral(R"(median ([\d.]+) ms)"));
    std::printf("Ketik \"%s\" (%d kali): median %.2f ms per ketukan, maks %.2f ms; %lld tampil di akhir (batas 16 ms)\n",
                qPrintable(kueri), ulang, median(ketik), *std::max_element(ketik.begin(), ketik.end()),
                static_cast<long long>(tampil));
    std::printf("  V8 (v8-filter.js): %s\n", qPrintable(v8Filter));
    std::printf("  => kita %.1fx lebih cepat dari V8 per ketukan\n", msV8Filter / median(ketik));
    hasil::catat(u"ketukan cari, saring + urut + model (median)"_s, hasil::ms(median(ketik)),
                 u"V8 "_s + hasil::ms(msV8Filter), u"<= 16 ms"_s, median(ketik) <= 16.0);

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
    // 6. The screen itself in a window: a keystroke in its search field until the window has drawn
    // the new rows, typing the query and deleting it again.
    {
        LingkunganTampilan env;
        QQuickWindow w;
        w.resize(1280, 800);
        w.show();
        w.requestActivate();
        (void)QTest::qWaitForWindowActive(&w);
        QQmlComponent komponen(env.engine.get(), Navigator::halaman(QStringLiteral("BookingListScreen")));
        QObject *o = komponen.beginCreate(env.engine->rootContext());
        if (!o) {
            std::fprintf(stderr, "%s\n", qPrintable(komponen.errorString()));
            return 1;
        }
        o->setProperty("ctrl", QVariant::fromValue(&c));
        komponen.completeCreate();
        std::unique_ptr<QQuickItem> layar(qobject_cast<QQuickItem *>(o));
        layar->setParentItem(w.contentItem());
        layar->setSize(QSizeF(1280, 800));
        jalanSelama(1000);
        auto *medan = layar->findChild<QQuickItem *>(QStringLiteral("medanCari"));
        if (!medan) {
            std::fprintf(stderr, "kolom cari Data Booking tidak ditemukan\n");
            return 1;
        }
        medan->forceActiveFocus();
        // The field's focus ring animates for a moment; only what draws after it counts as idle.
        jalanSelama(500);
        const int diam = bingkai::bingkaiSelama(&w, 500);
        std::vector<double> ms;
        // Another query each time: the screen remembers the rows of queries typed a moment ago,
        // which would make a repeated one cheaper than a user's new one.
        for (const QString &q : {kueri, u"dewi pu"_s, u"hadi si"_s}) {
            const std::vector<double> satu = bingkai::ketikDanHapus(&w, q);
            ms.insert(ms.end(), satu.begin(), satu.end());
        }
        const bingkai::Ringkas r = bingkai::ringkas(ms);
        std::printf("Data Booking di jendela, ketukan sampai tergambar (%zu): median %.1f ms, p95 %.1f ms, maks %.1f ms "
                    "(bingkai tanpa ketikan dalam 500 ms: %d)\n",
                    ms.size(), r.median, r.p95, r.maks, diam);
        // Keys that went elsewhere measured nothing: said as such, never as a figure.
        if (!c.cari().isEmpty() || w.activeFocusItem() != medan) {
            QString jejak;
            for (QQuickItem *i = w.activeFocusItem(); i; i = i->parentItem())
                jejak += QString::fromLatin1(i->metaObject()->className()) + u"("_s + i->objectName() + u") "_s;
            std::printf("  ketikan tidak sampai ke kolom cari (cari \"%s\", fokus di %s)\n", qPrintable(c.cari()),
                        qPrintable(jejak));
            hasil::catat(u"Data Booking: ketukan sampai tergambar (median / p95)"_s, u"tidak terukur"_s,
                         u"satu bingkai 16.7 ms"_s, u"<= 16 / 33 ms"_s, false);
        } else {
            hasil::catat(u"Data Booking: ketukan sampai tergambar (median / p95)"_s,
                         hasil::ms(r.median) + u" / "_s + hasil::ms(r.p95), u"satu bingkai 16.7 ms"_s,
                         u"<= 16 / 33 ms"_s, r.median <= 16.0 && r.p95 <= 33.0);
        }
        layar.reset();
    }

    hasil::catat(u"chip status (median)"_s, hasil::ms(median(chip)), {}, u"<= 16 ms"_s, median(chip) <= 16.0);
    hasil::catat(u"klik kolom (median)"_s, hasil::ms(median(kolom)), {}, u"<= 30 ms"_s, median(kolom) <= 30.0);

    CredentialStore::setInstance(nullptr);
    return hasil::kode();
}
