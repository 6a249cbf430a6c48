#pragma once

#include "credential_store.h"

#include <QCoroSignal>
#include <QHash>
#include <QTimer>

#include <algorithm>

#include <stdexcept>

/// @brief A credential store in memory. `rusak` makes it refuse everything (a machine without
/// one); `tolakTulis` makes only writes fail (a store that cannot keep the session); `bisu`
/// makes it answer nothing until `jawab()` (a Secret Service that never comes up). `isiLama`
/// holds what an earlier version kept under a name that was not yet its own.
class KredensialMemori final : public CredentialStore
{
public:
    bool rusak = false;
    bool tolakTulis = false;
    bool bisu = false;
    QHash<QString, QString> isi;
    QHash<QString, QString> isiLama;
    /// Operations inside the store now, and the most there ever were at once.
    int berjalan = 0;
    int serentakPaling = 0;

    KredensialMemori() { m_jawab.setSingleShot(true); }

    /// Lets every operation held by `bisu` go on, as a store that answers late.
    void jawab()
    {
        bisu = false;
        m_jawab.start(0);
    }

protected:
    QCoro::Task<std::optional<QString>> _baca(const QString &nama) override
    {
        const Masuk masuk(this);
        co_await tahan();
        if (rusak)
            throw std::runtime_error("tidak ada layanan");
        if (!isi.contains(nama))
            co_return std::nullopt;
        co_return isi.value(nama);
    }
    QCoro::Task<> _tulis(const QString &nama, const QString &teks) override
    {
        const Masuk masuk(this);
        co_await tahan();
        if (rusak || tolakTulis)
            throw std::runtime_error("penyimpanan kredensial menolak");
        isi.insert(nama, teks);
    }
    QCoro::Task<> _hapus(const QString &nama) override
    {
        const Masuk masuk(this);
        co_await tahan();
        if (rusak)
            throw std::runtime_error("tidak ada layanan");
        isi.remove(nama);
    }
    QCoro::Task<std::optional<QString>> _bacaLama(const QString &nama) override
    {
        const Masuk masuk(this);
        co_await tahan();
        if (rusak)
            throw std::runtime_error("tidak ada layanan");
        co_return isiLama.contains(nama) ? std::optional<QString>(isiLama.value(nama)) : std::nullopt;
    }
    QCoro::Task<> _hapusLama(const QString &nama) override
    {
        const Masuk masuk(this);
        co_await tahan();
        if (rusak)
            throw std::runtime_error("tidak ada layanan");
        isiLama.remove(nama);
    }

private:
    /// @brief Counts one operation while it is inside the store.
    struct Masuk
    {
        explicit Masuk(KredensialMemori *k)
            : k(k)
        {
            k->serentakPaling = std::max(k->serentakPaling, ++k->berjalan);
        }
        ~Masuk() { --k->berjalan; }
        Masuk(const Masuk &) = delete;
        Masuk &operator=(const Masuk &) = delete;
        KredensialMemori *k;
    };

    QCoro::Task<> tahan()
    {
        if (bisu) {
            auto lepas = qCoro(&m_jawab, &QTimer::timeout);
            co_await std::move(lepas);
        }
    }

    QTimer m_jawab;
};
