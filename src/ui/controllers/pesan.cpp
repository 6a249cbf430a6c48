/*
 * Gives C++ and QML one shared object that turns each `tampil` into `muncul`; C++ ownership keeps
 * the QML engine from deleting it.
 */
#include "pesan.h"

#include <QQmlEngine>

Pesan::Pesan(QObject *parent)
    : QObject(parent)
{
}

Pesan *Pesan::instance()
{
    static Pesan *p = new Pesan;
    return p;
}

Pesan *Pesan::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void Pesan::tampil(const QString &teks)
{
    Q_EMIT muncul(teks);
}
