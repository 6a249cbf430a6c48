#include "credential_store.h"

#include <QCoroSignal>
#include <QObject>

#include <qt6keychain/keychain.h>

#include <stdexcept>

namespace kredensial {

/// @brief One operation of the store: it runs to its end even when its caller stopped waiting,
/// and the next one starts only then.
class Langkah final : public QObject
{
    Q_OBJECT

public:
    bool selesai = false;
    std::optional<QString> nilai;
    std::exception_ptr galat;

Q_SIGNALS:
    void berakhir();
};

} // namespace kredensial

using kredensial::Langkah;

namespace {

const QString layanan = QStringLiteral("Salvaro");

std::chrono::milliseconds &batas()
{
    // A store that answers at all does so within milliseconds; a locked keyring's prompt
    // gets a few seconds, and a cashier types the password again on the login screen.
    static std::chrono::milliseconds b {5000};
    return b;
}

QCoro::Task<> jalankanSetelah(std::shared_ptr<Langkah> sebelum, std::shared_ptr<Langkah> langkah,
                              std::function<QCoro::Task<std::optional<QString>>()> kerja)
{
    if (sebelum && !sebelum->selesai) {
        auto tunggu = qCoro(sebelum.get(), &Langkah::berakhir);
        co_await std::move(tunggu);
    }
    sebelum.reset();
    try {
        auto tugas = kerja();
        langkah->nilai = co_await std::move(tugas);
    } catch (...) {
        langkah->galat = std::current_exception();
    }
    langkah->selesai = true;
    Q_EMIT langkah->berakhir();
}

template<typename JobT> QCoro::Task<JobT *> jalankan(JobT *job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never fall back to a plain-text file
    auto selesai = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(selesai);
    co_return job;
}

/// @brief The platform's store through QtKeychain.
class KeychainStore final : public CredentialStore
{
protected:
    QCoro::Task<std::optional<QString>> _baca(const QString &nama) override { return bacaKunci(kunci(nama)); }

    QCoro::Task<> _tulis(const QString &nama, const QString &teks) override
    {
        auto *job = new QKeychain::WritePasswordJob(layanan);
        job->setKey(kunci(nama));
        job->setTextData(teks);
        auto langkah = jalankan(job);
        std::unique_ptr<QKeychain::WritePasswordJob> hold(co_await std::move(langkah));
        if (hold->error() != QKeychain::NoError)
            throw std::runtime_error(hold->errorString().toStdString());
    }

    QCoro::Task<> _hapus(const QString &nama) override { return hapusKunci(kunci(nama)); }

#ifdef Q_OS_WIN
    QCoro::Task<std::optional<QString>> _bacaLama(const QString &nama) override
    {
        return bacaKunci(nama);
    }
    QCoro::Task<> _hapusLama(const QString &nama) override
    {
        return hapusKunci(nama);
    }
#endif

private:
    // Windows' store has one flat list of names for every program of the user, and QtKeychain
    // files an entry there under its bare key.
    static QString kunci(const QString &nama)
    {
#ifdef Q_OS_WIN
        return layanan + u'/' + nama;
#else
        return nama;
#endif
    }

    static QCoro::Task<std::optional<QString>> bacaKunci(QString kunci)
    {
        auto *job = new QKeychain::ReadPasswordJob(layanan);
        job->setKey(kunci);
        auto langkah = jalankan(job);
        std::unique_ptr<QKeychain::ReadPasswordJob> hold(co_await std::move(langkah));
        if (hold->error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (hold->error() != QKeychain::NoError)
            throw std::runtime_error(hold->errorString().toStdString());
        co_return hold->textData();
    }

    static QCoro::Task<> hapusKunci(QString kunci)
    {
        auto *job = new QKeychain::DeletePasswordJob(layanan);
        job->setKey(kunci);
        auto langkah = jalankan(job);
        std::unique_ptr<QKeychain::DeletePasswordJob> hold(co_await std::move(langkah));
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

QCoro::Task<std::optional<QString>> CredentialStore::antre(Kerja kerja)
{
    auto langkah = std::make_shared<Langkah>();
    auto sebelum = std::exchange(m_ekor, langkah);
    jalankanSetelah(std::move(sebelum), langkah, std::move(kerja));
    if (!langkah->selesai) {
        auto tunggu = qCoro(langkah.get(), &Langkah::berakhir, batasWaktu());
        const auto tepat = co_await std::move(tunggu);
        if (!tepat && !langkah->selesai)
            throw std::runtime_error("the credential store gave no answer in time");
    }
    if (langkah->galat)
        std::rethrow_exception(langkah->galat);
    co_return langkah->nilai;
}

QCoro::Task<std::optional<QString>> CredentialStore::baca(const QString &nama)
{
    return antre([this, nama] { return _baca(nama); });
}

QCoro::Task<> CredentialStore::tulis(const QString &nama, const QString &teks)
{
    auto tugas = antre([this, nama, teks]() -> QCoro::Task<std::optional<QString>> {
        auto t = _tulis(nama, teks);
        co_await std::move(t);
        co_return std::nullopt;
    });
    co_await std::move(tugas);
}

QCoro::Task<> CredentialStore::hapus(const QString &nama)
{
    auto tugas = antre([this, nama]() -> QCoro::Task<std::optional<QString>> {
        auto t = _hapus(nama);
        co_await std::move(t);
        co_return std::nullopt;
    });
    co_await std::move(tugas);
}

QCoro::Task<std::optional<QString>> CredentialStore::bacaLama(const QString &nama)
{
    return antre([this, nama] { return _bacaLama(nama); });
}

QCoro::Task<> CredentialStore::hapusLama(const QString &nama)
{
    auto tugas = antre([this, nama]() -> QCoro::Task<std::optional<QString>> {
        auto t = _hapusLama(nama);
        co_await std::move(t);
        co_return std::nullopt;
    });
    co_await std::move(tugas);
}

QCoro::Task<std::optional<QString>> CredentialStore::_bacaLama(const QString &)
{
    co_return std::nullopt;
}

QCoro::Task<> CredentialStore::_hapusLama(const QString &)
{
    co_return;
}

std::chrono::milliseconds CredentialStore::batasWaktu()
{
    return batas();
}

void CredentialStore::setBatasWaktu(std::chrono::milliseconds b)
{
    batas() = b;
}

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

#include "credential_store.moc"
