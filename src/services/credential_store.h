#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

/// @brief The user's protected credential storage: one text per name, encrypted for the user.
/// Windows Credential Manager, the Secret Service on Linux, the macOS Keychain (QtKeychain).
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    /// The stored text, or none when nothing is stored; throws std::runtime_error when the
    /// store cannot be reached.
    virtual QCoro::Task<std::optional<QString>> baca(const QString &nama) = 0;
    /// Throws std::runtime_error when the text could not be stored.
    virtual QCoro::Task<> tulis(const QString &nama, const QString &teks) = 0;
    virtual QCoro::Task<> hapus(const QString &nama) = 0;

    /// The store the application uses; tests may put another in its place.
    static CredentialStore *instance();
    static void setInstance(CredentialStore *store);
};
