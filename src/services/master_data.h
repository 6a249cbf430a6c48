#pragma once

#include "master.h"
#include "nexora_api.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPromise>

#include <QCoroFuture>
#include <QCoroTask>

#include <any>
#include <functional>
#include <memory>

/// @brief The master data of one screen: each kind fetched once, shared by every part of the
/// screen that asks, and fetched again only after a failure.
class MasterData : public QObject
{
    Q_OBJECT

public:
    using SaranProfesi = std::pair<QStringList, QStringList>;

    explicit MasterData(NexoraApi api, QObject *parent = nullptr);

    [[nodiscard]] QFuture<QList<Proyek>> proyek();
    [[nodiscard]] QFuture<QList<Unit>> unit();
    [[nodiscard]] QFuture<QList<UnitTag>> tagUnit();
    [[nodiscard]] QFuture<QList<CaraBayar>> caraBayar(const QString &proyekId);
    [[nodiscard]] QFuture<QList<MarketingItem>> marketing(const QString &proyekId);
    [[nodiscard]] QFuture<QList<Koordinator>> koordinator(const QString &proyekId);
    [[nodiscard]] QFuture<QList<Konsumen>> konsumen(const QString &proyekId);
    [[nodiscard]] QFuture<SaranProfesi> saranProfesi(const QString &proyekId);
    [[nodiscard]] QFuture<QStringList> grupMarketing();

    /// Whether a key is held (pending or finished); for tests and diagnostics.
    [[nodiscard]] bool memegang(const QString &key) const { return m_memo.contains(key); }

private:
    template<typename T>
    QFuture<T> _keep(const QString &key, std::function<QCoro::Task<T>()> loader);

    NexoraApi m_api;
    QHash<QString, std::any> m_memo;
};

template<typename T>
QFuture<T> MasterData::_keep(const QString &key, std::function<QCoro::Task<T>()> loader)
{
    if (const auto it = m_memo.constFind(key); it != m_memo.cend())
        return std::any_cast<QFuture<T>>(*it);

    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    m_memo.insert(key, future);

    [](std::shared_ptr<QPromise<T>> promise, QCoro::Task<T> task, QPointer<MasterData> self,
       QString key) -> QCoro::Task<> {
        try {
            T hasil = co_await std::move(task);
            promise->addResult(std::move(hasil));
        } catch (...) {
            // Forgotten, so that the next request loads again; every holder still sees the failure.
            if (self)
                self->m_memo.remove(key);
            promise->setException(std::current_exception());
        }
        promise->finish();
    }(promise, loader(), QPointer<MasterData>(this), key);
    return future;
}
