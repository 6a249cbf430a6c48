// Nexora's answers as the client reads them: the streamed list readers with every record kind (the
// fast reader held to the reference reader's result for every list it reads), the whole-object
// readers, the login answer and the answer to a booking.
#include "booking.h"
#include "master.h"
#include "nexora_api.h"
#include "pembaca_daftar.h"
#include "penjualan.h"
#include "session.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

struct Daftar
{
    const char *kunci;
    void (*peta)(const Json &);
};

template<typename T>
void rekam(const Json &j)
{
    (void)T::fromJson(j);
}

const Daftar daftar[] = {
    {"data", rekam<CaraBayar>},         {"daftarMarketing", rekam<MarketingItem>},
    {"list_data", rekam<Koordinator>},  {"daftarcustomer", rekam<Konsumen>},
    {"tag", rekam<UnitTag>},            {"daftarView", rekam<Unit>},
    {"list_booking", rekam<BookingRingkas>},
};

bool setara(const BookingRingkas &a, const BookingRingkas &b)
{
    return a.id() == b.id() && a.nomor() == b.nomor() && a.tanggal() == b.tanggal() && a.jatuhTempo() == b.jatuhTempo()
        && a.blok() == b.blok() && a.cluster() == b.cluster() && a.tipe() == b.tipe() && a.kategori() == b.kategori()
        && a.tag() == b.tag() && a.konsumen() == b.konsumen() && a.kodeKonsumen() == b.kodeKonsumen()
        && a.hp() == b.hp() && a.marketing() == b.marketing() && a.koordinator() == b.koordinator()
        && a.caraBayar() == b.caraBayar() && a.total() == b.total() && a.status() == b.status()
        && a.statusLabel() == b.statusLabel() && a.statusWarna() == b.statusWarna() && a.teksCari() == b.teksCari();
}

bool setara(const Konsumen &a, const Konsumen &b)
{
    return a == b;
}

bool setara(const Unit &a, const Unit &b)
{
    return a == b;
}

bool setara(const MarketingItem &a, const MarketingItem &b)
{
    return a == b;
}

// The fast reader of a big list must give what the reference reader gives: the same records, the
// same top-level object and the same fault, or fail the same way.
template<typename T>
void bandingkanPembaca(const QByteArray &teks, const char *kunci, size_t besarIris)
{
    auto jenis = [](auto &&f) -> int {
        try {
            f();
        } catch (const Json::parse_error &) {
            return 1;
        } catch (const Json::type_error &) {
            return 2;
        } catch (...) {
            return 3;
        }
        return 0;
    };
    QList<T> rujukan;
    Json kepalaRujukan;
    std::string cacatRujukan;
    const int gagalRujukan = jenis([&] {
        kepalaRujukan =
            uraiDaftar(teks, kunci, [&](const Json &e) { rujukan.append(T::fromJson(e)); }, &cacatRujukan);
    });
    UraiJawaban cepat;
    const int gagalCepat = jenis([&] { cepat = uraiDaftarCepat<T>(teks, kunci, besarIris); });
    if (gagalRujukan != gagalCepat)
        __builtin_trap();
    if (gagalRujukan != 0)
        return;
    const auto &daftarCepat = *std::static_pointer_cast<QList<T>>(cepat.hasil);
    if (cepat.cacat.value_or(std::string()) != cacatRujukan || daftarCepat.size() != rujukan.size()
        || cepat.kepala != kepalaRujukan)
        __builtin_trap();
    for (qsizetype i = 0; i < rujukan.size(); ++i)
        if (!setara(daftarCepat[i], rujukan[i]))
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the list and the size of the slices the fast reader reads it in; the
    // rest is the answer.
    const Daftar &d = daftar[data[0] % std::size(daftar)];
    const size_t besarIris = std::array<size_t, 4>{size_t(256) << 10, 1, 7, 60}[(data[0] / 8) % 4];
    const QByteArray teks(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    std::string cacat;
    try {
        (void)uraiDaftar(teks, d.kunci, d.peta, &cacat);
    } catch (const Json::parse_error &) {
    }
    const std::string_view kunci(d.kunci);
    if (kunci == "list_booking")
        bandingkanPembaca<BookingRingkas>(teks, d.kunci, besarIris);
    else if (kunci == "daftarcustomer")
        bandingkanPembaca<Konsumen>(teks, d.kunci, besarIris);
    else if (kunci == "daftarView")
        bandingkanPembaca<Unit>(teks, d.kunci, besarIris);
    else if (kunci == "daftarMarketing")
        bandingkanPembaca<MarketingItem>(teks, d.kunci, besarIris);

    try {
        const Json j = nilai::bacaJson(std::string_view(teks.constData(), size_t(teks.size())));
        (void)HargaUnit::fromJson(nilai::anggota(j, "harga").is_array() && !j["harga"].empty() ? j["harga"][0] : j);
        const Json &b = nilai::anggota(j, "booking");
        const BookingDetail detail = BookingDetail::fromJson(b.is_array() && !b.empty() ? b[0] : j);
        (void)detail.judulJadwal();
        (void)detail.teksBookingFee();
        for (const Json &h : detail.hadiah)
            (void)BookingDetail::barisHadiah(h, detail.s("book_id"));
        try {
            (void)UserSession::fromLogin(j, QStringLiteral("QTN"));
        } catch (const Json::type_error &) {
        }
    } catch (const Json::parse_error &) {
    }

    (void)BookingResult::dariJawaban(200, QString::fromUtf8(teks));
    return 0;
}
