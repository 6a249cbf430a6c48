/*
 * Places windows on the displays and drives a window that draws its own frame. Plain rectangle
 * functions do the arithmetic; the code that touches a QWindow feeds them the live screens and
 * geometry and applies what they return. The main window also gets a PenjagaArea, which fits it
 * into the work area again when its state, its screen or that area changes. KendaliJendela passes
 * window commands on and runs a keyboard mode for moving and sizing, in which its event filter
 * sends each arrow key through langkahKibor. The filter sits on the window only while the menu
 * shortcut or that mode needs it.
 */
#include "jendela.h"

#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSaveFile>
#include <QScreen>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <algorithm>

using namespace Qt::StringLiterals;

// Tries the display under the cursor, then the primary one, then the first; null only for an empty
// list. The result points into `layar`, so it is valid only while that list lives unchanged.
const InfoLayar *layarDi(const QList<InfoLayar> &layar, QPoint kursor)
{
    for (const InfoLayar &l : layar)
        if (l.batas.contains(kursor))
            return &l;
    for (const InfoLayar &l : layar)
        if (l.primer)
            return &l;
    return layar.isEmpty() ? nullptr : &layar.first();
}

namespace {

// A display that reports no work area counts with its full bounds.
QRect areaKerja(const InfoLayar &l)
{
    return l.area.isEmpty() ? l.batas : l.area;
}

} // namespace

// Subtracts half the size from the centre of the work area: 400x300 in 1920x1040 at the origin
// gives 960-200, 520-150, that is 760,370. The size is not cut down, so a window larger than the
// area starts left of it or above it.
QPoint posisiTengah(const QList<InfoLayar> &layar, QPoint kursor, QSize ukuran)
{
    const InfoLayar *pilih = layarDi(layar, kursor);
    if (!pilih)
        return {0, 0};
    const QRect area = areaKerja(*pilih);
    const QPoint pusat = area.topLeft() + QPoint(area.width() / 2, area.height() / 2);
    return pusat - QPoint(ukuran.width() / 2, ukuran.height() / 2);
}

// The size is cut to the area before centring, so the result never leaves the area: 1280x800 in
// 1920x1040 at the origin lands at 320,120.
QRect tengahDalam(const QRect &area, QSize ukuran)
{
    const QSize u = ukuran.boundedTo(area.size());
    return {area.topLeft() + QPoint((area.width() - u.width()) / 2, (area.height() - u.height()) / 2), u};
}

// Moves a window only as far as needed. The size must be cut first: it keeps each upper limit at
// or above the lower one, which std::clamp requires. A 1280 wide window at left 1000 in an area
// from 0 to 1920 moves to 640.
QRect dalamArea(const QRect &jendela, const QRect &area)
{
    QRect r(jendela.topLeft(), jendela.size().boundedTo(area.size()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.left() + area.width() - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.top() + area.height() - r.height()));
    return r;
}

// Asks for a maximised window as soon as one dimension does not fit, yet still returns a geometry
// that does. In 1366x728 a wish of 1280x800 fails on the height, giving 1280x728 at 43,0 with the
// flag set.
TataJendela tataUtama(const QRect &area, QSize pilihan, QSize minimum)
{
    const bool muat = pilihan.width() <= area.width() && pilihan.height() <= area.height();
    return {tengahDalam(area, pilihan), minimum.boundedTo(area.size()), !muat};
}

namespace {

// Both users of this value cut it to the work area first, so a small display never gets a minimum
// it cannot hold.
const QSize minimumUtama(1080, 640);

QScreen *layarKursor()
{
    QList<InfoLayar> layar;
    const QList<QScreen *> semua = QGuiApplication::screens();
    const QScreen *primer = QGuiApplication::primaryScreen();
    for (const QScreen *s : semua)
        layar.append({s->geometry(), s->availableGeometry(), s == primer});
    const InfoLayar *pilih = layarDi(layar, QCursor::pos());
    // The list was filled in the order of `semua`, so the pointer's distance from its start is
    // also the index of the screen.
    return pilih ? semua.at(int(pilih - layar.constData())) : nullptr;
}

bool keadaanBiasa(const QWindow *w)
{
    return !(w->windowStates() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// Keeps a resizable window inside the work area of the display it is on.
class PenjagaArea : public QObject
{
public:
    // The window is the parent and deletes the guard with itself. pasangUtama looks for the object
    // name to avoid adding a second guard.
    explicit PenjagaArea(QWindow *w)
        : QObject(w)
        , m_w(w)
    {
        setObjectName(u"penjagaArea"_s);
        // Later, not inside the platform's own handling of the change that is being reported.
        connect(w, &QWindow::windowStateChanged, this, [this] { QMetaObject::invokeMethod(this, [this] { rapikan(); }, Qt::QueuedConnection); });
        connect(w, &QWindow::screenChanged, this, [this](QScreen *s) {
            ikutiLayar(s);
            QMetaObject::invokeMethod(this, [this] { rapikan(); }, Qt::QueuedConnection);
        });
        // screenChanged reports later changes only, so the present screen is followed here.
        ikutiLayar(w->screen());
    }

private:
    void ikutiLayar(QScreen *s)
    {
        // Without this, the display the window has left would go on triggering refits. On the
        // first call the connection is empty and nothing happens.
        disconnect(m_area);
        if (s)
            m_area = connect(s, &QScreen::availableGeometryChanged, this, [this] { rapikan(); });
    }

    void rapikan()
    {
        const QScreen *s = m_w->screen();
        if (!s)
            return;
        const QRect area = s->availableGeometry();
        // The minimum is adjusted in every window state, and before the geometry, so that a window
        // cut to a small area does not conflict with the old minimum.
        m_w->setMinimumSize(minimumUtama.boundedTo(area.size()));
        if (!keadaanBiasa(m_w))
            return;
        const QRect g = m_w->geometry();
        const QRect r = dalamArea(g, area);
        if (r != g)
            m_w->setGeometry(r);
    }

    QWindow *m_w;
    QMetaObject::Connection m_area;
};

} // namespace

// Equal minimum and maximum sizes fix the window's size, which is also how bisaUbahUkuran
// recognises such a window. Without any display it goes to the origin at the requested size.
void pasangSplash(QWindow *w, QSize ukuran)
{
    QScreen *s = layarKursor();
    const QRect g = s ? tengahDalam(s->availableGeometry(), ukuran) : QRect(QPoint(0, 0), ukuran);
    // A window that exists already is moved by its geometry; a new screen would recreate it.
    if (s && !w->handle())
        w->setScreen(s);
    w->setMinimumSize(g.size());
    w->setMaximumSize(g.size());
    w->setGeometry(g);
}

// The maximum is lifted before the geometry is set, because a window fixed by pasangSplash could
// not grow otherwise. Calling this again for the same window places it anew but adds no second
// guard.
void pasangUtama(QWindow *w)
{
#ifdef Q_OS_WIN
    // Win+Up and Win+Down act only on a window that says it can be maximised and minimised; without
    // a caption or a sizing frame, this adds nothing that is drawn.
    w->setFlags(w->flags() | Qt::WindowMinMaxButtonsHint);
#endif
    QScreen *s = layarKursor();
    // QWINDOWSIZE_MAX, which Qt keeps private.
    w->setMaximumSize(QSize((1 << 24) - 1, (1 << 24) - 1));
    if (s) {
        const TataJendela t = tataUtama(s->availableGeometry(), QSize(1280, 800), minimumUtama);
        w->setMinimumSize(t.minimum);
        w->setGeometry(t.geometri);
        if (t.maksimal)
            w->showMaximized();
    } else {
        w->setMinimumSize(minimumUtama);
        w->resize(1280, 800);
    }
    if (!w->findChild<QObject *>(u"penjagaArea"_s, Qt::FindDirectChildrenOnly))
        new PenjagaArea(w);
}

void majukan(QWindow *w)
{
    if (!w)
        return;
    // Clears this one flag only, so a window that was maximised before it was minimised comes back
    // maximised.
    if (w->windowStates().testFlag(Qt::WindowMinimized))
        w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
    w->raise();
    w->requestActivate();
#ifdef Q_OS_WIN
    // The later start lent its right to the foreground (AllowSetForegroundWindow); without taking
    // it here Windows would only flash the taskbar button.
    const HWND h = reinterpret_cast<HWND>(w->winId());
    if (IsIconic(h))
        ShowWindow(h, SW_RESTORE);
    SetForegroundWindow(h);
#endif
}

// With an empty file name nothing is connected and catat writes nothing.
PemajuJendela::PemajuJendela(QWindow *w, const QString &berkasCatatan, QObject *parent)
    : QObject(parent)
    , m_window(w)
    , m_berkas(berkasCatatan)
{
    if (w && !m_berkas.isEmpty()) {
        connect(w, &QWindow::activeChanged, this, [this] { catat(); });
        connect(w, &QWindow::windowStateChanged, this, [this] { catat(); });
    }
}

void PemajuJendela::majukan(const QStringList &argumen)
{
    // Counted before the window is raised: activation can call catat at once, and that must
    // already write the new count and arguments. The call at the end records the request even when
    // no window state changed.
    ++m_kali;
    m_argumen = argumen;
    ::majukan(m_window);
    catat();
}

// Writes one line of count, active, minimised and the arguments, separated by tabs: the second
// request with argument "a", on an active window, gives 2, 1, 0, a. QSaveFile replaces the file
// only on commit, so a reader never meets half a line.
void PemajuJendela::catat()
{
    if (m_berkas.isEmpty() || !m_window || m_kali == 0)
        return;
    const QStringList kolom = QStringList {QString::number(m_kali), QString::number(int(m_window->isActive())),
                                           QString::number(int(m_window->windowStates().testFlag(Qt::WindowMinimized)))}
        + m_argumen;
    QSaveFile f(m_berkas);
    if (f.open(QIODevice::WriteOnly)) {
        f.write((kolom.join(u'\t') + u'\n').toUtf8());
        f.commit();
    }
}

// `tepi` is both read and written: the first arrow on an axis chooses the edge, and later arrows
// move that same edge. Right and then Left thus pushes the right edge out and pulls it back. Any
// other key returns `g` unchanged.
QRect langkahKibor(const QRect &g, bool ubahUkuran, Qt::Edges &tepi, int kunci, int langkah, QSize minimum,
                   const QRect &area)
{
    int dx = 0;
    int dy = 0;
    switch (kunci) {
    case Qt::Key_Left: dx = -langkah; break;
    case Qt::Key_Right: dx = langkah; break;
    case Qt::Key_Up: dy = -langkah; break;
    case Qt::Key_Down: dy = langkah; break;
    default: return g;
    }
    if (!ubahUkuran)
        return dalamArea(g.translated(dx, dy), area);
    if (dx && !(tepi & (Qt::LeftEdge | Qt::RightEdge)))
        tepi |= dx < 0 ? Qt::LeftEdge : Qt::RightEdge;
    if (dy && !(tepi & (Qt::TopEdge | Qt::BottomEdge)))
        tepi |= dy < 0 ? Qt::TopEdge : Qt::BottomEdge;
    // Edges as one-past coordinates, so widths are plain differences.
    int kiri = g.left(), atas = g.top(), kanan = g.left() + g.width(), bawah = g.top() + g.height();
    const int aKanan = area.left() + area.width(), aBawah = area.top() + area.height();
    // The limits are widened to include the edge's present place, so they stay in order and a
    // window already outside the area does not jump. With left 100, right 1380, minimum 1080 and
    // an area starting at 0, the left edge may go from 0 to 300; starting at -20, it may stay
    // there but go no further out.
    if (tepi & Qt::LeftEdge)
        kiri = std::clamp(kiri + dx, std::min(area.left(), kiri), std::max(kiri, kanan - minimum.width()));
    else if (tepi & Qt::RightEdge)
        kanan = std::clamp(kanan + dx, std::min(kanan, kiri + minimum.width()), std::max(kanan, aKanan));
    if (tepi & Qt::TopEdge)
        atas = std::clamp(atas + dy, std::min(area.top(), atas), std::max(atas, bawah - minimum.height()));
    else if (tepi & Qt::BottomEdge)
        bawah = std::clamp(bawah + dy, std::min(bawah, atas + minimum.height()), std::max(bawah, aBawah));
    return {kiri, atas, kanan - kiri, bawah - atas};
}

namespace {

#ifdef Q_OS_WIN
// Qt answers Alt+Space on Windows with the system menu and never passes the key on, and a window
// without a title bar has no usable system menu: the key is handed to the window as a key event.
class SaringAltSpasi : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &jenis, void *pesan, qintptr *hasil) override
    {
        // `pesan` may be read as a MSG only for this event type.
        if (jenis != "windows_generic_MSG")
            return false;
        const MSG *m = static_cast<const MSG *>(pesan);
        const bool alt = HIWORD(m->lParam) & KF_ALTDOWN;
        if (!alt || !((m->message == WM_SYSKEYDOWN && m->wParam == VK_SPACE) ||
                      (m->message == WM_SYSCHAR && m->wParam == L' ')))
            return false;
        // The character that follows the key is swallowed too, or Windows beeps at it.
        if (m->message == WM_SYSKEYDOWN) {
            for (QWindow *w : QGuiApplication::topLevelWindows())
                if (w->handle() && HWND(w->winId()) == m->hwnd) {
                    QKeyEvent tekan(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier, u" "_s);
                    QCoreApplication::sendEvent(w, &tekan);
                    break;
                }
        }
        *hasil = 0;
        return true;
    }
};
#endif

// One filter serves the whole process and stays installed once added. Before the application
// object exists nothing is installed, and a later call tries again.
void pasangSaringanSistem()
{
#ifdef Q_OS_WIN
    static SaringAltSpasi *saringan = nullptr;
    if (!saringan && qApp) {
        saringan = new SaringAltSpasi;
        qApp->installNativeEventFilter(saringan);
    }
#endif
}

} // namespace

KendaliJendela::KendaliJendela(QObject *parent)
    : QObject(parent)
{
}

KendaliJendela::~KendaliJendela()
{
    if (m_mode != Tidak && m_window)
        m_window->unsetCursor();
}

void KendaliJendela::setPintasanMenu(bool aktif)
{
    if (aktif == m_pintasanMenu)
        return;
    m_pintasanMenu = aktif;
    if (aktif)
        pasangSaringanSistem();
    pantau();
    Q_EMIT pintasanMenuChanged();
}

// Must run after each change of the window, the shortcut or the mode. m_dipantau remembers whether
// the filter is installed, so it is added and removed once per change of need.
void KendaliJendela::pantau()
{
    const bool perlu = m_window && (m_pintasanMenu || m_mode != Tidak);
    if (perlu == m_dipantau)
        return;
    m_dipantau = perlu;
    if (perlu)
        m_window->installEventFilter(this);
    else if (m_window)
        m_window->removeEventFilter(this);
}

bool KendaliJendela::bisaUbahUkuran() const
{
    return m_window && m_window->minimumSize() != m_window->maximumSize();
}

void KendaliJendela::setWindow(QQuickWindow *w)
{
    if (w == m_window)
        return;
    // The old window is released in full before m_window changes: a running keyboard mode ends
    // there, keeping its geometry and giving back the cursor, and the filter comes off. Clearing
    // m_dipantau then lets pantau start afresh on the new window.
    selesaiKibor(true);
    if (m_dipantau && m_window)
        m_window->removeEventFilter(this);
    m_dipantau = false;
    disconnect(m_sambungan);
    m_window = w;
    pantau();
    if (w) {
        m_sambungan = connect(w, &QWindow::windowStateChanged, this, [this](Qt::WindowState s) { ikuti(s); });
        ikuti(w->windowStates());
    } else {
        ikuti(Qt::WindowNoState);
    }
    Q_EMIT windowChanged();
}

void KendaliJendela::ikuti(Qt::WindowStates s)
{
    const bool m = s.testFlag(Qt::WindowMaximized);
    if (m == m_maximised)
        return;
    m_maximised = m;
    Q_EMIT maximisedChanged();
}

void KendaliJendela::minimise()
{
    if (m_window)
        m_window->showMinimized();
}

void KendaliJendela::maximise()
{
    if (m_window)
        m_window->showMaximized();
}

void KendaliJendela::restore()
{
    if (m_window)
        m_window->showNormal();
}

void KendaliJendela::toggleMaximise()
{
    if (!m_window)
        return;
    if (m_window->windowStates().testFlag(Qt::WindowMaximized))
        restore();
    else
        maximise();
}

void KendaliJendela::tutup()
{
    if (m_window)
        m_window->close();
}

void KendaliJendela::mulaiGeser()
{
    if (m_window && !m_window->windowStates().testFlag(Qt::WindowFullScreen))
        m_window->startSystemMove();
}

// `tepi` holds Qt::Edges bits, so a corner is two edges combined: right (4) and bottom (8) make
// 12.
void KendaliJendela::mulaiUbahUkuran(int tepi)
{
    if (m_window && !(m_window->windowStates() & (Qt::WindowFullScreen | Qt::WindowMaximized)))
        m_window->startSystemResize(Qt::Edges(tepi));
}

void KendaliJendela::geserDenganKibor()
{
    if (m_window && keadaanBiasa(m_window))
        mulaiKibor(Geser);
}

void KendaliJendela::ubahUkuranDenganKibor()
{
    if (m_window && keadaanBiasa(m_window) && bisaUbahUkuran())
        mulaiKibor(UbahUkuran);
}

// Callers have checked that there is a window in its normal state. m_awal is what Escape returns
// to, and the mode is set before pantau, which reads it.
void KendaliJendela::mulaiKibor(ModeKibor m)
{
    m_awal = m_window->geometry();
    m_tepi = {};
    m_mode = m;
    pantau();
    m_window->setCursor(m == Geser ? Qt::SizeAllCursor : Qt::SizeFDiagCursor);
    Q_EMIT modeKiborChanged();
}

void KendaliJendela::selesaiKibor(bool simpan)
{
    if (m_mode == Tidak)
        return;
    // Cleared before the window is touched, so events caused by the steps below cannot end the
    // mode a second time.
    m_mode = Tidak;
    if (m_window) {
        if (!simpan)
            m_window->setGeometry(m_awal);
        m_window->unsetCursor();
    }
    pantau();
    Q_EMIT modeKiborChanged();
}

bool KendaliJendela::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj != m_window)
        return QObject::eventFilter(obj, ev);
    // The mode comes before the shortcut, so Alt+Space asks for no menu while the window is being
    // moved or sized.
    if (m_mode != Tidak)
        return tanganiKibor(ev);
    if (m_pintasanMenu && ev->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(ev);
        if (k->key() == Qt::Key_Space && (k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
            Q_EMIT menuDiminta();
            return true;
        }
    }
    return QObject::eventFilter(obj, ev);
}

// True swallows the event, false lets the window have it. All key events are swallowed during the
// mode, including keys that do nothing here.
bool KendaliJendela::tanganiKibor(QEvent *ev)
{
    switch (ev->type()) {
    case QEvent::ShortcutOverride:
        // Taken here, so that no shortcut of the screens acts on these keys meanwhile.
        ev->accept();
        return true;
    case QEvent::KeyRelease:
        return true;
    case QEvent::KeyPress: {
        const auto *k = static_cast<QKeyEvent *>(ev);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            selesaiKibor(true);
            return true;
        case Qt::Key_Escape:
            selesaiKibor(false);
            return true;
        default:
            break;
        }
        const QScreen *s = m_window->screen();
        // Without a screen the window's own geometry is the area, so a move changes nothing.
        const QRect area = s ? s->availableGeometry() : m_window->geometry();
        // Ctrl gives single steps for fine placing.
        const int langkah = k->modifiers() & Qt::ControlModifier ? 1 : 10;
        const QRect g = m_window->geometry();
        const QRect r = langkahKibor(g, m_mode == UbahUkuran, m_tepi, k->key(), langkah,
                                     m_window->minimumSize(), area);
        if (r != g)
            m_window->setGeometry(r);
        return true;
    }
    // A click or leaving the window keeps the window where it is, as a native one does.
    case QEvent::MouseButtonPress:
        selesaiKibor(true);
        return true;
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
        selesaiKibor(true);
        // Passed on, unlike the click, because the window itself must still learn that it lost the
        // focus.
        return false;
    default:
        return false;
    }
}
