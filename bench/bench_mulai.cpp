// Start-up figures of salvaro against nexora-sim: process start to the first drawn splash frame
// (the real executable, offscreen), and the resident memory of the idle home screen; each against
// a minimal Qt Quick Controls window (this program started with --jendela-minimal), same run.
#include "hasil.h"
#include "kredensial_memori.h"
#include "aplikasi.h"
#include "auth_service.h"
#include "config.h"
#include "credential_store.h"
#include "local_store.h"
#include "plugin_qml.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

qint64 rssKb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &baris : f.readAll().split('\n'))
        if (baris.startsWith("VmRSS:"))
            return baris.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The floor: a window of Qt Quick Controls with one button, nothing of ours. Prints its first
// frame as salvaro does, then its resident memory after `diamMs` idle.
int jendelaMinimal(int argc, char *argv[], int diamMs)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                    "ApplicationWindow { visible: true; width: 1280; height: 800; Button { text: \"OK\" } }");
    auto *w = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!w)
        return 1;
    QObject::connect(w, &QQuickWindow::frameSwapped, &app, [diamMs] {
        static bool sekali = false;
        if (std::exchange(sekali, true))
            return;
        std::fputs("bingkai-pertama\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(diamMs, [] {
            std::printf("rss %lld\n", rssKb());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }, Qt::DirectConnection);
    return app.exec();
}

// Process start until the line "bingkai-pertama"; with `rss`, also the resident memory the
// process reports afterwards (the minimal window only). -1 when it never drew.
double mulaiSampaiBingkai(const QString &program, const QStringList &args, qint64 *rss = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SALVARO_UKUR"_s, u"1"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    QByteArray keluaran;
    double ms = -1;
    while (ms < 0 && p.waitForReadyRead(15000)) {
        keluaran += p.readAll();
        if (keluaran.contains("bingkai-pertama"))
            ms = t.nsecsElapsed() / 1e6;
    }
    if (rss && ms >= 0) {
        while (!keluaran.contains("rss ") || !keluaran.endsWith('\n'))
            if (!p.waitForReadyRead(15000))
                break;
            else
                keluaran += p.readAll();
        const qsizetype i = keluaran.indexOf("rss ");
        *rss = i < 0 ? -1 : keluaran.mid(i + 4).trimmed().toLongLong();
    }
    p.kill();
    p.waitForFinished();
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--jendela-minimal") == 0)
        return jendelaMinimal(argc, argv, 3000);
    QGuiApplication app(argc, argv);
    Aplikasi::siapkanProses();
    const int ulang = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QProcess sim;
    sim.start(QStringLiteral(NEXORA_SIM_PATH), {u"--port"_s, u"0"_s});
    if (!sim.waitForReadyRead(15000))
        return 1;
    const QString port = QString::fromLatin1(sim.readLine().trimmed());
    const QString api = u"http://127.0.0.1:%1/api"_s.arg(port);
    const QString update = u"http://127.0.0.1:%1/update/version.json"_s.arg(port);
    QTemporaryDir data;

    // Turn about, so that both see the same machine.
    QList<double> waktu, minimal;
    qint64 rssMinimal = -1;
    for (int i = 0; i < ulang; ++i) {
        const double ms = mulaiSampaiBingkai(QStringLiteral(SALVARO_PATH), {u"--api-url"_s, api, u"--update-url"_s,
                                                                            update, u"--data-dir"_s, data.path()});
        const double msMinimal = mulaiSampaiBingkai(QCoreApplication::applicationFilePath(), {u"--jendela-minimal"_s},
                                                    i == 0 ? &rssMinimal : nullptr);
        if (ms < 0 || msMinimal < 0) {
            std::fprintf(stderr, "salvaro atau jendela minimal tidak menggambar bingkai pertama\n");
            return 1;
        }
        waktu.append(ms);
        minimal.append(msMinimal);
    }
    std::sort(waktu.begin(), waktu.end());
    std::sort(minimal.begin(), minimal.end());
    const double median = waktu.at(waktu.size() / 2), medianMinimal = minimal.at(minimal.size() / 2);
    std::printf("mulai sampai bingkai splash pertama: median %.0f ms (min %.0f, maks %.0f, %d kali); "
                "jendela Qt Quick Controls minimal: median %.0f ms\n",
                median, waktu.first(), waktu.last(), int(waktu.size()), medianMinimal);
    hasil::catat(u"mulai sampai bingkai pertama (median)"_s, hasil::ms(median),
                 u"jendela minimal "_s + hasil::ms(medianMinimal), u"<= 1.1x rujukan"_s,
                 median <= 1.1 * medianMinimal);

    // The idle home screen, built by the same code as the executable, in this process.
    config::setApiUrl(QUrl(api));
    config::setUpdateUrl(QUrl(update));
    localstore::setDirektoriData(data.path());
    KredensialMemori kunci;
    CredentialStore::setInstance(&kunci);
    {
        Aplikasi aplikasi;
        if (!aplikasi.muat())
            return 1;
        Bootstrap::siapkanSplash(aplikasi.window());
        QCoro::waitFor(aplikasi.bootstrap()._keAplikasi());
        const AuthService auth;
        const HasilLogin h = QCoro::waitFor(auth.login(u"QTN"_s, u"marketing"_s, u"marketing123"_s));
        aplikasi.bootstrap().keBeranda(h.session);
        QTest::qWait(3000);
        const double rss = rssKb() / 1024.0, rujukan = rssMinimal / 1024.0;
        // BENCH_SMAPS=file keeps the memory map of this moment, to see where the memory goes.
        if (const QString peta = qEnvironmentVariable("BENCH_SMAPS"); !peta.isEmpty())
            if (QFile dari(u"/proc/self/smaps"_s), ke(peta);
                dari.open(QIODevice::ReadOnly) && ke.open(QIODevice::WriteOnly))
                ke.write(dari.readAll());
        std::printf("memori resident beranda diam: %.1f MiB; jendela minimal: %.1f MiB\n", rss, rujukan);
        hasil::catat(u"memori resident beranda diam"_s, hasil::mib(rss), u"jendela minimal "_s + hasil::mib(rujukan),
                     u"<= 1.25x rujukan"_s, rss <= 1.25 * rujukan);
    }
    CredentialStore::setInstance(nullptr);
    sim.terminate();
    sim.waitForFinished();
    return hasil::kode();
}
