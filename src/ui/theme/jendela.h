#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QSize>
#include <QtQml/qqmlregistration.h>

/// @brief One display as the window manager reports it.
struct InfoLayar
{
    QRect batas;
    QRect area; ///< the visible work area; empty when unknown
    bool primer = false;
};

/// Top-left corner that centres a window of `ukuran` on the work area of the display under the
/// cursor, or of the primary display when the cursor is on none.
[[nodiscard]] QPoint posisiTengah(const QList<InfoLayar> &layar, QPoint kursor, QSize ukuran);

/// Centres `w` on the display under the mouse cursor.
void pusatkan(QWindow *w);

/// Brings `w` to the front and gives it the keyboard: restored when minimised (a maximised one
/// comes back maximised), raised and activated.
void majukan(QWindow *w);

/// @brief Brings the window forward whenever a later start of the program hands over to this
/// one. With a file given, each hand-over and the window's state afterwards are written there, a
/// line "count, active, minimised, arguments…" separated by tabs (the tests of a second start).
class PemajuJendela : public QObject
{
    Q_OBJECT

public:
    explicit PemajuJendela(QWindow *w, const QString &berkasCatatan = {}, QObject *parent = nullptr);

    void majukan(const QStringList &argumen);

private:
    void catat();

    QPointer<QWindow> m_window;
    QString m_berkas;
    QStringList m_argumen;
    int m_kali = 0;
};

/// @brief The window-manager operations of the window buttons and drag areas of one window,
/// with its maximised state kept current.
class KendaliJendela : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool maximised READ maximised NOTIFY maximisedChanged)

public:
    explicit KendaliJendela(QObject *parent = nullptr);

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *w);
    [[nodiscard]] bool maximised() const { return m_maximised; }

    Q_INVOKABLE void minimise();
    Q_INVOKABLE void maximise();
    Q_INVOKABLE void restore();
    /// Asks the window manager first, so a window maximised by the desktop itself is restored.
    Q_INVOKABLE void toggleMaximise();
    Q_INVOKABLE void tutup();
    /// A native move, not while full screen.
    Q_INVOKABLE void mulaiGeser();
    /// A native resize from the given edges (Qt::Edges), not while maximised or full screen.
    Q_INVOKABLE void mulaiUbahUkuran(int tepi);

Q_SIGNALS:
    void windowChanged();
    void maximisedChanged();

private:
    void ikuti(Qt::WindowStates s);

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_sambungan;
    bool m_maximised = false;
};
