// Picker figures against nexora-sim (default --scale 25): a keystroke into the search field of
// the customer and the unit picker until the window has drawn its result, a filter change of the
// unit picker on the UI thread, the first frame of either dialog on an already loaded list, and
// the memory the open customer picker adds.
#include "bingkai.h"
#include "hasil.h"
#include "preferensi_memori.h"
#include "kredensial_memori.h"
#include "aplikasi.h"
#include "auth_service.h"
#include "config.h"
#include "credential_store.h"
#include "local_store.h"
#include "master_data.h"
#include "nexorasim.h"
#include "picker_cari.h"
#include "picker_unit.h"
#include "plugin_qml.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QStyleHints>
#include <QTest>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

// Gives the resident size in kB as the kernel reports it, or -1 when the status file cannot be
// opened or has no such line. Callers use the difference of two readings, divided by 1024 for MB.
qint64 rssKb()
{
    // Freed memory handed back first, so the figure is what is really held.
    malloc_trim(0);
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:   123456 kB" loses its six-character label, is trimmed to "123456
    // kB", and its first word gives 123456.
    for (const QByteArray &baris : f.readAll().split('\n'))
        if (baris.startsWith("VmRSS:"))
            return baris.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Waits for a future on the UI thread while keeping the event loop turning, since replies and
// continuations delivered to this thread could not arrive if it simply blocked. There is no time
// limit.
template<typename T>
T tunggu(QFuture<T> f)
{
    while (!f.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return f.result();
}

using bingkai::Ringkas;
using bingkai::ringkas;

// Gives keyboard focus to the item the dialog names in its own `fokusAwal` property; without that
// property, or with a null one, nothing happens. It must run before bingkai::ketikDanHapus, which
// sends keys to the window and so to whatever item holds focus.
void fokusAwal(QQuickItem *dialog)
{
    if (auto *f = dialog->property("fokusAwal").value<QQuickItem *>())
        f->forceActiveFocus();
}

// Time of one change, including the view's reaction to the model's signals.
template<typename F>
double ukur(F &&f)
{
    // Only what `f` does before returning is timed: directly connected slots count, queued events
    // and drawing do not.
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Creates a dialog view over `picker` on top of the window and waits for the frame that shows it.
double bukaDialog(QQmlEngine &engine, QQuickWindow *w, const QString &berkas, QObject *picker, QQuickItem **hasil)
{
    // The clock starts before the component is loaded, so the figure covers reading the QML,
    // building the objects and drawing. The engine keeps loaded types, which is why first and
    // later openings are reported separately.
    QElapsedTimer t;
    t.start();
    QQmlComponent c(&engine, QUrl(u"qrc:/qt/qml/Salvaro/qml/components/"_s + berkas));
    // The picker is handed over as an initial property so that bindings see it from their first
    // evaluation. The created object belongs to the caller, and outlives the local component.
    QObject *o = c.createWithInitialProperties({{u"picker"_s, QVariant::fromValue(picker)}});
    if (!o) {
        std::fprintf(stderr, "%s\n", qPrintable(c.errorString()));
        return -1;
    }
    if (qEnvironmentVariableIsSet("BENCH_RINCI"))
        std::printf("    (buat objek %.1f ms)\n", t.nsecsElapsed() / 1e6);
    auto *item = qobject_cast<QQuickItem *>(o);
    // This sets the visual parent only, not the QObject owner, so the caller still has to delete
    // the item.
    item->setParentItem(w->contentItem());
    item->setZ(1000);
    // Nothing in the window lays this item out, so it takes the size its content asks for.
    item->setSize(QSizeF(item->implicitWidth(), item->implicitHeight()));
    bool tergambar = false;
    const auto sambung = QObject::connect(w, &QQuickWindow::frameSwapped, [&] { tergambar = true; });
    // The request comes after the item is in place and the signal connected, so that a frame is
    // drawn even if nothing else is marked as changed. The loop below relies on it to end.
    w->update();
    while (!tergambar)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    // The lambda holds a reference to a local variable; left connected, it would write to it on
    // later frames, after this function has returned.
    QObject::disconnect(sambung);
    *hasil = item;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform plugin is chosen while QGuiApplication is constructed, so the default has to be
    // set first. A value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    Aplikasi::siapkanProses();
    const double skala = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 25.0;

    QTemporaryDir dir;
    localstore::setDirektoriData(dir.path());
    KredensialMemori kunci;
    // The store is given the address of a local object, so the pointer is cleared at the end of
    // main before that object goes.
    CredentialStore::setInstance(&kunci);
    NexoraSim sim({u"--scale"_s, QString::number(skala)});
    QString galat;
    if (!sim.start(&galat)) {
        std::fprintf(stderr, "nexora-sim tidak dapat dijalankan: %s\n", qPrintable(galat));
        // Status 1 stands for a failed set-up; a missed target ends with 2 through hasil::kode().
        return 1;
    }
    config::setApiUrl(sim.apiUrl(QString()).adjusted(QUrl::StripTrailingSlash));
    config::setUpdateUrl(QUrl(u"http://127.0.0.1:9/update/version.json"_s));
    const UserSession sesi =
        QCoro::waitFor(AuthService().login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;

    Aplikasi aplikasi(std::make_unique<PreferensiMemori>());
    if (!aplikasi.muat())
        return 1;
    // Past the splash, whose pulsing logo would draw frames of its own behind the dialogs.
    QCoro::waitFor(aplikasi.bootstrap()._keAplikasi());
    QQuickWindow *w = aplikasi.window();
    // A blinking cursor would draw frames of its own.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    w->resize(1280, 800);
    w->show();
    QTest::qWait(300);

    // The form's own master data, loaded before any picker opens.
    MasterData md{NexoraApi(sesi)};
    const QList<Proyek> proyek = tunggu(md.proyek());
    // On a tie the first project wins. The list must hold at least one project, as the result is
    // dereferenced directly.
    const Proyek terbesar = *std::max_element(proyek.cbegin(), proyek.cend(),
                                              [](const Proyek &a, const Proyek &b) { return a.unit < b.unit; });
    const QList<Unit> semuaUnit = tunggu(md.unit());
    tunggu(md.tagUnit());
    std::printf("nexora-sim --scale %g: %lld unit (%lld di proyek terbesar, %s)\n", skala,
                static_cast<long long>(semuaUnit.size()), static_cast<long long>(terbesar.unit),
                qPrintable(terbesar.nama));

    // Customer picker: the biggest project's customers, then every customer of the company.
    const auto ukurKonsumen = [&](const QString &judul, const QString &prjId) {
        const QList<Konsumen> daftar = tunggu(md.konsumen(prjId));
        QTest::qWait(100);
        // The baseline is read after the customer list has been loaded, so the later differences
        // leave out the copy held in `daftar`.
        const qint64 rssForm = rssKb();
        PickerCariT<Konsumen>::Pengaturan p;
        p.title = u"Cari Konsumen"_s;
        p.subtitle = terbesar.nama;
        p.hint = u"Nama, NIK, no. HP, atau kode konsumen…"_s;
        // `prjId` is copied into the callback, while `md` is held by reference and must outlive
        // each picker.
        p.load = [&md, prjId] { return md.konsumen(prjId); };
        p.searchText = [](const Konsumen &k) {
            return QStringList{k.cus_nm, k.cus_identitas, k.cus_hp, k.cus_kd, k.cus_alm}.join(u' ');
        };
        p.itemBuilder = [](const Konsumen &k) { return BarisPicker{k.cus_nm, k.cus_identitas, k.cus_kd, {}}; };
        std::vector<double> buka;
        // The first two rounds only time the opening; the third keeps its dialog for the typing
        // and memory figures, when `buka` holds all three times.
        for (int kali = 0; kali < 3; ++kali) {
            auto *pk = new PickerCariT<Konsumen>(p);
            QQuickItem *dlg = nullptr;
            buka.push_back(bukaDialog(aplikasi.engine(), w, u"SearchPicker.qml"_s, pk, &dlg));
            if (kali < 2) {
                // The view goes before the picker its bindings read; the other way round, live
                // bindings would be left with a destroyed object.
                delete dlg;
                delete pk;
                QTest::qWait(50);
                continue;
            }
            QTest::qWait(100);
            const qint64 rssBuka = rssKb();
            // A surname, a first name and part of an identity number, typed and deleted key by key.
            const Konsumen &contoh = daftar.at(daftar.size() / 2);
            const QStringList kata = contoh.cus_nm.split(u' ', Qt::SkipEmptyParts);
            // "Siti Nur Aminah" with identity 317401… becomes "aminah siti 317401": 18 keys typed
            // and 18 deleted, so 36 timings. A one-word name is used twice, and value() yields an
            // empty string for an empty name instead of reading out of range.
            const QString ketik = kata.value(kata.size() - 1).toLower() + u' ' + kata.value(0).toLower() + u' '
                + contoh.cus_identitas.left(6);
            fokusAwal(dlg);
            // The field's focus ring animates for a moment; only what draws after it counts as idle.
            QTest::qWait(500);
            // Printed for the single-project run only, as "semua proyek" does not start with
            // "proyek".
            if (kali == 2 && judul.startsWith(u"proyek"))
                std::printf("  bingkai tanpa ketikan dalam 500 ms: %d\n", bingkai::bingkaiSelama(w, 500));
            const std::vector<double> kaliKetik = bingkai::ketikDanHapus(w, ketik);
            // Every typed character has had its Backspace, so text left over means the keys did
            // not cancel out. A return would merely leave this lambda, hence std::exit.
            if (!pk->query().isEmpty()) {
                std::fprintf(stderr, "ketikan tidak sampai ke kolom cari pemilih konsumen\n");
                std::exit(1);
            }
            // With 36 timings the median is the sorted element at index 18, and p95 the one at 36
            // * 95 / 100 = 34.
            const Ringkas rk = ringkas(kaliKetik);
            const qint64 rssSetelah = rssKb();
            std::printf("pemilih konsumen, %s (%d baris):\n", qPrintable(judul), pk->jumlah());
            std::printf("  buka sampai bingkai pertama: pertama %.1f ms, berikutnya %.1f ms dan %.1f ms\n", buka[0],
                        buka[1], buka[2]);
            std::printf("  ketukan sampai tergambar (%zu): median %.2f ms, p95 %.2f ms, maks %.2f ms\n",
                        kaliKetik.size(), rk.median, rk.p95, rk.maks);
            // Both limits must hold: a median of 12 ms with a p95 of 40 ms is recorded as a miss.
            hasil::catat(u"pemilih konsumen, %1: ketukan sampai tergambar (median / p95)"_s.arg(judul),
                         hasil::ms(rk.median) + u" / "_s + hasil::ms(rk.p95), {}, u"<= 16 / 33 ms"_s,
                         rk.median <= 16.0 && rk.p95 <= 33.0);
            std::printf("  memori di atas formulir: %.1f MB saat terbuka, %.1f MB setelah mengetik\n",
                        (rssBuka - rssForm) / 1024.0, (rssSetelah - rssForm) / 1024.0);
            delete dlg;
            delete pk;
        }
    };
    ukurKonsumen(u"proyek "_s + terbesar.nama, terbesar.id);
    ukurKonsumen(u"semua proyek"_s, QString());

    // Unit picker on the biggest project.
    std::vector<double> bukaUnit;
    PickerUnit *pu = nullptr;
    QQuickItem *dlgUnit = nullptr;
    for (int kali = 0; kali < 3; ++kali) {
        // Deleting at the top of the round leaves the third pair alive for the measurements below;
        // in the first round both pointers are null and nothing happens.
        delete dlgUnit;
        delete pu;
        QTest::qWait(50);
        pu = new PickerUnit({terbesar, {}, [&md] { return md.unit(); }, [&md] { return md.tagUnit(); }, {}});
        bukaUnit.push_back(bukaDialog(aplikasi.engine(), w, u"UnitPicker.qml"_s, pu, &dlgUnit));
    }
    QTest::qWait(100);
    const Unit &u0 = pu->unitTampil(pu->jumlah() / 2);
    fokusAwal(dlgUnit);
    QTest::qWait(500);
    // Cluster "Melati" and block "B2" give "melat b2". The text is complete before the first key
    // is sent, so filtering during the typing cannot change it.
    const std::vector<double> kaliUnit = bingkai::ketikDanHapus(w, u0.sprop_cluster.toLower().left(5) + u' ' + u0.sprop_blok.toLower());
    if (!pu->query().isEmpty()) {
        std::fprintf(stderr, "ketikan tidak sampai ke kolom cari pemilih unit\n");
        return 1;
    }
    std::vector<double> kaliFilter;
    // Each round sets four filters on top of one another and then clears them in reverse order,
    // giving 5 * 8 = 40 timings over both narrow and wide lists.
    for (int putaran = 0; putaran < 5; ++putaran) {
        const auto atur = [&](auto setter, const QString &v) {
            // The new value was worked out by the caller, and queued reactions run afterwards, so
            // neither is part of the time.
            kaliFilter.push_back(ukur([&] { (pu->*setter)(v); }));
            QCoreApplication::processEvents();
        };
        // With three clusters the rounds pick 0, 1, 2, 0, 1. The lower bound of 1 prevents a
        // division by zero when there are no options, where value() then gives an empty string.
        atur(&PickerUnit::setCluster, pu->opsiCluster().value(putaran % std::max<qsizetype>(1, pu->opsiCluster().size())));
        atur(&PickerUnit::setTipe, pu->opsiTipe().value(putaran % std::max<qsizetype>(1, pu->opsiTipe().size())));
        atur(&PickerUnit::setKategori, pu->opsiKategori().value(0));
        atur(&PickerUnit::setTag, pu->lot().isEmpty() ? QString() : pu->lot().first().first);
        atur(&PickerUnit::setTag, QString());
        atur(&PickerUnit::setKategori, QString());
        atur(&PickerUnit::setTipe, QString());
        atur(&PickerUnit::setCluster, QString());
    }
    const Ringkas ru = ringkas(kaliUnit);
    const Ringkas rf = ringkas(kaliFilter);
    std::printf("pemilih unit (%d unit proyek):\n", pu->total());
    std::printf("  buka sampai bingkai pertama: pertama %.1f ms, berikutnya %.1f ms dan %.1f ms\n", bukaUnit[0],
                bukaUnit[1], bukaUnit[2]);
    std::printf("  ketukan cari sampai tergambar (%zu): median %.2f ms, p95 %.2f ms, maks %.2f ms\n", kaliUnit.size(),
                ru.median, ru.p95, ru.maks);
    hasil::catat(u"pemilih unit: ketukan sampai tergambar (median / p95)"_s,
                 hasil::ms(ru.median) + u" / "_s + hasil::ms(ru.p95), {}, u"<= 16 / 33 ms"_s,
                 ru.median <= 16.0 && ru.p95 <= 33.0);
    // Only the median is judged here; the slowest change is printed for information.
    hasil::catat(u"pemilih unit: ganti filter (median)"_s, hasil::ms(rf.median), {}, u"<= 16 ms"_s, rf.median <= 16.0);
    std::printf("  ganti filter (%zu): median %.2f ms, maks %.2f ms\n", kaliFilter.size(), rf.median, rf.maks);
    delete dlgUnit;
    delete pu;

    CredentialStore::setInstance(nullptr);
    return hasil::kode();
}
