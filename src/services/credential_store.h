#pragma once

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kredensial {
class Langkah;
}

/// @brief The user's protected credential storage: one text per name, encrypted for the user.
/// Windows Credential Manager, the Secret Service on Linux, the macOS Keychain (QtKeychain).
///
/// Every operation reaches the store after the one asked before it has ended, and its caller
/// waits at most `batasWaktu()`: a store that never answers must not hold the window.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    /// The stored text, or none when nothing is stored; throws std::runtime_error when the
    /// store cannot be reached or gives no answer in time.
    QCoro::Task<std::optional<QString>> baca(const QString &nama);
    /// Throws std::runtime_error when the text could not be stored (in time).
    QCoro::Task<> tulis(const QString &nama, const QString &teks);
    QCoro::Task<> hapus(const QString &nama);

    /// What an earlier version of the program kept under `nama` where that name was not yet
    /// its own (the bare name in Windows' store), or none; and its removal.
    QCoro::Task<std::optional<QString>> bacaLama(const QString &nama);
    QCoro::Task<> hapusLama(const QString &nama);

    [[nodiscard]] static std::chrono::milliseconds batasWaktu();
    static void setBatasWaktu(std::chrono::milliseconds batas);

    /// The store the application uses; tests may put another in its place.
    static CredentialStore *instance();
    static void setInstance(CredentialStore *store);

protected:
    virtual QCoro::Task<std::optional<QString>> _baca(const QString &nama) = 0;
    virtual QCoro::Task<> _tulis(const QString &nama, const QString &teks) = 0;
    virtual QCoro::Task<> _hapus(const QString &nama) = 0;
    virtual QCoro::Task<std::optional<QString>> _bacaLama(const QString &nama);
    virtual QCoro::Task<> _hapusLama(const QString &nama);

private:
    using Kerja = std::function<QCoro::Task<std::optional<QString>>()>;
    QCoro::Task<std::optional<QString>> antre(Kerja kerja);

    std::shared_ptr<kredensial::Langkah> m_ekor;
};
