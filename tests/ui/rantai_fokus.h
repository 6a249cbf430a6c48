#pragma once

// The Tab chain of a window as a screen reader hears it.
#include "aksesibel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

/// From the focused item, every item Tab reaches once, with the accessible name (or, for an
/// unnamed one, "<tanpa nama: objectName or class>").
inline QStringList rantaiFokus(QQuickWindow *w, QStringList *tanpaNama)
{
    QStringList nama;
    QQuickItem *awal = w->activeFocusItem();
    QQuickItem *i = awal;
    for (int n = 0; i && n < 200; ++n) {
        const InfoAksesibel info = infoAksesibel(i);
        if (info.nama.trimmed().isEmpty())
            *tanpaNama << (i->objectName().isEmpty() ? QString::fromLatin1(i->metaObject()->className()) : i->objectName()) + QStringLiteral(":") + namaPeran(info.peran) + QStringLiteral(":") + i->property("text").toString();
        nama << info.nama;
        i = i->nextItemInFocusChain(true);
        if (i == awal)
            break;
    }
    return nama;
}
