#pragma once

#include "jam.h"
#include "session.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QVariant>
#include <QQmlEngine>

#include <QCoroTask>

#include <functional>
#include <optional>

class TemaAktif;

/// @brief The root of the process: the splash phase, then the application with its login and
/// home screens, and the window that changes between the two.
class Bootstrap : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool aplikasi READ aplikasi NOTIFY aplikasiChanged)

public:
    /// What restores the remembered session; tests put their own in place.
    using PemuatSesi = std::function<QCoro::Task<std::optional<UserSession>>()>;

    explicit Bootstrap(TemaAktif *tema, QObject *parent = nullptr);

    static void pasang(Bootstrap *b);
    static Bootstrap *create(QQmlEngine *, QJSEngine *);

    void setWindow(QQuickWindow *w) { m_window = w; }
    void setPemuatSesi(PemuatSesi p) { m_pemuat = std::move(p); }
    void setJam(Jam j) { m_jam = std::move(j); }

    [[nodiscard]] bool aplikasi() const { return m_aplikasi; }
    [[nodiscard]] const std::optional<UserSession> &sesi() const { return m_sesi; }

    /// The splash's completion: restores the session and turns the splash into the main window.
    Q_INVOKABLE void keAplikasi();
    QCoro::Task<> _keAplikasi();

    /// Login replaces itself by the home screen of the new session.
    void keBeranda(const UserSession &sesi);
    /// Logout replaces every screen by the login screen; after a refused session its company and
    /// user name are filled in and `galat` says why.
    void keLogin(const QString &company = {}, const QString &username = {}, const QString &galat = {});
    /// Nexora refused a session's token: when it is the current session's, the stored session goes
    /// and the user signs in again; a refusal of any other token changes nothing.
    QCoro::Task<> _sesiDitolak(UserSession sesi, QString pesan);

    /// The splash window as main prepares it: 360 × 420, centred, fixed, titled, shown, focused.
    static void siapkanSplash(QQuickWindow *w);

Q_SIGNALS:
    void aplikasiChanged();

private:
    TemaAktif *m_tema;
    QPointer<QQuickWindow> m_window;
    PemuatSesi m_pemuat;
    Jam m_jam = Jam::nyata();
    bool m_aplikasi = false;
    bool m_berjalan = false;
    bool m_menolakSesi = false;
    std::optional<UserSession> m_sesi;
};
