// Service-layer figures: the big customer list (parse + map + sort by name against V8's, with
// every core and on one; the longest stall of the UI thread while it is fetched, peak memory), the
// unit and marketing lists against V8 on one core, and saving a 50-sale draft batch.
#include "hasil.h"
#include "kredensial_memori.h"
#include "pembaca_daftar.h"
#include "rujukan.h"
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

using namespace Qt::StringLiterals;

namespace {

// Linux reports ru_maxrss in KiB, hence the division. It is the high-water mark of this process
// since it started and never falls, so the printed figure covers the fetch and also the parse
// rounds run before the call. Child processes are not counted.
long puncakMemoriMiB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

// Builds one filled sale, distinct by index. The caller owns it and must keep it alive while a
// save holds the raw pointer.
std::unique_ptr<PenjualanInput> penjualanPenuh(int i)
{
    auto p = std::make_unique<PenjualanInput>(QDate(2026, 1, 10));
    p->gantiProyek(Proyek{QStringLiteral("7"), QStringLiteral("Green Hill"), 120});
    p->nama()->setText(QStringLiteral("Konsumen %1").arg(i));
    // Ten padded digits after the six fixed ones give 16: index 7 becomes 3201000000000007. The
    // phone number below is padded the same way to 12.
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
    // The percentage is entered after terapkanHarga, so the price is already in place when
    // umDariPersen works from it.
    p->umPersen()->setText(QStringLiteral("20"));
    p->umDariPersen();
    p->setTerminUm(6);
    return p;
}

} // namespace

int main(int argc, char *argv[])
{
    // No window is opened here: the main thread and its event loop stand in for the UI thread
    // whose stalls are measured.
    QCoreApplication app(argc, argv);
    const double skala = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 25.0;

    QTemporaryDir dir;
    // The data folder and the credential store are both replaced before the login, so the session
    // and the stored answers of this run stay out of the user's own data.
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
    // Stopped before the parse rounds, which run on this thread and would otherwise count as a
    // stall of the fetch.
    detak.berhenti();

    // Parse + map + sort by name from the stored answer, as the worker does it and as the V8 peer
    // does it: best of 3, with every core and then ours and V8's on processor 1 alone.
    tunggu(localstore::_serial([] {}));
    // Rebuilds the file name the cache gave an answer from company, path and parameters. The lists
    // passed in must mirror the request each fetch sends; a different parameter gives a different
    // key and so another file.
    const auto simpanan = [&](const QString &path, const NexoraApi::Params &params) {
        return localstore::_file(
            localstore::ApiCache::_nama(localstore::ApiCache::kunci(sesi.company, path, params)));
    };
    const QString fileKonsumen = simpanan(QStringLiteral("Ctrl_11800_list/list_customer"),
                                          {{QStringLiteral("prj_id"), QString()},
                                           {QStringLiteral("nama"), QString()},
                                           {QStringLiteral("alamat"), QString()}});
    // The temporary folder disappears at the end of the run, so this is the way to keep the
    // answer. QFile::copy does not overwrite: an existing target stays as it was.
    if (const QString simpan = qEnvironmentVariable("BENCH_SIMPAN"); !simpan.isEmpty())
        QFile::copy(fileKonsumen, simpan);
    QFile cache(fileKonsumen);
    cache.open(QIODevice::ReadOnly);
    const QByteArray body = cache.readAll();
    qsizetype n = 0;
    // What `kerja` gives back is freed after the clock stops.
    const auto terbaikDari = [](int kali, auto &&kerja) {
        // Starts above any real time, so the first round always replaces it. The minimum is kept
        // because other load on the machine can only add time to a round.
        double terbaik = 1e18;
        for (int i = 0; i < kali; ++i) {
            QElapsedTimer t;
            t.start();
            auto sisa = kerja();
            terbaik = std::min(terbaik, t.nsecsElapsed() / 1e6);
        }
        return terbaik;
    };
    // The result outlives the timed part, as V8's array does: freeing it is no part of the work.
    QList<Konsumen> hasilTerakhir;
    const auto konsumenUrut = [&] {
        UraiJawaban u = uraiDaftarCepat<Konsumen>(body, "daftarcustomer");
        QList<Konsumen> daftar = ambilDaftar<Konsumen>(u);
        urutTeks(daftar, &Konsumen::cus_nm);
        n = daftar.size();
        // The newest list moves into hasilTerakhir and the one from the round before comes back in
        // daftar, to be freed by terbaikDari once its clock has stopped. The very first round
        // gives back an empty list.
        std::swap(hasilTerakhir, daftar);
        return daftar;
    };
    const double msUrai = terbaikDari(3, konsumenUrut);
    // All three rounds run inside the one-processor section, so the best of them compares with
    // v8Satu and not with the run on every core.
    const double msUraiSatu = hasil::diSatuInti([&] { return terbaikDari(3, konsumenUrut); });
    // One round, and without the sort, so this time is printed for reference only and decides no
    // target.
    const double msRujukan = terbaikDari(1, [&] {
        QList<Konsumen> daftar;
        (void)uraiDaftar(body, "daftarcustomer", [&](const Json &e) { daftar.append(Konsumen::fromJson(e)); });
        return daftar;
    });
    // The peer reads the same stored file and sorts the same list by the same field, so both sides
    // do equal work on equal bytes.
    const QStringList argV8{rujukan::folderPeers() + QStringLiteral("/v8-list.js"), fileKonsumen,
                            QStringLiteral("daftarcustomer"), QStringLiteral("cus_nm"), QStringLiteral("3")};
    const QString v8 = rujukan::node(argV8), v8Satu = rujukan::node(argV8, true);
    const double msV8 = rujukan::terbaikV8(v8), msV8Satu = rujukan::terbaikV8(v8Satu);

    std::printf("daftar konsumen: %lld rekaman, %.1f MB jawaban (beban %s)\n", static_cast<long long>(konsumen.size()),
                body.size() / 1e6, qPrintable(hasil::beban()));
    std::printf("  ambil lengkap (jaringan + urai + peta + urut): %.0f ms\n", detikAmbil * 1000);
    // The rate is megabytes over seconds: 50 MB parsed in 100 ms prints as 500 MB/s.
    std::printf("  urai + peta + urut nama: %.0f ms (%.0f MB/s, %lld rekaman); satu inti: %.0f ms; "
                "pembaca nlohmann, urai + peta saja: %.0f ms\n",
                msUrai, body.size() / 1e6 / (msUrai / 1000), static_cast<long long>(n), msUraiSatu, msRujukan);
    std::printf("  V8: %s; satu inti: %s\n", qPrintable(v8), qPrintable(v8Satu));
    std::printf("  jeda terlama thread UI: %.1f ms\n", detak.terlamaMs());
    std::printf("  memori puncak proses: %ld MiB\n", puncakMemoriMiB());
    // Passes when V8 takes at least three times as long: with ours at 100 ms, 300 ms passes and
    // 299 ms does not.
    hasil::catat(u"%1 konsumen: urai + peta + urut, satu inti"_s.arg(n), hasil::ms(msUraiSatu),
                 u"V8 "_s + hasil::ms(msV8Satu) + u" = "_s + hasil::kali(msV8Satu / msUraiSatu), u">= 3x V8"_s,
                 msV8Satu >= 3 * msUraiSatu);
    hasil::catat(u"%1 konsumen: urai + peta + urut, semua inti"_s.arg(n), hasil::ms(msUrai),
                 u"V8 "_s + hasil::ms(msV8) + u" = "_s + hasil::kali(msV8 / msUrai), u">= 4x V8 (mesin diam)"_s,
                 msV8 >= 4 * msUrai);

    // The unit and marketing lists of the whole company, on one core against V8 on one core.
    const auto bandingSatuInti = [&]<typename T>(const QString &nama, const QString &file, const char *kunci,
                                                 QString T::*urut, const char *urutV8) {
        QFile f(file);
        // When the stored answer cannot be opened, this list adds neither a printed line nor a
        // result.
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray isi = f.readAll();
        qsizetype jumlah = 0;
        // The best time passes out through both lambdas, while the record count leaves through
        // jumlah, which each round sets again.
        const double ms = hasil::diSatuInti([&] {
            return terbaikDari(3, [&] {
                UraiJawaban u = uraiDaftarCepat<T>(isi, kunci);
                QList<T> daftar = ambilDaftar<T>(u);
                urutTeks(daftar, urut);
                jumlah = daftar.size();
                return daftar;
            });
        });
        const double v8 = rujukan::terbaikV8(rujukan::node(
            {rujukan::folderPeers() + QStringLiteral("/v8-list.js"), file, QString::fromLatin1(kunci),
             QString::fromLatin1(urutV8), QStringLiteral("3")},
            true));
        std::printf("daftar %s: %lld rekaman, %.1f MB; urai + peta + urut satu inti %.0f ms, V8 satu inti %.0f ms\n",
                    qPrintable(nama), static_cast<long long>(jumlah), isi.size() / 1e6, ms, v8);
        hasil::catat(u"%1 %2: urai + peta + urut, satu inti"_s.arg(jumlah).arg(nama), hasil::ms(ms),
                     u"V8 "_s + hasil::ms(v8) + u" = "_s + hasil::kali(v8 / ms), u">= 3x V8"_s, v8 >= 3 * ms);
    };
    // Both fetches are made for the answers they leave in the cache, which the comparisons read;
    // the lists themselves go unused.
    const QList<Unit> unit = tunggu(api.fetchUnitTersedia());
    const QList<MarketingItem> marketing = tunggu(api.fetchMarketing(QString()));
    // Waits again, now for the writes of these two answers.
    tunggu(localstore::_serial([] {}));
    bandingSatuInti(u"unit"_s,
                    simpanan(QStringLiteral("Ctrl_11800_list/list_unit_persediaan_tersedia"),
                             {{u"idprj"_s, QString()}, {u"idpjns"_s, QString()}, {u"tipe"_s, QString()},
                              {u"cluster"_s, QString()}, {u"nomor"_s, QString()}, {u"sumber"_s, u"5005"_s},
                              {u"subkategori_id"_s, QString()}, {u"tag"_s, QString()}}),
                    "daftarView", &Unit::sprop_id, "sprop_id");
    bandingSatuInti(u"marketing"_s,
                    simpanan(QStringLiteral("Ctrl_11800_list/list_marketing"),
                             {{u"prj_id"_s, QString()}, {u"nama"_s, QString()}, {u"group"_s, QString()},
                              {u"alamat"_s, QString()}}),
                    "daftarMarketing", &MarketingItem::kry_nm, "kry_nm");
    Q_UNUSED(unit);
    Q_UNUSED(marketing);

    // A 50-sale batch, saved the way the form's autosave does it.
    std::vector<std::unique_ptr<PenjualanInput>> batch;
    // Borrowed pointers: batch owns the sales and has to outlive every save below.
    QList<PenjualanInput *> items;
    for (int i = 0; i < 50; ++i) {
        batch.push_back(penjualanPenuh(i));
        items << batch.back().get();
    }
    const DraftStore drafts(sesi);
    // One save before the clock starts, so the timed rounds all replace an existing file and none
    // pays for the first one.
    tunggu(drafts.simpan(items));
    constexpr int putaran = 20;
    QElapsedTimer simpan;
    simpan.start();
    for (int i = 0; i < putaran; ++i)
        tunggu(drafts.simpan(items));
    QFile f(localstore::_file(QStringLiteral("drafts.json")));
    // An average, unlike the best-of figures above: 200 ms over the 20 rounds prints as 10.0 ms.
    // The file size is that of the last save.
    std::printf("DraftStore.simpan 50 penjualan: %.1f ms per simpan (file %.0f KB, termasuk fsync)\n",
                simpan.nsecsElapsed() / 1e6 / putaran, f.size() / 1e3);

    // The store is a local of main, so the global pointer to it is cleared before it is destroyed.
    CredentialStore::setInstance(nullptr);
    return hasil::kode();
}
