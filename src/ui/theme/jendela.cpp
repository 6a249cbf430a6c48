#include "jendela.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QPoint posisiTengah(const QList<InfoLayar> &layar, QPoint kursor, QSize ukuran)
{
    const InfoLayar *pilih = nullptr;
    for (const InfoLayar &l : layar)
        if (l.batas.contains(kursor)) {
            pilih = &l;
            break;
        }
    if (!pilih)
        for (const InfoLayar &l : layar)
            if (l.primer) {
                pilih = &l;
                break;
            }
    if (!pilih && !layar.isEmpty())
        pilih = &layar.first();
    if (!pilih)
        return {0, 0};
    const QRect area = pilih->area.isEmpty() ? pilih->batas : pilih->area;
    const QPoint pusat = area.topLeft() + QPoint(area.width() / 2, area.height() / 2);
    return pusat - QPoint(ukuran.width() / 2, ukuran.height() / 2);
}

void pusatkan(QWindow *w)
{
    if (!w)
        return;
    QList<InfoLayar> layar;
    const QScreen *primer = QGuiApplication::primaryScreen();
    for (const QScreen *s : QGuiApplication::screens())
        layar.append({s->geometry(), s->availableGeometry(), s == primer});
    w->setPosition(posisiTengah(layar, QCursor::pos(), w->size()));
}

void majukan(QWindow *w)
{
    if (!w)
        return;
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
    ++m_kali;
    m_argumen = argumen;
    ::majukan(m_window);
    catat();
}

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

KendaliJendela::KendaliJendela(QObject *parent)
    : QObject(parent)
{
}

void KendaliJendela::setWindow(QQuickWindow *w)
{
    if (w == m_window)
        return;
    disconnect(m_sambungan);
    m_window = w;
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

void KendaliJendela::mulaiUbahUkuran(int tepi)
{
    if (m_window && !(m_window->windowStates() & (Qt::WindowFullScreen | Qt::WindowMaximized)))
        m_window->startSystemResize(Qt::Edges(tepi));
}
