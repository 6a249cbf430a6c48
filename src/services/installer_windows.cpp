#include "installer.h"

#include "errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>

#include <windows.h>
#include <winver.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// PowerShell and Windows Script Host get the paths the way Windows writes them.
QString jalur(const QString &dir, const QString &nama)
{
    return QDir::toNativeSeparators(QFileInfo(dir).absoluteFilePath()) + u'\\' + nama;
}

QString asli(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString jalurPs1(const RencanaPasang &r)
{
    return jalur(r.dirTemp, QStringLiteral("salvaro_update.ps1"));
}

QString jalurVbs(const RencanaPasang &r)
{
    return jalur(r.dirTemp, QStringLiteral("salvaro_update.vbs"));
}

void tulisBerkas(const QString &path, const QByteArray &isi)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(isi) != isi.size() || !f.commit())
        throw UpdateException(pemasang::pesanTulisGagal());
}

// The programs of the chain are started from the system folder by their full paths: a name
// alone is looked for in the current folder and PATH first, where anyone may have planted one.
QString dirSistem()
{
    wchar_t buf[MAX_PATH + 1];
    const UINT n = GetSystemDirectoryW(buf, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH)
        throw UpdateException(pemasang::pesanMulaiGagal());
    return QString::fromWCharArray(buf, int(n));
}

class PemasangWindows final : public Pemasang
{
public:
    void tulis(const RencanaPasang &r) const override
    {
        const QString ps1 = jalurPs1(r);
        pembaruan::IsiSkrip isi {asli(r.exe), r.pid, asli(r.folder), asli(r.zip), asli(r.dirTemp), r.argumen,
                                 r.batasTungguDetik};
        tulisBerkas(ps1, pembaruan::utf8Bom(pembaruan::skripPemasang(isi)));
        const QString ps = pembaruan::jalurPowerShell(dirSistem());
        tulisBerkas(jalurVbs(r), pembaruan::teksPeluncur(ps).toLatin1());
    }

    void jalankan(const RencanaPasang &r) const override
    {
        const QString sistem = dirSistem();
        if (QProcess::startDetached(sistem + QStringLiteral("\\wscript.exe"), pembaruan::argumenWscript(jalurVbs(r))))
            return;
        if (QProcess::startDetached(sistem + QStringLiteral("\\cmd.exe"),
                                    pembaruan::argumenCmd(jalurPs1(r), pembaruan::jalurPowerShell(sistem))))
            return;
        throw UpdateException(pemasang::pesanMulaiGagal());
    }

    void segarkanEntri(const QString &exe) const override
    {
        // Written by the installer (packaging/windows/salvaro.nsi); a copy unpacked from the
        // ZIP has none, and another installation's entry is not ours to change.
        QSettings entri(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Salvaro"),
            QSettings::NativeFormat);
        const QString lokasi = entri.value(QStringLiteral("InstallLocation")).toString();
        const QString folder = QFileInfo(exe).absolutePath();
        if (lokasi.isEmpty()
            || QDir::cleanPath(QDir::fromNativeSeparators(lokasi)).compare(folder, Qt::CaseInsensitive) != 0)
            return;
        const std::optional<VersiPasangan> v = versiExe(exe);
        if (!v)
            return;
        const QString label = v->build >= 1 ? v->versi + u'+' + QString::number(v->build) : v->versi;
        if (entri.value(QStringLiteral("DisplayVersion")).toString() == label)
            return;
        entri.setValue(QStringLiteral("DisplayVersion"), label);
        // In KB, as the installer counts it: once per version, so the folder is walked only then.
        qint64 ukuran = 0;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ukuran += it.fileInfo().size();
        }
        entri.setValue(QStringLiteral("EstimatedSize"), int(std::min<qint64>((ukuran + 1023) / 1024, INT_MAX)));
    }

    std::optional<VersiPasangan> versiExe(const QString &exe) const override
    {
        const std::wstring nama = QDir::toNativeSeparators(exe).toStdWString();
        DWORD abaikan = 0;
        const DWORD ukuran = GetFileVersionInfoSizeW(nama.c_str(), &abaikan);
        if (ukuran == 0)
            return std::nullopt;
        std::vector<char> data(ukuran);
        if (!GetFileVersionInfoW(nama.c_str(), 0, ukuran, data.data()))
            return std::nullopt;
        VS_FIXEDFILEINFO *info = nullptr;
        UINT panjang = 0;
        if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&info), &panjang) || !info
            || panjang < sizeof(VS_FIXEDFILEINFO))
            return std::nullopt;
        // The fourth number of the file version is the build number.
        return VersiPasangan {QStringLiteral("%1.%2.%3")
                                  .arg(uint(HIWORD(info->dwFileVersionMS)))
                                  .arg(uint(LOWORD(info->dwFileVersionMS)))
                                  .arg(uint(HIWORD(info->dwFileVersionLS))),
                              qint64(LOWORD(info->dwFileVersionLS))};
    }
};

} // namespace

std::unique_ptr<Pemasang> Pemasang::untukPlatform()
{
    return std::make_unique<PemasangWindows>();
}
