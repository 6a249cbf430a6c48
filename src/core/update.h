#pragma once

#include "json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

/// @brief A version text and a build number, of the running program or of a manifest.
struct VersiPasangan
{
    QString versi;
    qint64 build = 0;
    bool operator==(const VersiPasangan &) const = default;
};

/// @brief The update manifest version.json as read from the update server.
struct InfoUpdate
{
    QString versi;
    qint64 build = 0;
    QString url;
    QString sha256; ///< lower case
    qint64 ukuran = 0; ///< the archive's size in bytes; 0 when the manifest does not say

    /// Lenient: missing values are empty, a build that is not a whole number is 0.
    [[nodiscard]] static InfoUpdate fromJson(const Json &j);

    /// "1.4.0", or "1.4.0+12" when there is a build number.
    [[nodiscard]] QString label() const;
    /// "salvaro-" + label + ".zip", with characters that are not allowed in a file name made "_".
    [[nodiscard]] QString namaArsip() const;
    [[nodiscard]] VersiPasangan pasangan() const { return {versi, build}; }

    bool operator==(const InfoUpdate &) const = default;
};

/// @brief Version comparison, manifest checks and the text of the install script and launcher.
namespace pembaruan {

/// A decimal whole number with optional sign and blanks around; 0 when the text is not one.
[[nodiscard]] qint64 angkaBuild(const QString &teks);

/// [major, minor, patch, build]: only the first three dot-separated numbers count.
[[nodiscard]] std::array<qint64, 4> _angkaVersi(const QString &versi, qint64 build);
[[nodiscard]] bool lebihBaru(const VersiPasangan &a, const VersiPasangan &b);

/// Outcome of reading the manifest answer: the manifest, or the message to fail with.
struct HasilManifest
{
    std::optional<InfoUpdate> info;
    QString galat;
};

[[nodiscard]] HasilManifest bacaManifest(int statusHttp, QByteArrayView body);

[[nodiscard]] QString pesanUnduhanGagal(int statusHttp);
[[nodiscard]] QString pesanChecksumRusak();

/// PowerShell single-quoted literal of a path.
[[nodiscard]] QString kutipPs(const QString &teks);

/// What the installation script is written for.
struct IsiSkrip
{
    QString exe; ///< started again afterwards, with `argumen` (its own: a restart keeps its addresses and data folder)
    qint64 pid = 0; ///< waited for before any file is replaced
    QString folder; ///< the installation folder
    QString zip; ///< the verified archive
    QString dirTemp; ///< where the log and the working folder go
    QStringList argumen;
    int batasTungguDetik = 60; ///< how long the process may take to end
};

/// The PowerShell installation script: every failed step lands in one catch that logs the reason,
/// keeps the archive and puts back every replaced file; paths are never read as wildcards.
[[nodiscard]] QString skripPemasang(const IsiSkrip &isi);
/// One Windows command line that CommandLineToArgvW and the C runtime split back into `argumen`.
[[nodiscard]] QString barisPerintahWindows(const QStringList &argumen);

[[nodiscard]] QByteArray utf8Bom(const QString &teks);
/// UTF-16 little-endian with its byte-order mark, which Windows Script Host reads as Unicode.
[[nodiscard]] QByteArray utf16Bom(const QString &teks);

/// powershell.exe in the system folder (GetSystemDirectory): never one found through PATH.
[[nodiscard]] QString jalurPowerShell(const QString &dirSistem);
[[nodiscard]] QString perintahPeluncur(const QString &skrip, const QString &powershell);
/// The VBS file that runs perintahPeluncur() hidden and without waiting, for the script of the
/// same name beside it (".vbs" becomes ".ps1"); ASCII only.
[[nodiscard]] QString teksPeluncur(const QString &powershell);
[[nodiscard]] QStringList argumenWscript(const QString &peluncur);
/// The fallback when Windows Script Host cannot be started.
[[nodiscard]] QStringList argumenCmd(const QString &skrip, const QString &powershell);

/// How the last installation in the log ended.
enum class AkhirPasang {
    tidakDimulai, ///< no start line: the script never ran
    terhenti, ///< started, and no result followed
    berhasil,
    gagal,
};

struct HasilPasang
{
    AkhirPasang akhir = AkhirPasang::tidakDimulai;
    QString alasan; ///< the whole reason of a failure, over as many lines as it took
    bool operator==(const HasilPasang &) const = default;
};

/// The outcome of the last installation the log text tells of.
[[nodiscard]] HasilPasang hasilTerakhir(QByteArrayView log);
/// Whether the log text holds an installation's start line (the script's first sign of life).
[[nodiscard]] bool adaMulai(QByteArrayView log);

} // namespace pembaruan
