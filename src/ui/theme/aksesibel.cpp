#include "aksesibel.h"

#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>

InfoAksesibel infoAksesibel(QQuickItem *item)
{
    // Controls give their default names (a button's text) only while accessibility is on.
    if (!QAccessible::isActive())
        QAccessible::setActive(true);
    QAccessibleInterface *i = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!i)
        return {};
    return {i->text(QAccessible::Name), i->role()};
}

QString namaPeran(QAccessible::Role peran)
{
    const char *nama = QMetaEnum::fromType<QAccessible::Role>().valueToKey(peran);
    return nama ? QString::fromLatin1(nama) : QString::number(int(peran));
}

void catatFokus(QQuickWindow *w, const QString &berkas)
{
    const auto tulis = [w, berkas] {
        const InfoAksesibel info = infoAksesibel(w->activeFocusItem());
        QSaveFile f(berkas);
        if (f.open(QIODevice::WriteOnly)) {
            f.write((namaPeran(info.peran) + u'\t' + info.nama + u'\n').toUtf8());
            f.commit();
        }
    };
    QObject::connect(w, &QQuickWindow::activeFocusItemChanged, w, tulis);
    tulis();
}
