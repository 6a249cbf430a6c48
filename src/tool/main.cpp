/*
 * Command-line front end: checks the arguments, reads one draft from standard input, passes it to
 * hitungPenjualan and prints the result. Each check returns early with code 2 and a message on
 * stderr, so stdout carries only the help text or the finished JSON.
 */
#include "hitung.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr auto bantuan = R"(Pemakaian: salvaro-tool hitung [--company KODE]

  hitung    Membaca satu penjualan dalam format draf (JSON) dari masukan standar dan
            mencetak semua angka, masalah kelengkapan, jadwal bayar dan field booking
            sebagai satu objek JSON.
  --company Kode perusahaan untuk field "company" pada field booking.
)";

int gagal(const QString &pesan)
{
    QTextStream(stderr) << "salvaro-tool: " << pesan << '\n';
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h") {
        // Help that was asked for goes to stdout with code 0; a call without arguments gets the
        // same text on stderr with code 2.
        std::fputs(bantuan, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (args[0] != u"hitung")
        return gagal(QStringLiteral("perintah tidak dikenal: %1 (lihat --help)").arg(args[0]));

    QString company;
    for (qsizetype i = 1; i < args.size(); ++i) {
        // A trailing --company with no value fails this test and ends in the unknown-argument
        // error. When the option is repeated, the last value wins.
        if (args[i] == u"--company" && i + 1 < args.size()) {
            company = args[++i];
        } else if (args[i].startsWith(QStringLiteral("--company="))) {
            // The prefix is 10 characters long: --company=ABC gives ABC, and --company= gives an
            // empty code.
            company = args[i].mid(10);
        } else {
            return gagal(QStringLiteral("argumen tidak dikenal: %1 (lihat --help)").arg(args[i]));
        }
    }

    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return gagal(QStringLiteral("masukan standar tidak dapat dibaca"));
    const QByteArray data = in.readAll();

    Json draft;
    try {
        draft = nilai::bacaJson(std::string_view(data.constData(), size_t(data.size())));
    } catch (const Json::exception &) {
        return gagal(QStringLiteral("masukan bukan JSON yang valid; harap kirim satu objek draf penjualan"));
    }
    // Valid JSON such as [] or 3 gets past the parser and is refused here.
    if (!draft.is_object())
        return gagal(QStringLiteral("masukan harus berupa objek JSON (satu draf penjualan)"));

    const std::string out = hitungPenjualan(draft, company).dump(2);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}
