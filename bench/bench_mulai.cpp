// Start-up figures of salvaro against nexora-sim: process start to the first drawn splash frame
// (the real executable, offscreen), and the resident memory of the idle home screen.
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

} // namespace

int main(int argc, char *argv[])
{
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

    QList<double> waktu;
    for (int i = 0; i < ulang; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"SALVARO_UKUR"_s, u"1"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(SALVARO_PATH), {u"--api-url"_s, api, u"--update-url"_s, update, u"--data-dir"_s,
                                               data.path()});
        bool ada = false;
        while (!ada && p.waitForReadyRead(15000))
            ada = p.readAll().contains("bingkai-pertama");
        const double ms = t.nsecsElapsed() / 1e6;
        p.kill();
        p.waitForFinished();
        if (!ada) {
            std::fprintf(stderr, "salvaro tidak menggambar bingkai pertama\n");
            return 1;
        }
        waktu.append(ms);
    }
    std::sort(waktu.begin(), waktu.end());
    std::printf("mulai sampai bingkai splash pertama: median %.0f ms (min %.0f, maks %.0f, %d kali)\n",
                waktu.at(waktu.size() / 2), waktu.first(), waktu.last(), int(waktu.size()));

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
        std::printf("memori resident beranda diam: %.1f MiB\n", rssKb() / 1024.0);
    }
    CredentialStore::setInstance(nullptr);
    sim.terminate();
    sim.waitForFinished();
    return 0;
}
