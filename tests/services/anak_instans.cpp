// A start of the program reduced to its single-instance check, for the tests that run several at
// once: anak_instans FOLDER BATAS_MS [ARGUMENTS...]. It prints "utama", "diteruskan" or
// "gagal\t" and the reason; as the running one it prints "diminta\t" and the arguments of every
// hand-over and "menunggu" for a start told to wait, and takes the commands "akhiri" (it is
// closing), "beku" (its event loop stops answering) and "selesai" (it ends) on its input.
#include "satu_instans.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

void cetak(const QString &baris)
{
    std::fputs((baris + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 2;
    SatuInstans instans(a.at(1));
    switch (instans.mulai(a.mid(3), std::chrono::milliseconds(a.at(2).toInt()))) {
    case SatuInstans::Hasil::diteruskan:
        cetak(u"diteruskan"_s);
        return 0;
    case SatuInstans::Hasil::gagal:
        cetak(u"gagal\t"_s + instans.galat());
        return 1;
    case SatuInstans::Hasil::utama:
        cetak(u"utama"_s);
        break;
    }
    QObject::connect(&instans, &SatuInstans::diminta,
                     [](const QStringList &argumen) { cetak((QStringList {u"diminta"_s} + argumen).join(u'\t')); });
    QObject::connect(&instans, &SatuInstans::disuruhMenunggu, [] { cetak(u"menunggu"_s); });

    // Standard input cannot be watched by the event loop on Windows; a thread reads it.
    std::thread([&instans] {
        std::string baris;
        while (std::getline(std::cin, baris)) {
            const QString perintah = QString::fromStdString(baris).trimmed();
            QMetaObject::invokeMethod(
                &instans,
                [&instans, perintah] {
                    if (perintah == u"akhiri"_s) {
                        instans.berakhir();
                        cetak(u"berakhir"_s);
                    } else if (perintah == u"beku"_s) {
                        cetak(u"beku"_s);
                        for (;;)
                            QThread::sleep(1);
                    } else if (perintah == u"selesai"_s) {
                        QCoreApplication::quit();
                    }
                },
                Qt::QueuedConnection);
        }
    }).detach();
    return app.exec();
}
