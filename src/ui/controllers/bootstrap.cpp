#include "bootstrap.h"

#include "auth_service.h"
#include "home_controller.h"
#include "jendela.h"
#include "login_controller.h"
#include "navigator.h"
#include "nexora_api.h"
#include "tema.h"

#include <QQmlEngine>
#include <QWindow>

#include <QFuture>
#include <QPromise>
#include <QTimer>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

Bootstrap *&satu()
{
    static Bootstrap *b = nullptr;
    return b;
}

// The next drawn frame, or at most 500 ms: a window the platform never exposes draws none.
// frameSwapped may come from the render thread, so it is relayed to this thread first.
QFuture<void> bingkaiBerikut(QQuickWindow *w)
{
    // QPromise cannot be copied, yet the closure below is copied into three connections, so the
    // promise and its done flag are shared.
    auto janji = std::make_shared<QPromise<void>>();
    auto selesai = std::make_shared<bool>(false);
    QFuture<void> f = janji->future();
    janji->start();
    auto tuntas = [janji, selesai] {
        if (*selesai)
            return;
        *selesai = true;
        janji->finish();
    };
    // As a child of the window the guard dies with it, and its destroyed signal then finishes the
    // promise; a coroutine waiting here is not left hanging.
    auto *penjaga = new QObject(w);
    QObject::connect(w, &QQuickWindow::frameSwapped, penjaga, tuntas, Qt::QueuedConnection);
    QTimer::singleShot(500, penjaga, tuntas);
    QObject::connect(penjaga, &QObject::destroyed, penjaga, tuntas);
    f.then(penjaga, [penjaga] { penjaga->deleteLater(); });
    // Asks for a frame, since an idle window may draw none and the wait would then last the full
    // 500 ms.
    w->update();
    return f;
}

} // namespace

Bootstrap::Bootstrap(TemaAktif *tema, QObject *parent)
    : QObject(parent)
    , m_tema(tema)
    , m_pemuat([]() -> QCoro::Task<std::optional<UserSession>> {
        const AuthService auth;
        auto muat = auth.loadSession();
        co_return co_await std::move(muat);
    })
{
    connect(SesiStatus::instance(), &SesiStatus::ditolak, this,
            [this](const UserSession &sesi, const QString &pesan) { _sesiDitolak(sesi, pesan); });
}

void Bootstrap::pasang(Bootstrap *b)
{
    satu() = b;
}

Bootstrap *Bootstrap::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT_X(satu(), "Bootstrap", "tidak ada Bootstrap yang dipasang");
    // Without this the engine could delete an object that C++ owns.
    QQmlEngine::setObjectOwnership(satu(), QQmlEngine::CppOwnership);
    return satu();
}

void Bootstrap::siapkanSplash(QQuickWindow *w)
{
    Qt::WindowFlags tanda = Qt::Window | Qt::FramelessWindowHint;
#ifdef Q_OS_WIN
    // The shell's Win+Down minimises only a window that says it can be minimised.
    tanda |= Qt::WindowMinimizeButtonHint;
#endif
    w->setFlags(tanda);
    if (w->windowStates() & Qt::WindowFullScreen)
        w->showNormal();
    if (w->windowStates() & (Qt::WindowMaximized | Qt::WindowMinimized))
        w->showNormal();
    pasangSplash(w, QSize(360, 420));
    w->setTitle(u"Salvaro"_s);
    w->show();
    w->requestActivate();
}

void Bootstrap::keAplikasi()
{
    _keAplikasi();
}

QCoro::Task<> Bootstrap::_keAplikasi()
{
    if (m_berjalan || m_aplikasi)
        co_return;
    m_berjalan = true;
    QPointer<Bootstrap> self(this);
    auto muat = m_pemuat();
    std::optional<UserSession> sesi = co_await std::move(muat);
    if (!self)
        co_return;
    m_sesi = std::move(sesi);

    QQuickWindow *w = m_window;
    if (w) {
        w->setOpacity(0);
        pasangUtama(w);
    }
    if (m_tema)
        m_tema->keAplikasi();
    m_aplikasi = true;
    Q_EMIT aplikasiChanged();
    if (m_sesi)
        keBeranda(*m_sesi);
    else
        keLogin();

    if (w) {
        auto bingkai = bingkaiBerikut(w);
        co_await std::move(bingkai);
        for (int i = 1; i <= 8; ++i) {
            if (!self || !m_window)
                co_return;
            m_window->setOpacity(i / 8.0);
            auto jeda = m_jam.tidur(std::chrono::milliseconds(16));
            co_await std::move(jeda);
        }
    }
}

void Bootstrap::keBeranda(const UserSession &sesi)
{
    m_sesi = sesi;
    auto *home = new HomeController;
    connect(home, &HomeController::keluar, this, [this] { keLogin(); });
    Navigator::instance()->ganti(Navigator::halaman(u"HomeScreen"_s), home);
    home->buka(sesi);
}

void Bootstrap::keLogin(const QString &company, const QString &username, const QString &galat)
{
    m_sesi.reset();
    auto *login = new LoginController;
    login->isiAwal(company, username, galat);
    connect(login, &LoginController::masuk, this, [this](const QVariant &s) {
        if (s.canConvert<UserSession>())
            keBeranda(s.value<UserSession>());
    });
    Navigator::instance()->ganti(Navigator::halaman(u"LoginScreen"_s), login);
}

QCoro::Task<> Bootstrap::_sesiDitolak(UserSession sesi, QString pesan)
{
    // Several requests of one screen may be refused at once; the first one leads to the login.
    // A late refusal of a token signed out already (the same user may have signed in again
    // meanwhile) is no news.
    if (m_menolakSesi || !m_sesi || m_sesi->token != sesi.token || m_sesi->company != sesi.company
        || m_sesi->username != sesi.username)
        co_return;
    m_menolakSesi = true;
    QPointer<Bootstrap> self(this);
    try {
        const AuthService auth;
        auto keluar = auth.logout();
        co_await std::move(keluar);
    } catch (const std::exception &) {
        // The stored session stays only when the store itself is gone; the next start asks again.
    }
    if (!self)
        co_return;
    m_menolakSesi = false;
    keLogin(sesi.company, sesi.username, pesan);
}
