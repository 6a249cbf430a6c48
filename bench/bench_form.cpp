// The sales form's work on the UI thread for a full batch: 50 complete sales of 120 instalments.
// One keystroke in a money field until the figures, the schedule, the problems and the sidebar
// total are current; the autosave tick with nothing changed and with one change.
#include "hasil.h"
#include "preferensi_memori.h"
#include "config.h"
#include "format.h"
#include "draft_store.h"
#include "local_store.h"
#include "penjualan_form_controller.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Fills the sale through the same setters the form uses and stores its toJson(), so the draft has
// the shape the controller reads back. The index keeps name, unit and booking number distinct.
// main stops when lengkap() is false, so a newly required field must be filled here too.
Draf drafLengkap(int i)
{
    PenjualanInput p(QDate::currentDate());
    p.gantiProyek(Proyek{u"P1"_s, u"Griya Harmoni"_s, 120});
    p.nama()->setText(u"Konsumen %1"_s.arg(i));
    p.nik()->setText(u"3201010101010001"_s);
    p.hp()->setText(u"081234567890"_s);
    p.profesi()->setText(u"Karyawan"_s);
    p.pilihMarketing(MarketingItem{u"M1"_s, u"Andi"_s, u"A"_s, u"K1"_s, u"Rina"_s});
    Unit u;
    u.sprop_id = u"U%1"_s.arg(i);
    u.prj_id = u"P1"_s;
    u.sprop_blok = u"A-%1"_s.arg(i);
    u.sprop_cluster = u"Melati"_s;
    u.prop_hrg_std = 450000000;
    p.pilihUnit(u);
    p.setCaraBayar(CaraBayar{u"6"_s, u"Cash Bertahap"_s, u"Cash Bertahap"_s, {u"P1"_s}});
    p.setTerminAngsuran(120);
    p.uangMuka()->setText(u"45.000.000"_s);
    // Padded to four digits: sale 7 becomes GHR/2601/0007.
    p.bookNo()->setText(u"GHR/2601/%1"_s.arg(i, 4, 10, QChar(u'0')));
    return Draf{p.draftId(), QDateTime::currentDateTime(), QDateTime::currentDateTime(), p.toJson()};
}

struct Hasil
{
    double median = 0;
    double p90 = 0;
};

// Takes microseconds and gives milliseconds. The list is copied so the caller's order stays, and
// it must not be empty: with 400 samples the indices read are 200 and 360.
Hasil ringkas(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2] / 1000.0, us[us.size() * 9 / 10] / 1000.0};
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QGuiApplication is constructed, because the constructor picks the platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    localstore::setDirektoriData(dir.path());
    config::setApiUrl(QUrl(u"http://127.0.0.1:1/api"_s));

    QList<Draf> draf;
    for (int i = 0; i < 50; ++i)
        draf << drafLengkap(i);
    UserSession s;
    s.username = u"kasir"_s;
    s.company = u"QTN"_s;
    auto *c = new PenjualanFormController(s, 0, draf, false, std::make_unique<PreferensiMemori>());
    // A sale with gaps or a short schedule would make every figure below look better than a full
    // batch deserves, so the run ends here.
    for (int i = 0; i < 50; ++i)
        if (!c->items()[i]->lengkap() || c->items()[i]->jadwal().size() < 120) {
            std::fprintf(stderr, "penjualan %d tidak lengkap\n", i + 1);
            return 1;
        }
    QCoreApplication::processEvents();
    c->pilihPenjualan(25);
    // Fetched after the switch to index 25; the whole typing loop edits this one sale.
    PenjualanInput *p = c->cur();

    constexpr int putaran = 400;
    QElapsedTimer t;
    std::vector<double> ketik, diam, ubah;
    // Sums what the timed reads return and is printed at the end, so the compiler cannot drop
    // those reads.
    qint64 jejak = 0;
    for (int i = 0; i < putaran; ++i) {
        // Typing one digit more, then deleting it, as RibuanFormatter leaves the text.
        const QString teks = format::ribuan(450000000 + (i % 2 ? 0 : 7));
        // The text is formatted before the clock starts. It alternates between 450000007 and
        // 450000000, so each round brings a real change.
        t.start();
        p->hargaStandar()->setText(teks);
        // What the view reads right after: figures, schedule, problems, sidebar total.
        jejak += p->sisaBayar() + p->jadwal().size() + c->ctx()->masalahTab().size() + c->sidebar()->total();
        ketik.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    for (int i = 0; i < putaran / 4; ++i) {
        // Lets the previous round's write and its queued events finish first, so they do not fall
        // inside the next timed call.
        localstore::tungguAntrian(std::chrono::seconds(10));
        QCoreApplication::processEvents();
        t.start();
        c->_simpanDraf();
        diam.push_back(double(t.nsecsElapsed()) / 1000.0);

        // Over 100 rounds each sale is edited twice with different text: index 3 gets "3", then
        // "53".
        c->items()[i % 50]->keterangan()->setText(QString::number(i));
        localstore::tungguAntrian(std::chrono::seconds(10));
        QCoreApplication::processEvents();
        t.start();
        c->_simpanDraf();
        ubah.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    localstore::tungguAntrian(std::chrono::seconds(10));

    const Hasil k = ringkas(ketik), d = ringkas(diam), u = ringkas(ubah);
    std::printf("bench_form: 50 penjualan x 120 angsuran (%lld)\n", static_cast<long long>(jejak % 7));
    std::printf("  ketikan -> angka, jadwal, masalah, total sidebar: median %.3f ms, p90 %.3f ms (batas 1 ms)\n",
                k.median, k.p90);
    std::printf("  autosave tanpa perubahan: median %.3f ms, p90 %.3f ms (batas 1 ms)\n", d.median, d.p90);
    std::printf("  autosave dengan perubahan: median %.3f ms, p90 %.3f ms (batas 2 ms)\n", u.median, u.p90);
    hasil::catat(u"ketikan -> angka dan jadwal (median)"_s, hasil::ms(k.median), {}, u"<= 1 ms"_s, k.median <= 1.0);
    hasil::catat(u"autosave tanpa perubahan (median)"_s, hasil::ms(d.median), {}, u"<= 1 ms"_s, d.median <= 1.0);
    hasil::catat(u"autosave dengan perubahan (median)"_s, hasil::ms(u.median), {}, u"<= 2 ms"_s, u.median <= 2.0);
    c->ditutup();
    delete c;
    // Closing may queue more work; it is waited for while the temporary folder still exists.
    localstore::tungguAntrian(std::chrono::seconds(10));
    return hasil::kode();
}
