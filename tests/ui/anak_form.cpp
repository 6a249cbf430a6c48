// A child process for the tests that end a process on purpose: one that closes the form the way
// the window does, and one that saves a big batch in a loop until it is killed.
#include "preferensi_memori.h"
#include "config.h"
#include "draft_store.h"
#include "local_store.h"
#include "navigator.h"
#include "penjualan_form_controller.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

UserSession sesi()
{
    UserSession s;
    s.token = u"t"_s;
    s.username = u"kasir"_s;
    s.company = u"QTN"_s;
    return s;
}

// The window closes half a second after the last keystroke; then the process ends as main does.
int tutup()
{
    auto *c = new PenjualanFormController(sesi(), 2, {}, false, std::make_unique<PreferensiMemori>());
    Navigator::instance()->buka(Navigator::halaman(u"PenjualanFormScreen"_s), c);
    QTimer::singleShot(100, [c] { c->items()[1]->nama()->setText(u"Diketik Terakhir"_s); });
    QTimer::singleShot(600, [] {
        Navigator::instance()->tutupSemua();
        QCoreApplication::quit();
    });
    const int kode = QCoreApplication::exec();
    localstore::tungguAntrian(std::chrono::seconds(5));
    return kode;
}

int simpanTerus()
{
    std::vector<std::unique_ptr<PenjualanInput>> milik;
    QList<PenjualanInput *> items;
    for (int i = 0; i < 50; ++i) {
        milik.push_back(std::make_unique<PenjualanInput>(QDate::currentDate()));
        PenjualanInput *p = milik.back().get();
        p->nama()->setText(u"Konsumen %1"_s.arg(i));
        p->alamat()->setText(QString(400, u'x'));
        p->hargaStandar()->setText(u"450.000.000"_s);
        items << p;
    }
    const DraftStore store(sesi());
    for (qint64 putaran = 0;; ++putaran) {
        items[int(putaran % 50)]->keterangan()->setText(QString::number(putaran));
        store.simpan(items).waitForFinished();
        if (putaran == 0) {
            std::puts("siap");
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arg = app.arguments();
    if (arg.size() < 3)
        return 2;
    localstore::setDirektoriData(arg.at(2));
    // Nothing to reach: a refused port makes every request fail at once.
    config::setApiUrl(QUrl(u"http://127.0.0.1:1/api"_s));
    if (arg.at(1) == u"tutup")
        return tutup();
    if (arg.at(1) == u"simpan")
        return simpanTerus();
    return 2;
}
