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
    Q_PROPERTY(QString layar READ layar NOTIFY layarChanged)
    Q_PROPERTY(QVariant sesi READ sesi NOTIFY layarChanged)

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
    /// "login" or "beranda"; empty in the splash phase.
    [[nodiscard]] QString layar() const { return m_layar; }
    [[nodiscard]] QVariant sesi() const;

    /// The splash's completion: restores the session and turns the splash into the main window.
    Q_INVOKABLE void keAplikasi();
    QCoro::Task<> _keAplikasi();

    /// Login replaces itself by the home screen of the new session.
    Q_INVOKABLE void keBeranda(const QVariant &sesi);
    /// Logout replaces the home screen by the login screen.
    Q_INVOKABLE void keLogin();

    /// The splash window as main prepares it: 360 × 420, centred, fixed, titled, shown, focused.
    static void siapkanSplash(QQuickWindow *w);

Q_SIGNALS:
    void aplikasiChanged();
    void layarChanged();

private:
    TemaAktif *m_tema;
    QPointer<QQuickWindow> m_window;
    PemuatSesi m_pemuat;
    Jam m_jam = Jam::nyata();
    bool m_aplikasi = false;
    bool m_berjalan = false;
    QString m_layar;
    std::optional<UserSession> m_sesi;
};
