#include "aksesibel.h"
#include "aplikasi.h"
#include "config.h"
#include "jendela.h"
#include "local_store.h"
#include "plugin_qml.h"
#include "satu_instans.h"
#include "updater.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QUrl>

#include <cstdio>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

int tolak(const QString &pesan)
{
    std::fprintf(stderr, "salvaro: %s\n", pesan.toLocal8Bit().constData());
#ifdef Q_OS_WIN
    // Started from the Start menu or a shortcut the program has no standard error at all: the
    // reason goes into a box, or the cashier would only see that nothing opened. A caller that
    // reads standard error (a script, the updater's tests) gets no box to wait on.
    const HANDLE galat = GetStdHandle(STD_ERROR_HANDLE);
    if (galat == nullptr || galat == INVALID_HANDLE_VALUE || GetFileType(galat) == FILE_TYPE_UNKNOWN) {
        QString teks = pesan;
        if (!teks.isEmpty())
            teks[0] = teks[0].toUpper();
        MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(teks.utf16()), L"Salvaro tidak dapat dibuka",
                    MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    }
#endif
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // The options are checked before any window system is reached, so a refused address is
    // reported even where no display is available.
    QStringList argumen;
    for (int i = 0; i < argc; ++i)
        argumen.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser opsi;
    opsi.setApplicationDescription(u"Salvaro: pencatatan penjualan harian ke Nexora."_s);
    const QCommandLineOption bantuan({u"h"_s, u"help"_s}, u"Tampilkan bantuan ini."_s);
    const QCommandLineOption versi({u"v"_s, u"version"_s}, u"Tampilkan versi program ini."_s);
    const QCommandLineOption api(u"api-url"_s, u"Alamat dasar API Nexora."_s, u"URL"_s);
    const QCommandLineOption update(u"update-url"_s, u"Alamat manifest pembaruan version.json."_s, u"URL"_s);
    const QCommandLineOption data(u"data-dir"_s, u"Folder data aplikasi (draf dan cache)."_s, u"FOLDER"_s);
    opsi.addOption(bantuan);
    opsi.addOption(versi);
    opsi.addOption(api);
    opsi.addOption(update);
    opsi.addOption(data);
    if (!opsi.parse(argumen))
        return tolak(opsi.errorText());
    if (opsi.isSet(bantuan)) {
        std::fputs(opsi.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (opsi.isSet(versi)) {
        // The version the updater compares, without reaching any window system.
        QCoreApplication inti(argc, argv);
        const VersiPasangan v = Updater().versiSekarang();
        const QString label = v.build >= 1 ? v.versi + u'+' + QString::number(v.build) : v.versi;
        std::printf("salvaro %s\n", label.toLocal8Bit().constData());
        return 0;
    }

    if (opsi.isSet(api)) {
        const QUrl url(opsi.value(api));
        if (!url.isValid() || url.scheme().isEmpty() || !config::setApiUrl(url))
            return tolak(u"alamat API ditolak: gunakan HTTPS, atau HTTP hanya untuk alamat loopback (%1)."_s.arg(
                opsi.value(api)));
    }
    if (opsi.isSet(update)) {
        const QUrl url(opsi.value(update));
        if (!url.isValid() || url.scheme().isEmpty() || !config::setUpdateUrl(url))
            return tolak(
                u"alamat pembaruan ditolak: gunakan HTTPS, atau HTTP hanya untuk alamat loopback (%1)."_s.arg(
                    opsi.value(update)));
    }
    if (opsi.isSet(data)) {
        if (opsi.value(data).trimmed().isEmpty())
            return tolak(u"folder data tidak boleh kosong."_s);
        localstore::setDirektoriData(opsi.value(data));
    }

    QGuiApplication app(argc, argv);
    // One program per user and data folder, decided before any window or draft is touched: a
    // second copy would write the drafts back from its own stale batch.
    SatuInstans instans(localstore::direktoriData());
    switch (instans.mulai(argumen.mid(1))) {
    case SatuInstans::Hasil::utama:
        break;
    case SatuInstans::Hasil::diteruskan:
        return 0;
    case SatuInstans::Hasil::gagal:
        return tolak(instans.galat());
    }
    // A copy that updated itself tells Windows' "Apps & features" which version it now is.
    Pemasang::untukPlatform()->segarkanEntri(QCoreApplication::applicationFilePath());
    // Only what the splash draws with is read before its first frame.
    Aplikasi::siapkanProses(true);

    Aplikasi aplikasi;
    if (!aplikasi.muat())
        return tolak(u"tampilan tidak dapat dimuat."_s);
    // The start-up benchmark waits for this line; it marks the first drawn splash frame.
    if (qEnvironmentVariableIsSet("SALVARO_UKUR"))
        QObject::connect(aplikasi.window(), &QQuickWindow::frameSwapped, &app, [] {
            static bool sekali = false;
            if (!std::exchange(sekali, true)) {
                std::fputs("bingkai-pertama\n", stdout);
                std::fflush(stdout);
            }
        }, Qt::DirectConnection);
    // The window journeys read where the keyboard is from this file.
    if (const QString berkas = qEnvironmentVariable("SALVARO_FOKUS"); !berkas.isEmpty())
        catatFokus(aplikasi.window(), berkas);
    PemajuJendela pemaju(aplikasi.window(), qEnvironmentVariable("SALVARO_MAJU"));
    QObject::connect(&instans, &SatuInstans::diminta, &pemaju, &PemajuJendela::majukan);
    Bootstrap::siapkanSplash(aplikasi.window());
    const int kode = app.exec();
    // The form's closing save is still on the write queue when the window has gone; a few
    // seconds at most, so that a stuck disk never keeps the process alive.
    localstore::tungguAntrian(std::chrono::seconds(5));
    return kode;
}
