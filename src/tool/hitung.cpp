/*
 * Turns one sale draft into a single JSON report. The draft is first read into a PenjualanInput,
 * and every figure, problem list, schedule row and booking field is then asked of that one object,
 * so all parts describe the same sale. Nothing is calculated here; values are only converted to
 * JSON.
 */
#include "hitung.h"

#include "format.h"
#include "penjualan.h"

using nilai::ss;

Json hitungPenjualan(const Json &draft, const QString &company)
{
    const auto p = PenjualanInput::fromJson(draft, QStringLiteral("salvaro-tool"));

    Json out;
    out["harga"] = p->harga();
    out["nomTambahan"] = p->nomTambahan();
    out["nomDiskon"] = p->nomDiskon();
    out["pPpn"] = p->pPpn();
    out["dasarPpn"] = p->dasarPpn();
    out["nomPpn"] = p->nomPpn();
    out["subtotal"] = p->subtotal();
    out["nomBiayaLain"] = p->nomBiayaLain();
    out["totalHargaJual"] = p->totalHargaJual();
    out["nomUm"] = p->nomUm();
    out["nomDiskonUm"] = p->nomDiskonUm();
    out["totalUm"] = p->totalUm();
    out["nomBookingFee"] = p->nomBookingFee();
    out["sisaUm"] = p->sisaUm();
    out["sisaAngsuran"] = p->sisaAngsuran();
    out["sisaBayar"] = p->sisaBayar();
    out["isKpr"] = p->isKpr();

    // Starts as an object so that a sale without problems gives {} and not null.
    Json masalah = Json::object();
    // Held in a variable so that both ends of the loop belong to the same container.
    const Masalah m = p->masalah();
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        Json daftar = Json::array();
        for (const QString &s : it.value())
            daftar.push_back(ss(s));
        masalah[ss(namaTab(it.key()))] = std::move(daftar);
    }
    out["masalah"] = std::move(masalah);
    out["lengkap"] = p->lengkap();
    out["isEmpty"] = p->isEmpty();

    // An array from the start: an empty schedule gives [].
    Json jadwal = Json::array();
    for (const TerminRow &r : p->jadwal()) {
        jadwal.push_back({
            {"termin", r.termin},
            {"jenis", ss(r.jenis)},
            {"kode", ss(r.kode)},
            {"jatuhTempo", ss(format::ymd(r.jatuhTempo))},
            {"jumlah", r.jumlah},
            {"ppn", r.ppn},
            {"persen", r.persen},
        });
    }
    out["jadwal"] = std::move(jadwal);

    // Without a unit the key bookingFields is left out altogether, so readers must test for it.
    if (p->unit()) {
        Json fields = Json::object();
        for (const auto &[k, v] : p->toBookingFields(company))
            fields[ss(k)] = ss(v);
        out["bookingFields"] = std::move(fields);
    }
    return out;
}
