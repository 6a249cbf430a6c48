#pragma once

#include "errors.h"
#include "http.h"
#include "installer.h"
#include "update.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <algorithm>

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
    int batasTungguDetik = 60; ///< how long the installer waits for this process to end
    std::chrono::milliseconds batasTandaHidup {15000}; ///< how long the installer may take to log its first line
};

/// How a newer version stands against the installations tried at earlier starts.
struct Percobaan
{
    /// Attempts at installing this version so far; this older program running means each failed.
    int sudah = 0;
    /// How the last one ended, as the installer's log tells (when sudah > 0).
    pembaruan::HasilPasang terakhir;
};

/// @brief How far a download is: bytes of the archive on disk, of which `dilanjutkan` were there
/// before this download resumed it.
struct KemajuanUnduh
{
    qint64 diterima = 0;
    qint64 total = 0;
    qint64 dilanjutkan = 0;
    [[nodiscard]] double fraksi() const { return total > 0 ? std::min(1.0, double(diterima) / double(total)) : 0.0; }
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
    /// `onProgress` is called only when the total is known (from the server or the manifest).
    /// When the manifest gives the size, a part left by an earlier download is resumed with a
    /// range request, and a whole one already there is only verified. Throws UpdateException.
    QCoro::Task<QString> unduh(InfoUpdate info, std::function<void(const KemajuanUnduh &)> onProgress = {}) const;

    /// Starts the installer for the archive `file` of `info` and ends the process with exit code 0
    /// once the installer has logged its first line. The attempt (number `ke`) is remembered in
    /// the data folder first. Throws UpdateException when the installer cannot be written or
    /// started or shows no sign of life in time (this process then goes on), or the attempt cannot
    /// be remembered.
    QCoro::Task<> pasangDanMulaiUlang(QString file, InfoUpdate info, int ke = 1) const;

    /// A version is installed at most this many times, once per start.
    static constexpr int maksPercobaan = 3;
    /// How `info` stands against the earlier attempts; never fails.
    QCoro::Task<Percobaan> periksaPercobaan(InfoUpdate info) const;
    /// No newer version is offered: the last attempt, if any, succeeded and is forgotten.
    QCoro::Task<> lupakanPercobaan() const;

    /// Whether this installation replaces its own files. Not where the package manager owns it
    /// (its marker file lies in the folder) nor where this user cannot create and remove a file in
    /// the folder (permission bits and Windows' attributes do not tell): those are updated by whoever
    /// installed them.
    [[nodiscard]] bool bisaMemasangSendiri() const;

    /// The file by which a package manager's installation tells that it updates the program.
    [[nodiscard]] static QString namaPenandaPaket();

    /// "salvaro-" + label + ".zip" in the temporary directory.
    [[nodiscard]] QString jalurArsip(const InfoUpdate &info) const;

private:
    [[nodiscard]] RencanaPasang rencana(const QString &file) const;
    [[nodiscard]] QString berkasPercobaan() const;
    [[nodiscard]] QString berkasLog() const;

    OpsiUpdater m_opsi;
    std::shared_ptr<const Pemasang> m_pemasang;
};
