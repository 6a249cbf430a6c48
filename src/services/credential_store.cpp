/*
 * Puts QtKeychain's signal-driven jobs behind coroutines. Each operation creates a job, sets its
 * key, lets jalankan run it to the end and then turns the job's error into an exception or a
 * normal result. CredentialStore::instance hands out one shared store, which setInstance can
 * replace.
 */
#include "credential_store.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

#include <stdexcept>

namespace {

const QString layanan = QStringLiteral("Salvaro");

template<typename JobT>
QCoro::Task<JobT *> jalankan(JobT *job)
{
    // The caller reads the error and text after the job has finished, so the job must not delete
    // itself. Each caller takes the returned pointer into a unique_ptr.
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never fall back to a plain-text file
    // The wait is set up before start(), so a signal sent early is not missed.
    auto selesai = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(selesai);
    co_return job;
}

/// @brief The platform's store through QtKeychain.
class KeychainStore final : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> baca(const QString &nama) override
    {
        auto *job = new QKeychain::ReadPasswordJob(layanan);
        job->setKey(nama);
        auto langkah = jalankan(job);
        std::unique_ptr<QKeychain::ReadPasswordJob> hold(co_await std::move(langkah));
        // An absent entry is a normal answer and gives no value; only other errors throw.
        if (hold->error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (hold->error() != QKeychain::NoError)
            throw std::runtime_error(hold->errorString().toStdString());
        co_return hold->textData();
    }

    QCoro::Task<> tulis(const QString &nama, const QString &teks) override
    {
        auto *job = new QKeychain::WritePasswordJob(layanan);
        job->setKey(nama);
        job->setTextData(teks);
        auto langkah = jalankan(job);
        std::unique_ptr<QKeychain::WritePasswordJob> hold(co_await std::move(langkah));
        if (hold->error() != QKeychain::NoError)
            throw std::runtime_error(hold->errorString().toStdString());
    }

    QCoro::Task<> hapus(const QString &nama) override
    {
        auto *job = new QKeychain::DeletePasswordJob(layanan);
        job->setKey(nama);
        auto langkah = jalankan(job);
        std::unique_ptr<QKeychain::DeletePasswordJob> hold(co_await std::move(langkah));
        // Deleting an entry that does not exist counts as success, so a repeated deletion does not
        // throw.
        if (hold->error() != QKeychain::NoError && hold->error() != QKeychain::EntryNotFound)
            throw std::runtime_error(hold->errorString().toStdString());
    }
};

CredentialStore *&tersimpan()
{
    static CredentialStore *s = nullptr;
    return s;
}

} // namespace

CredentialStore *CredentialStore::instance()
{
    // The keychain store is made only when no store is set, so one set earlier is used as it is,
    // and setting null brings the keychain back on the next call.
    if (!tersimpan())
        tersimpan() = new KeychainStore;
    return tersimpan();
}

void CredentialStore::setInstance(CredentialStore *store)
{
    tersimpan() = store;
}
