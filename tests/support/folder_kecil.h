#pragma once

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#ifdef Q_OS_LINUX
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#endif

/// @brief A folder on a tmpfs of its own, a few KiB big, that a test can fill to the last byte or
/// make read-only; unmounted when it goes. Mounting needs root (or CAP_SYS_ADMIN): without it
/// `siap()` is false and the test skips.
class FolderKecil
{
public:
    explicit FolderKecil(int kib)
        : m_dir(std::make_unique<QTemporaryDir>())
    {
#ifdef Q_OS_LINUX
        const QByteArray opsi = "size=" + QByteArray::number(kib) + "k,mode=0700";
        m_siap = m_dir->isValid()
                 && ::mount("tmpfs", QFile::encodeName(m_dir->path()).constData(), "tmpfs", 0, opsi.constData()) == 0;
#else
        Q_UNUSED(kib)
#endif
    }

    ~FolderKecil()
    {
#ifdef Q_OS_LINUX
        if (m_siap)
            ::umount2(QFile::encodeName(m_dir->path()).constData(), MNT_DETACH);
#endif
    }

    FolderKecil(const FolderKecil &) = delete;
    FolderKecil &operator=(const FolderKecil &) = delete;

    [[nodiscard]] bool siap() const { return m_siap; }
    [[nodiscard]] QString path() const { return m_dir->path(); }

    /// Read-only or writable again, for every process; root's rights do not get past it.
    bool setHanyaBaca(bool ya)
    {
#ifdef Q_OS_LINUX
        const unsigned long flag = MS_REMOUNT | (ya ? MS_RDONLY : 0);
        if (::mount("tmpfs", QFile::encodeName(m_dir->path()).constData(), "tmpfs", flag, nullptr) == 0)
            return true;
        qWarning("remounting %s: %s", ya ? "read-only" : "writable", strerror(errno));
        return false;
#else
        Q_UNUSED(ya)
        return false;
#endif
    }

    /// Takes every free byte with a filler file; `lepas()` gives them back.
    void penuhi()
    {
        QFile f(pengisi());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray blok(4096, 'x');
        while (f.write(blok) == blok.size()) { }
        for (const QByteArray sisa(1, 'x'); f.write(sisa) == 1;) { }
    }

    void lepas() { QFile::remove(pengisi()); }

    static constexpr const char *pesanLewati = "mounting a tmpfs is not permitted here (needs root or CAP_SYS_ADMIN)";

private:
    [[nodiscard]] QString pengisi() const { return m_dir->path() + QStringLiteral("/.pengisi"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_siap = false;
};
