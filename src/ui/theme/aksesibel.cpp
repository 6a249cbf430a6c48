#include "aksesibel.h"

#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>

#include <memory>

using namespace Qt::StringLiterals;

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
        QQuickItem *item = w->activeFocusItem();
        const InfoAksesibel info = infoAksesibel(item);
        // Where the control is on the display, in device pixels as the window system counts them.
        QString tempat;
        if (item) {
            const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                                 .translated(w->position());
            const qreal d = w->devicePixelRatio();
            tempat = u"%1,%2,%3,%4"_s.arg(qRound(r.x() * d)).arg(qRound(r.y() * d)).arg(qRound(r.width() * d))
                         .arg(qRound(r.height() * d));
        }
        QSaveFile f(berkas);
        if (f.open(QIODevice::WriteOnly)) {
            f.write((namaPeran(info.peran) + u'\t' + info.nama + u'\t' + QString::number(++*kali) + u'\t' + tempat +
                     u'\n')
                        .toUtf8());
            f.commit();
        }
    };
    QObject::connect(w, &QQuickWindow::activeFocusItemChanged, w, tulis);
    tulis();
}
