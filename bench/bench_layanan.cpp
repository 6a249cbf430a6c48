// Service-layer figures: the big customer list (parse-and-map throughput, the longest stall of the
// UI thread while it is fetched, peak memory) and saving a 50-sale draft batch.
#include "kredensial_memori.h"
#include "tunggu.h"
#include "credential_store.h"
#include "config.h"
#include "detak.h"
#include "draft_store.h"
#include "local_store.h"
#include "nexora_api.h"
#include "nexorasim.h"
#include "auth_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

long puncakMemoriMiB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

std::unique_ptr<PenjualanInput> penjualanPenuh(int i)
{
    auto p = std::make_unique<PenjualanInput>(QDate(2026, 1, 10));
    p->gantiProyek(Proyek{QStringLiteral("7"), QStringLiteral("Green Hill"), 120});
    p->nama()->setText(QStringLiteral("Konsumen %1").arg(i));
    p->nik()->setText(QStringLiteral("320100%1").arg(i, 10, 10, QChar(u'0')));
    p->hp()->setText(QStringLiteral("0812%1").arg(i, 8, 10, QChar(u'0')));
    p->profesi()->setText(QStringLiteral("Karyawan Swasta"));
    p->alamat()->setText(QStringLiteral("Jl. Melati No. %1, Bandung").arg(i));
    p->pilihMarketing(MarketingItem{QStringLiteral("12"), QStringLiteral("Ani"), QStringLiteral("A"),
                                    QStringLiteral("3"), QStringLiteral("Cici")});
    Unit u;
    u.sprop_id = QString::number(1000 + i);
    u.prj_id = QStringLiteral("7");
    u.prj_nm = QStringLiteral("Green Hill");
    u.sprop_type = QStringLiteral("36/72");
    u.sprop_cluster = QStringLiteral("Anggrek");
    u.sprop_blok = QStringLiteral("A-%1").arg(i);
    u.prop_hrg_std = 350000000;
    p->pilihUnit(u);
    CaraBayar c;
    c.cons_id = QStringLiteral("43");
    p->setCaraBayar(c);
    p->terapkanHarga(HargaUnit{350000000, {}, 60, 5000000, 11, 2500000});
    p->umPersen()->setText(QStringLiteral("20"));
    p->umDariPersen();
    p->setTerminUm(6);
    return p;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const double skala = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 25.0;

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
        tunggu(AuthService().login(QStringLiteral("QTN"), QStringLiteral("kasir"), QStringLiteral("kasir123"))).session;
    const NexoraApi api(sesi);

    // The longest gap between ticks of a 1 ms timer on the UI thread during the whole fetch.
    Detak detak;
    detak.mulai();
    QElapsedTimer total;
    total.start();
    const QList<Konsumen> konsumen = tunggu(api.fetchKonsumen(QString()));
    const double detikAmbil = total.nsecsElapsed() / 1e9;
    detak.berhenti();

    // Parse and map alone, from the stored answer, as the worker does it.
    tunggu(localstore::_serial([] {}));
    QFile cache(localstore::_file(localstore::ApiCache::_nama(localstore::ApiCache::kunci(
        sesi.company, QStringLiteral("Ctrl_11800_list/list_customer"),
        {{QStringLiteral("prj_id"), QString()}, {QStringLiteral("nama"), QString()}, {QStringLiteral("alamat"), QString()}}))));
    cache.open(QIODevice::ReadOnly);
    const QByteArray body = cache.readAll();
    QElapsedTimer urai;
    urai.start();
    constexpr int ulang = 3;
    qsizetype n = 0;
    for (int i = 0; i < ulang; ++i) {
        QList<Konsumen> daftar;
        const Json kepala = uraiDaftar(body, "daftarcustomer", [&](const Json &e) { daftar.append(Konsumen::fromJson(e)); });
        n = daftar.size();
    }
    const double detikUrai = urai.nsecsElapsed() / 1e9 / ulang;

    std::printf("daftar konsumen: %lld rekaman, %.1f MB jawaban\n", static_cast<long long>(konsumen.size()),
                body.size() / 1e6);
    std::printf("  ambil lengkap (jaringan + urai + peta + urut): %.0f ms\n", detikAmbil * 1000);
    std::printf("  urai + peta di pekerja: %.0f ms, %.1f MB/s (%lld rekaman)\n", detikUrai * 1000,
                body.size() / 1e6 / detikUrai, static_cast<long long>(n));
    std::printf("  jeda terlama thread UI: %.1f ms\n", detak.terlamaMs());
    std::printf("  memori puncak proses: %ld MiB\n", puncakMemoriMiB());

    // A 50-sale batch, saved the way the form's autosave does it.
    std::vector<std::unique_ptr<PenjualanInput>> batch;
    QList<PenjualanInput *> items;
    for (int i = 0; i < 50; ++i) {
        batch.push_back(penjualanPenuh(i));
        items << batch.back().get();
    }
    const DraftStore drafts(sesi);
    tunggu(drafts.simpan(items));
    constexpr int putaran = 20;
    QElapsedTimer simpan;
    simpan.start();
    for (int i = 0; i < putaran; ++i)
        tunggu(drafts.simpan(items));
    QFile f(localstore::_file(QStringLiteral("drafts.json")));
    std::printf("DraftStore.simpan 50 penjualan: %.1f ms per simpan (file %.0f KB, termasuk fsync)\n",
                simpan.nsecsElapsed() / 1e6 / putaran, f.size() / 1e3);

    CredentialStore::setInstance(nullptr);
    return 0;
}
