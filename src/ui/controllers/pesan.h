#pragma once

#include <QObject>
#include <QString>
#include <QQmlEngine>

/// @brief Short messages for the user, shown as a snack bar over whatever screen is open.
class Pesan : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Pesan *instance();
    static Pesan *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void tampil(const QString &teks);

Q_SIGNALS:
    void muncul(const QString &teks);

private:
    explicit Pesan(QObject *parent = nullptr);
};
