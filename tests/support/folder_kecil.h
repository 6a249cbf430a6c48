#pragma once

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

/// @brief A folder on a tmpfs of its own, a few KiB big, that a test can fill to the last byte or
/// make read-only; unmounted when it goes. Mounting needs CAP_SYS_ADMIN (root outside a
/// container) and Linux: without them `siap()` is false and `alasan()` says why, for the skip.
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
        if (!m_siap) {
            const int e = errno;
            m_alasan = ::geteuid() == 0
                           ? "mounting a tmpfs was refused to root (no CAP_SYS_ADMIN, as in a container): "
                           : "mounting a tmpfs needs CAP_SYS_ADMIN (root): ";
            m_alasan += m_dir->isValid() ? strerror(e) : "no temporary folder";
        }
#else
        Q_UNUSED(kib)
        m_alasan = "a tmpfs of its own is made on Linux only";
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

    /// Why the folder is not there, for QSKIP.
    [[nodiscard]] const char *alasan() const { return m_alasan.constData(); }

private:
    [[nodiscard]] QString pengisi() const { return m_dir->path() + QStringLiteral("/.pengisi"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_siap = false;
    QByteArray m_alasan;
};
