#pragma once

#include <QAccessible>
#include <QString>

class QQuickItem;
class QQuickWindow;

/// @brief What a screen reader is told about one item: its accessible name and role.
struct InfoAksesibel
{
    QString nama;
    QAccessible::Role peran = QAccessible::NoRole;
};

/// The name and role of `item` as the accessibility interface reports them.
[[nodiscard]] InfoAksesibel infoAksesibel(QQuickItem *item);

/// The role as the word the window journeys write and read ("Button", "EditableText", …).
[[nodiscard]] QString namaPeran(QAccessible::Role peran);

/// For the window journeys: every change of the keyboard focus in `w` rewrites `berkas` with one
/// line "role<TAB>name<TAB>count<TAB>x,y,w,h" of the focused item (count: focus changes so far;
/// its place on the display in device pixels), so a journey checks where it is instead of counting
/// Tab presses, and that it can be seen.
void catatFokus(QQuickWindow *w, const QString &berkas);
