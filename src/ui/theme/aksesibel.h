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
/// line "role<TAB>name<TAB>count" of the focused item (count: focus changes so far), so a journey
/// checks where it is instead of counting Tab presses.
void catatFokus(QQuickWindow *w, const QString &berkas);
