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

/// The display under the cursor, else the primary one, else the first; none for an empty list.
[[nodiscard]] const InfoLayar *layarDi(const QList<InfoLayar> &layar, QPoint kursor);

/// Top-left corner that centres a window of `ukuran` on the work area of the display under the
/// cursor, or of the primary display when the cursor is on none.
[[nodiscard]] QPoint posisiTengah(const QList<InfoLayar> &layar, QPoint kursor, QSize ukuran);

/// A window of `ukuran`, made no larger than `area`, centred on it.
[[nodiscard]] QRect tengahDalam(const QRect &area, QSize ukuran);

/// `jendela` shrunk to fit `area` where it is larger and moved the least that brings it inside.
[[nodiscard]] QRect dalamArea(const QRect &jendela, const QRect &area);

/// @brief Where the main window goes on a work area.
struct TataJendela
{
    QRect geometri;
    QSize minimum;
    bool maksimal = false;
};

/// The main window on `area`: its preferred size centred where it fits; otherwise all of the area,
/// maximised. The minimum size never exceeds the area, or a maximised window would overflow it.
[[nodiscard]] TataJendela tataUtama(const QRect &area, QSize pilihan = {1280, 800}, QSize minimum = {1080, 640});

/// The fixed splash window: `ukuran` (no larger than the work area) centred on the display under
/// the mouse cursor.
void pasangSplash(QWindow *w, QSize ukuran);

/// The main window as tataUtama places it on the display under the mouse cursor. From then on it
/// is kept inside its display's work area: when it is restored from maximised, when it moves to
/// another display and when the work area changes (a taskbar moved, a resolution changed).
void pasangUtama(QWindow *w);

/// One arrow key (`kunci`) of a keyboard move or resize, `langkah` pixels: the window's new geometry,
/// kept inside `area` and no smaller than `minimum`. A resize takes hold of the edge the first arrow
/// of each direction points to and moves that edge from then on; `tepi` carries the edges held.
[[nodiscard]] QRect langkahKibor(const QRect &g, bool ubahUkuran, Qt::Edges &tepi, int kunci, int langkah,
                                 QSize minimum, const QRect &area);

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
    /// Alt+Space on the window asks for the window menu (menuDiminta), as the system menu of a
    /// window with a title bar opens there.
    Q_PROPERTY(bool pintasanMenu READ pintasanMenu WRITE setPintasanMenu NOTIFY pintasanMenuChanged)
    /// What the arrow keys do now: nothing, move the window or resize it (until Enter or Escape).
    Q_PROPERTY(ModeKibor modeKibor READ modeKibor NOTIFY modeKiborChanged)

public:
    enum ModeKibor { Tidak, Geser, UbahUkuran };
    Q_ENUM(ModeKibor)

    explicit KendaliJendela(QObject *parent = nullptr);
    ~KendaliJendela() override;

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *w);
    [[nodiscard]] bool maximised() const { return m_maximised; }
    [[nodiscard]] bool pintasanMenu() const { return m_pintasanMenu; }
    void setPintasanMenu(bool aktif);
    [[nodiscard]] ModeKibor modeKibor() const { return m_mode; }
    /// Whether the window can be resized at all (the splash is fixed).
    Q_INVOKABLE [[nodiscard]] bool bisaUbahUkuran() const;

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
    /// The arrow keys move the window, or resize it, until Enter keeps it or Escape takes it back.
    Q_INVOKABLE void geserDenganKibor();
    Q_INVOKABLE void ubahUkuranDenganKibor();

Q_SIGNALS:
    void windowChanged();
    void maximisedChanged();
    void pintasanMenuChanged();
    void modeKiborChanged();
    void menuDiminta();

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void ikuti(Qt::WindowStates s);
    void pantau();
    void mulaiKibor(ModeKibor m);
    void selesaiKibor(bool simpan);
    bool tanganiKibor(QEvent *ev);

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_sambungan;
    bool m_maximised = false;
    bool m_pintasanMenu = false;
    bool m_dipantau = false;
    ModeKibor m_mode = Tidak;
    QRect m_awal;
    Qt::Edges m_tepi;
};
