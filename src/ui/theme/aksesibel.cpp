#include "aksesibel.h"

#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>

#include <memory>

InfoAksesibel infoAksesibel(QQuickItem *item)
{
    // Controls give their default names (a button's text) only while accessibility is on.
    if (!QAccessible::isActive())
        QAccessible::setActive(true);
    QAccessibleInterface *i = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!i)
        return {};
    QString nama = i->text(QAccessible::Name);
    // Qt 6.4 reports no name for a field in password mode, whatever the view sets; its label is
    // what the user reads there.
    if (nama.isEmpty() && i->role() == QAccessible::EditableText)
        nama = item->property("label").toString();
    return {nama, i->role()};
}

QString namaPeran(QAccessible::Role peran)
{
    const char *nama = QMetaEnum::fromType<QAccessible::Role>().valueToKey(peran);
    return nama ? QString::fromLatin1(nama) : QString::number(int(peran));
}

void catatFokus(QQuickWindow *w, const QString &berkas)
{
    // The third column counts focus changes, so a reader can tell a new focus from the old one.
    const auto tulis = [w, berkas, kali = std::make_shared<quint64>(0)] {
        const InfoAksesibel info = infoAksesibel(w->activeFocusItem());
        QSaveFile f(berkas);
        if (f.open(QIODevice::WriteOnly)) {
            f.write((namaPeran(info.peran) + u'\t' + info.nama + u'\t' + QString::number(++*kali) + u'\n').toUtf8());
            f.commit();
        }
    };
    QObject::connect(w, &QQuickWindow::activeFocusItemChanged, w, tulis);
    tulis();
}
