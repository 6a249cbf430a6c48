#include "installer.h"

#include "errors.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <windows.h>
#include <winver.h>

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
