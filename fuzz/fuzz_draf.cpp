// The draft file as read at every start: the whole file, each stored sale, everything computed
// from it and its forms written back.
#include "json.h"
#include "penjualan.h"

#include <cstddef>
#include <cstdint>

namespace {

void satuDraf(const Json &data)
{
    const auto p = PenjualanInput::fromJson(data.is_object() ? data : Json::object(), QStringLiteral("fuzz"));
    (void)p->totalHargaJual();
    (void)p->sisaBayar();
    (void)p->masalah();
    for (const TerminRow &r : p->jadwal())
        (void)format::ymd(r.jatuhTempo);
    (void)p->toJson().dump();
    if (p->unit())
        (void)p->toBookingFields(QStringLiteral("QTN"));
    p->dispose();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Json semua;
    try {
        semua = nilai::bacaJson(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const Json::exception &) {
        return 0; // refused like a corrupt file
    }
    // Both shapes: the whole file (owner -> id -> entry) and one sale on its own, as the tool reads it.
    satuDraf(semua);
    if (!semua.is_object())
        return 0;
    for (const auto &[pemilik, milik] : semua.items()) {
        if (!milik.is_object())
            continue;
        for (const auto &[id, entri] : milik.items()) {
            (void)format::bacaIso(nilai::_s(entri, "diubah"));
            satuDraf(nilai::anggota(entri, "data"));
        }
    }
    return 0;
}
