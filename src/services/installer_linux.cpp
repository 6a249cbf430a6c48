/*
 * Writes a fixed shell script to disk and starts it as a detached process that outlives the
 * program and swaps its files. The script logs a first line, waits for the given process to end,
 * lists and checks the archive, unpacks it into a private work folder and copies the result over
 * the installation. Afterwards it starts the program again, except when the process was still
 * running at the deadline. Writing has to come before starting, with the same temporary folder,
 * since both steps derive the script's path from it. Failures inside the script show up only in
 * its log.
 */
#include "installer.h"

#include "errors.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QUuid>

namespace {

// Every path reaches the script as a positional argument and is only ever expanded inside
// double quotes, so no file name can change what runs.
constexpr char skrip[] = R"sh(#!/bin/sh
# salvaro_update.sh PID ZIP FOLDER EXE WORKDIR LOG WAIT-SECONDS [ARGUMENTS OF EXE...]
pid=$1
zip=$2
tujuan=$3
exe=$4
kerja=$5
log=$6
batas=$7
shift 7
mulai_ulang=1

catat() {
    printf '[%s] %s\n' "$(date +%Y-%m-%dT%H:%M:%S)" "$1" >>"$log"
}

# Prints the first entry name that is absolute or climbs out with "..", backslashes counting
# as separators the way Windows-made archives use them.
periksa() {
    while IFS= read -r nama; do
        case "/$nama/" in
        //* | */../*)
            printf '%s' "$nama"
            return 1
            ;;
        esac
    done
    return 0
}

# Prints the reason and fails at the first step that goes wrong.
pasang() {
    akhir=$(($(date +%s) + batas))
    while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$akhir" ]; do
        sleep 0.2 2>/dev/null || sleep 1
    done
    # A program that has not ended is neither overwritten nor started a second time.
    if kill -0 "$pid" 2>/dev/null; then
        printf 'Salvaro masih berjalan setelah %s detik; tidak ada berkas yang diganti.' "$batas"
        return 2
    fi
    sleep 0.6 2>/dev/null || sleep 1

    pesan=$(mkdir -m 700 -- "$kerja" 2>&1) || { printf '%s' "$pesan"; return 1; }
    cd -- "$kerja" || { printf 'Folder kerja tidak dapat dibuka.'; return 1; }
    # unzip expands wildcards in an archive's name; a fixed name keeps it to this archive.
    pesan=$(ln -s -- "$zip" arsip.zip 2>&1) || { printf '%s' "$pesan"; return 1; }

    daftar=$(unzip -Z1 arsip.zip 2>&1 </dev/null) || { printf 'Arsip tidak dapat dibaca: %s' "$daftar"; return 1; }
    buruk=$(printf '%s\n' "$daftar" | tr '\\' '/' | periksa) || {
        printf 'Arsip berisi entri di luar folder tujuan: %s' "$buruk"
        return 1
    }
    # A link unpacked first would let a later entry write wherever it points.
    if unzip -Z arsip.zip </dev/null 2>/dev/null | grep -q '^l'; then
        printf 'Arsip berisi tautan simbolik.'
        return 1
    fi
    pesan=$(unzip -qq -o arsip.zip -d isi 2>&1 </dev/null) || { printf 'Arsip tidak dapat dibuka: %s' "$pesan"; return 1; }
    if [ -n "$(find isi -type l -print)" ]; then
        printf 'Arsip berisi tautan simbolik.'
        return 1
    fi

    src=isi
    jumlah=0
    for e in isi/* isi/.[!.]* isi/..?*; do
        if [ -e "$e" ] || [ -L "$e" ]; then
            jumlah=$((jumlah + 1))
            satu=$e
        fi
    done
    if [ "$jumlah" -eq 1 ] && [ -d "$satu" ]; then
        src=$satu
    fi

    # -f unlinks a file that cannot be opened for writing, such as a program still running.
    pesan=$(cp -Rf -- "$src"/. "$tujuan"/ 2>&1) || { printf 'Berkas tidak dapat disalin: %s' "$pesan"; return 1; }
    cd / || true
    rm -rf -- "$kerja"
    rm -f -- "$zip"
    return 0
}

# The program ends once it reads this line; a script that cannot log it does nothing more.
catat "Mulai pasang $zip ke $tujuan" || exit 1
if alasan=$(pasang); then
    catat "Berhasil"
else
    [ $? -eq 2 ] && mulai_ulang=0
    catat "GAGAL: $alasan"
    # The half-unpacked attempt goes; the program remembers the version and does not try it again.
    if [ -d "$kerja" ] && [ -O "$kerja" ]; then
        rm -rf -- "$kerja"
    fi
fi
if [ "$mulai_ulang" -eq 1 ]; then
    "$exe" "$@" </dev/null >/dev/null 2>&1 &
fi
)sh";

// Both writing and starting get the path here, so they agree as long as dirTemp is the same. The
// name is fixed: a later write replaces the earlier script.
QString jalurSkrip(const RencanaPasang &r)
{
    return QDir(r.dirTemp).absoluteFilePath(QStringLiteral("salvaro_update.sh"));
}

// Holds no state; everything comes from the plan passed to each call. The base class's empty
// segarkanEntri stays in force.
class PemasangLinux final : public Pemasang
{
public:
    void tulis(const RencanaPasang &r) const override
    {
        QSaveFile f(jalurSkrip(r));
        // Built from a null-terminated array, so the terminator is not counted in the size
        // compared below.
        const QByteArray isi(skrip);
        // The checks short-circuit: after a failed open or a short write commit() is not reached,
        // and a script already at that path stays as it was.
        if (!f.open(QIODevice::WriteOnly) || f.write(isi) != isi.size() || !f.commit())
            throw UpdateException(pemasang::pesanTulisGagal());
    }

    void jalankan(const RencanaPasang &r) const override
    {
        const QDir temp(r.dirTemp);
        // The script creates this folder with a plain mkdir, which fails if the name exists, so
        // each start needs a fresh one.
        const QString kerja = temp.absoluteFilePath(QStringLiteral("salvaro_update_")
                                                    + QUuid::createUuid().toString(QUuid::WithoutBraces));
        // The order must match the script's $1 to $7; the script's own path comes first and
        // becomes $0. The paths are absolute because the script changes into its work folder,
        // where a relative one would point elsewhere.
        QStringList argumen {
            jalurSkrip(r),
            QString::number(r.pid),
            QFileInfo(r.zip).absoluteFilePath(),
            QFileInfo(r.folder).absoluteFilePath(),
            QFileInfo(r.exe).absoluteFilePath(),
            kerja,
            temp.absoluteFilePath(QStringLiteral("salvaro_update.log")),
            QString::number(r.batasTungguDetik),
        };
        // These follow the seven fixed values, so after "shift 7" exactly they remain in "$@" for
        // the restart.
        argumen += r.argumen;
        // Success means only that the shell was started, not that the installation worked.
        if (!QProcess::startDetached(QStringLiteral("/bin/sh"), argumen))
            throw UpdateException(pemasang::pesanMulaiGagal());
    }

    // No version is read on this platform, whatever the path; callers must cope with none.
    std::optional<VersiPasangan> versiExe(const QString &) const override { return std::nullopt; }
};

} // namespace

// The Windows source defines this same function, so a build can link only one of the two.
std::unique_ptr<Pemasang> Pemasang::untukPlatform()
{
    return std::make_unique<PemasangLinux>();
}
