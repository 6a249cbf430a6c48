// Switching the sales form to another sale until its page is drawn, offscreen, for a batch of
// 50 complete sales with 120 instalments each. Target: median ≤ 33 ms.
#include "hasil.h"
#include "preferensi_memori.h"
#include "kredensial_memori.h"
#include "aplikasi.h"
#include "auth_service.h"
#include "config.h"
#include "credential_store.h"
#include "draft_store.h"
#include "local_store.h"
#include "nexorasim.h"
#include "penjualan_form_controller.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QList<Draf> batch(int n)
{
    QFile f(QStringLiteral(SALVARO_DATA_UJI "/draft-lengkap.json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("draft-lengkap.json tidak terbaca");
    const Json dasar = Json::parse(f.readAll().toStdString());
    QList<Draf> hasil;
    for (int i = 0; i < n; ++i) {
        Draf d;
        d.id = u"bench-%1"_s.arg(i);
        d.dibuat = QDateTime::currentDateTime();
        d.diubah = d.dibuat;
        d.data = dasar;
        d.data["id"] = d.id.toStdString();
        d.data["nama"] = u"Konsumen %1"_s.arg(i + 1).toStdString();
        d.data["terminAngsuran"] = 120;
        hasil.append(d);
    }
    return hasil;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Aplikasi::siapkanProses();

    NexoraSim sim;
    QString galat;
    if (!sim.start(&galat)) {
        std::fprintf(stderr, "nexora-sim: %s\n", qPrintable(galat));
        return 1;
    }
    config::setApiUrl(sim.apiUrl(QString()));
    QTemporaryDir data;
    localstore::setDirektoriData(data.path());
    KredensialMemori kunci;
    CredentialStore::setInstance(&kunci);
    const UserSession sesi = QCoro::waitFor(AuthService().login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;

    AppSettings settings(std::make_unique<PreferensiMemori>());
    QCoro::waitFor(settings.load());
    SettingsScope::pasang(&settings);
    TemaAktif tema(&settings);
    tema.keAplikasi();
    TemaAktif::pasang(&tema);
    Bootstrap boot(&tema);
    Bootstrap::pasang(&boot);
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);

    constexpr int jumlah = 50;
    auto *ctrl = new PenjualanFormController(sesi, 0, batch(jumlah), false, std::make_unique<PreferensiMemori>());
    QQuickWindow w;
    w.resize(1280, 800);
    QQmlComponent c(&engine, QUrl(u"qrc:/qt/qml/Salvaro/qml/screens/PenjualanFormScreen.qml"_s));
    if (c.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(c.errorString()));
        return 1;
    }
    std::unique_ptr<QQuickItem> layar(
        qobject_cast<QQuickItem *>(c.createWithInitialProperties({{u"ctrl"_s, QVariant::fromValue(ctrl)}})));
    if (!layar) {
        std::fprintf(stderr, "%s\n", qPrintable(c.errorString()));
        return 1;
    }
    layar->setParentItem(w.contentItem());
    layar->setSize(QSizeF(1280, 800));
    w.show();
    (void)QTest::qWaitForWindowExposed(&w);
    QTest::qWait(1500); // numbers and projects arrive, first frames settle

    // Each switch: the controller moves, the new page is built and one frame is rendered.
    QList<double> ms;
    QElapsedTimer t;
    for (int k = 1; k <= 60; ++k) {
        const int i = (k * 7) % jumlah;
        t.start();
        ctrl->pilihPenjualan(i);
        // The page follows the sale on the next turn of the event loop; that turn comes before the
        // frame the user waits for.
        QCoreApplication::sendPostedEvents();
        const QImage g = w.grabWindow();
        ms.append(double(t.nsecsElapsed()) / 1e6);
        if (g.isNull())
            return 1;
        QTest::qWait(350); // let the slide finish so the next switch starts from rest
    }
    // The same frame with nothing changed: what drawing alone costs on this machine now.
    QList<double> diam;
    for (int k = 0; k < 20; ++k) {
        t.start();
        const QImage g = w.grabWindow();
        diam.append(double(t.nsecsElapsed()) / 1e6);
        QTest::qWait(20);
    }
    std::sort(diam.begin(), diam.end());
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("ganti penjualan sampai tergambar (50 penjualan x 120 angsuran, %lld kali): "
                "median %.1f ms, p90 %.1f ms, maks %.1f ms (target <= 33 ms); "
                "bingkai tanpa perubahan: median %.1f ms\n",
                qlonglong(ms.size()), median, ms[ms.size() * 9 / 10], ms.last(), diam[diam.size() / 2]);
    hasil::catat(u"ganti penjualan sampai tergambar (median)"_s, hasil::ms(median),
                 u"bingkai tanpa perubahan "_s + hasil::ms(diam[diam.size() / 2]), u"<= 33 ms"_s, median <= 33.0);

    ctrl->ditutup();
    layar.reset();
    delete ctrl;
    CredentialStore::setInstance(nullptr);
    SettingsScope::pasang(nullptr);
    return hasil::kode();
}
