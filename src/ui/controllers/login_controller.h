#pragma once

#include "auth_service.h"
#include "navigator.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

/// @brief The login screen: its three fields, validation on submit, one login at a time.
class LoginController : public Layar
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString company READ company WRITE setCompany NOTIFY companyChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool sandiTersembunyi READ sandiTersembunyi NOTIFY sandiTersembunyiChanged)
    Q_PROPERTY(QString galat READ galat NOTIFY galatChanged)
    Q_PROPERTY(QString galatCompany READ galatCompany NOTIFY validasiChanged)
    Q_PROPERTY(QString galatUsername READ galatUsername NOTIFY validasiChanged)
    Q_PROPERTY(QString galatPassword READ galatPassword NOTIFY validasiChanged)

public:
    using FungsiLogin = std::function<QCoro::Task<HasilLogin>(QString, QString, QString)>;

    explicit LoginController(QObject *parent = nullptr);

    void setFungsiLogin(FungsiLogin f) { m_login = std::move(f); }
    /// What the screen opens with after a refused session: its company and user name, and why.
    void isiAwal(const QString &company, const QString &username, const QString &galat);

    [[nodiscard]] QString company() const { return m_company; }
    /// Every character is turned into upper case as it is typed.
    void setCompany(const QString &t);
    [[nodiscard]] QString username() const { return m_username; }
    void setUsername(const QString &t);
    [[nodiscard]] QString password() const { return m_password; }
    void setPassword(const QString &t);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool sandiTersembunyi() const { return m_sandiTersembunyi; }
    [[nodiscard]] QString galat() const { return m_galat; }
    [[nodiscard]] QString galatCompany() const { return m_galatCompany; }
    [[nodiscard]] QString galatUsername() const { return m_galatUsername; }
    [[nodiscard]] QString galatPassword() const { return m_galatPassword; }

    Q_INVOKABLE void tukarSandi();
    /// The "Masuk" button and Enter in the password field.
    Q_INVOKABLE void submit();
    QCoro::Task<> _submit();

    [[nodiscard]] static QString pesanTidakDiingat();
    [[nodiscard]] static QString pesanTakTerduga();

Q_SIGNALS:
    void companyChanged();
    void usernameChanged();
    void passwordChanged();
    void busyChanged();
    void sandiTersembunyiChanged();
    void galatChanged();
    void validasiChanged();
    /// Signed in: the home screen replaces the login screen for this UserSession.
    void masuk(const QVariant &sesi);

private:
    bool validasi();
    void setBusy(bool b);
    void setGalat(const QString &g);

    FungsiLogin m_login;
    QString m_company = QStringLiteral("QTN");
    QString m_username;
    QString m_password;
    bool m_busy = false;
    bool m_sandiTersembunyi = true;
    QString m_galat;
    QString m_galatCompany;
    QString m_galatUsername;
    QString m_galatPassword;
};
