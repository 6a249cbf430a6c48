#pragma once

#include "update.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

/// @brief What one installation replaces and restarts.
struct RencanaPasang
{
    QString exe; ///< started again after the installation, whether it succeeded or not
    QStringList argumen; ///< the arguments exe is started with
    qint64 pid = 0; ///< the process the script waits for before it replaces files
    QString folder; ///< the installation folder
    QString zip; ///< the downloaded archive
    QString dirTemp; ///< where the script files and the log go
    int batasTungguDetik = 60; ///< how long the script waits for the process to end before it gives up
};

/// @brief The platform's installer: a script that replaces the program files once this process
/// has ended, and the version information the executable carries.
class Pemasang
{
public:
    virtual ~Pemasang() = default;

    /// Writes the script files, flushed to disk. Blocking; safe on a worker thread.
    /// Throws UpdateException.
    virtual void tulis(const RencanaPasang &r) const = 0;
    /// Starts the written script detached. Throws UpdateException when it cannot be started.
    virtual void jalankan(const RencanaPasang &r) const = 0;
    /// The version resource of `exe`, where the platform has one.
    [[nodiscard]] virtual std::optional<VersiPasangan> versiExe(const QString &exe) const = 0;
    /// After the program updated itself, the system's record of its installation (Windows' "Apps
    /// & features" entry, which the installer wrote) is brought to the version of `exe`; nothing
    /// where there is none, or where it names another folder. Never fails.
    virtual void segarkanEntri([[maybe_unused]] const QString &exe) const { }

    [[nodiscard]] static std::unique_ptr<Pemasang> untukPlatform();
};

namespace pemasang {

[[nodiscard]] inline QString pesanTulisGagal()
{
    return QStringLiteral("Skrip pembaruan tidak dapat ditulis.");
}

[[nodiscard]] inline QString pesanMulaiGagal()
{
    return QStringLiteral("Pemasang pembaruan tidak dapat dijalankan.");
}

} // namespace pemasang
