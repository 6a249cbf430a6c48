#pragma once

// Files as the update tests write and compare them.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

/// Writes `isi` whole to `path`, creating its folders.
inline bool tulisBerkas(const QString &path, const QByteArray &isi)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(isi) == isi.size();
}

/// Every file under `akar` by its relative path, with its content.
inline QMap<QString, QByteArray> isiFolder(const QString &akar)
{
    QMap<QString, QByteArray> hasil;
    QDirIterator it(akar, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        hasil.insert(QDir(akar).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return hasil;
}
