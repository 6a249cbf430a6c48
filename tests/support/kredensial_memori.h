#pragma once

#include "credential_store.h"

#include <QHash>

#include <stdexcept>

/// @brief A credential store in memory. `rusak` makes it refuse everything (a machine without
/// one); `tolakTulis` makes only writes fail (a store that cannot keep the session).
class KredensialMemori final : public CredentialStore
{
public:
    bool rusak = false;
    bool tolakTulis = false;
    QHash<QString, QString> isi;

    QCoro::Task<std::optional<QString>> baca(const QString &nama) override
    {
        if (rusak)
            throw std::runtime_error("tidak ada layanan");
        if (!isi.contains(nama))
            co_return std::nullopt;
        co_return isi.value(nama);
    }
    QCoro::Task<> tulis(const QString &nama, const QString &teks) override
    {
        if (rusak || tolakTulis)
            throw std::runtime_error("penyimpanan kredensial menolak");
        isi.insert(nama, teks);
        co_return;
    }
    QCoro::Task<> hapus(const QString &nama) override
    {
        if (rusak)
            throw std::runtime_error("tidak ada layanan");
        isi.remove(nama);
        co_return;
    }
};
