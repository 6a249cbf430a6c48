#include "local_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace localstore {

namespace {

QString &direktoriKhusus()
{
    static QString dir;
    return dir;
}

} // namespace

QString direktoriData()
{
    if (!direktoriKhusus().isEmpty())
        return direktoriKhusus();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void setDirektoriData(const QString &dir)
{
    direktoriKhusus() = dir;
}

QString _file(const QString &nama)
{
    const QString dir = direktoriData();
    QDir().mkpath(dir);
    return QDir(dir).filePath(nama);
}

QThreadPool *_antrian()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return pool;
}

bool tungguAntrian(std::chrono::milliseconds batas)
{
    return _antrian()->waitForDone(int(batas.count()));
}

void tulisAtomik(const QString &path, const QByteArray &isi)
{
    // QSaveFile writes beside the target, fsyncs and renames over it on commit.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(f.errorString().toStdString());
    if (f.write(isi) != isi.size() || !f.commit())
        throw std::runtime_error(f.errorString().toStdString());
}

namespace ApiCache {

QString kunci(const QString &company, const QString &path, const QList<std::pair<QString, QString>> &params)
{
    QList<std::pair<QString, QString>> urut = params;
    std::stable_sort(urut.begin(), urut.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList bagian;
    for (const auto &[k, v] : urut)
        bagian << k + u'=' + v;
    return company + u' ' + path + u' ' + bagian.join(u' ');
}

QString _nama(const QString &kunci)
{
    static const QRegularExpression bukanAlnum(QStringLiteral("[^A-Za-z0-9]+"));
    static const QRegularExpression garis(QStringLiteral("_+"));
    QString nama = QStringLiteral("cache_") + QString(kunci).replace(bukanAlnum, QStringLiteral("_"))
                   + QStringLiteral(".json");
    return nama.replace(garis, QStringLiteral("_"));
}

QFuture<std::optional<Tersimpan>> baca(const QString &kunci)
{
    const QString path = _file(_nama(kunci));
    return QtConcurrent::run([path]() -> std::optional<Tersimpan> {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        Tersimpan t{f.readAll(), QFileInfo(f).lastModified()};
        if (f.error() != QFileDevice::NoError)
            return std::nullopt;
        return t;
    });
}

QFuture<void> tulis(const QString &kunci, const QByteArray &teks)
{
    const QString path = _file(_nama(kunci));
    return _serial([path, teks] { tulisAtomik(path, teks); });
}

} // namespace ApiCache

} // namespace localstore
