// The update manifest as the update server serves it.
#include "update.h"

#include <cstddef>
#include <cstdint>

using namespace pembaruan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const HasilManifest h = bacaManifest(200, QByteArrayView(data, qsizetype(size)));
    if (h.info) {
        (void)h.info->namaArsip();
        (void)lebihBaru(h.info->pasangan(), VersiPasangan{QStringLiteral("1.2.3"), 4});
    }
    return 0;
}
