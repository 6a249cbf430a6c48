#pragma once

#include "errors.h"
#include "http.h"
#include "installer.h"
#include "update.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

/// @brief Where the updater looks and how long it waits; every empty value takes the
/// running program's own.
struct OpsiUpdater
{
    QUrl manifest; ///< empty: the build's update URL
    QString dirTemp; ///< empty: the system's temporary directory
    std::chrono::milliseconds batasCek {6000};
    std::chrono::milliseconds batasKepala {30000};
    std::chrono::milliseconds batasDiam {60000};
    QString exe; ///< started again after installing; empty: the running executable
    QStringList argumen; ///< what exe is started with; the running executable restarts with its own
    QString folder; ///< the installation folder; empty: the directory of the running executable
    qint64 pid = 0; ///< waited for before files are replaced; 0: this process
    std::function<void(int)> keluar; ///< ends the process; empty: at once, without running anything else
    QString dirData; ///< where the last installation attempt is remembered; empty: the application's data folder
};

/// How a newer version stands against the installations tried before.
enum class Percobaan {
    baru, ///< never handed to the installer
    gagalBaru, ///< handed to it, and this older program runs again: it failed; now remembered so
    gagalLama, ///< known to have failed at an earlier start
};

/// @brief The self-update service: asks the update server for a newer version, downloads and
/// verifies its archive and hands it to the platform's installer.
///
/// Every step copies what it needs before it first waits, so an Updater may go away while one runs.
class Updater
{
public:
    explicit Updater(OpsiUpdater opsi = {});

    /// The version resource of the executable where the platform has one, else the version
    /// and build number this program was built with.
    [[nodiscard]] VersiPasangan versiSekarang() const;

    /// The manifest of a newer version, or none. Throws UpdateException, with its own text also
    /// when the server cannot be reached or gives no answer in time.
    QCoro::Task<std::optional<InfoUpdate>> cek() const;

    /// Downloads the archive of `info` into the temporary directory and verifies its SHA-256;
    /// `onProgress` gets received ÷ total, only when the server says how long the body is.
    /// Throws UpdateException.
    QCoro::Task<QString> unduh(InfoUpdate info, std::function<void(double)> onProgress = {}) const;

    /// Starts the installer for the archive `file` of `info` and ends the process with exit code 0.
    /// The attempt is remembered in the data folder first, so that a failed installation is not
    /// tried again at every start. Throws UpdateException when the installer cannot be written
    /// or started, or the attempt cannot be remembered.
    QCoro::Task<> pasangDanMulaiUlang(QString file, InfoUpdate info) const;

    /// How `info` stands against the last attempt (see Percobaan); never fails.
    QCoro::Task<Percobaan> periksaPercobaan(InfoUpdate info) const;
    /// No newer version is offered: the last attempt, if any, succeeded and is forgotten.
    QCoro::Task<> lupakanPercobaan() const;

    /// Whether this installation replaces its own files. Not where the package manager owns it
    /// (its marker file lies in the folder) nor where this user may not write the folder: those
    /// are updated by whoever installed them.
    [[nodiscard]] bool bisaMemasangSendiri() const;

    /// The file by which a package manager's installation tells that it updates the program.
    [[nodiscard]] static QString namaPenandaPaket();

    /// "salvaro-" + label + ".zip" in the temporary directory.
    [[nodiscard]] QString jalurArsip(const InfoUpdate &info) const;

private:
    [[nodiscard]] RencanaPasang rencana(const QString &file) const;
    [[nodiscard]] QString berkasPercobaan() const;

    OpsiUpdater m_opsi;
    std::shared_ptr<const Pemasang> m_pemasang;
};
