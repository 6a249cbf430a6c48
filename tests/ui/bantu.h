#pragma once

#include "app_settings.h"
#include "credential_store.h"
#include "jam.h"

#include <QCoreApplication>
#include <QFuture>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

/// A clock the test moves by hand and a pause that returns at once, recording what was asked.
struct JamUji
{
    qint64 sekarang = 0;
    QList<qint64> tidur;

    Jam jam()
    {
        Jam j;
        j.sekarangMs = [this] { return sekarang; };
        j.tidur = [this](std::chrono::milliseconds d) -> QCoro::Task<> {
            tidur.append(d.count());
            co_return;
        };
        return j;
    }
};

/// Preferences held in memory; every event (write or notification) goes to one shared log.
class PreferensiUji final : public PenyimpanPreferensi
{
public:
    QHash<QString, QVariant> isi;
    QStringList *log = nullptr;

    std::optional<qint64> bacaInt(const QString &k) override
    {
        bool ok = false;
        const qint64 n = isi.value(k).toLongLong(&ok);
        return isi.contains(k) && ok ? std::optional(n) : std::nullopt;
    }
    std::optional<double> bacaDouble(const QString &k) override
    {
        bool ok = false;
        const double d = isi.value(k).toDouble(&ok);
        return isi.contains(k) && ok ? std::optional(d) : std::nullopt;
    }
    QCoro::Task<> tulis(QString k, QVariant v) override
    {
        isi.insert(k, v);
        if (log)
            log->append(QStringLiteral("tulis ") + k + u'=' + v.toString());
        co_return;
    }
};

/// A credential store in memory, or one that refuses every write.
class KunciUji final : public CredentialStore
{
public:
    bool tolak = false;
    QHash<QString, QString> isi;

    QCoro::Task<std::optional<QString>> baca(const QString &nama) override
    {
        co_return isi.contains(nama) ? std::optional(isi.value(nama)) : std::nullopt;
    }
    QCoro::Task<> tulis(const QString &nama, const QString &teks) override
    {
        if (tolak)
            throw std::runtime_error("penyimpanan kredensial menolak");
        isi.insert(nama, teks);
        co_return;
    }
    QCoro::Task<> hapus(const QString &nama) override
    {
        isi.remove(nama);
        co_return;
    }
};

template<typename T>
T tunggu(QFuture<T> f)
{
    while (!f.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if constexpr (!std::is_void_v<T>)
        return f.result();
}
