/*
 * Holds the login fields and carries one login attempt from validation to its outcome. Setters
 * signal only real changes; submit checks the fields, marks the screen busy, awaits the
 * replaceable login function and then either emits the session or shows an error text.
 */
#include "login_controller.h"

#include "pesan.h"

#include <QPointer>

using namespace Qt::StringLiterals;

LoginController::LoginController(QObject *parent)
    : Layar(parent)
    , m_login([](QString c, QString u, QString p) -> QCoro::Task<HasilLogin> {
        const AuthService auth;
        QCoro::Task<HasilLogin> t = auth.login(c, u, p);
        co_return co_await std::move(t);
    })
{
}

QString LoginController::pesanTidakDiingat()
{
    return u"Sesi tidak dapat disimpan di perangkat ini. Anda perlu masuk lagi saat aplikasi dibuka kembali."_s;
}

void LoginController::setCompany(const QString &t)
{
    // The comparison uses the upper-cased text, so "qtn" over a stored "QTN" counts as no change
    // and sends no signal.
    const QString besar = t.toUpper();
    if (besar == m_company)
        return;
    m_company = besar;
    Q_EMIT companyChanged();
}

void LoginController::setUsername(const QString &t)
{
    if (t == m_username)
        return;
    m_username = t;
    Q_EMIT usernameChanged();
}

void LoginController::setPassword(const QString &t)
{
    if (t == m_password)
        return;
    m_password = t;
    Q_EMIT passwordChanged();
}

void LoginController::tukarSandi()
{
    m_sandiTersembunyi = !m_sandiTersembunyi;
    Q_EMIT sandiTersembunyiChanged();
}

void LoginController::setBusy(bool b)
{
    if (b == m_busy)
        return;
    m_busy = b;
    Q_EMIT busyChanged();
}

void LoginController::setGalat(const QString &g)
{
    if (g == m_galat)
        return;
    m_galat = g;
    Q_EMIT galatChanged();
}

// All three messages are set before the result is formed, so the user sees every empty field at
// once. Company and user name must hold more than spaces; the password is not trimmed, as spaces
// may belong to it.
bool LoginController::validasi()
{
    m_galatCompany = m_company.trimmed().isEmpty() ? u"Kode perusahaan"_s + u" wajib diisi"_s : QString();
    m_galatUsername = m_username.trimmed().isEmpty() ? u"Username"_s + u" wajib diisi"_s : QString();
    m_galatPassword = m_password.isEmpty() ? u"Password wajib diisi"_s : QString();
    Q_EMIT validasiChanged();
    return m_galatCompany.isEmpty() && m_galatUsername.isEmpty() && m_galatPassword.isEmpty();
}

// Empty names leave the current values, including the preset company, whereas galat is always
// applied, so an empty one clears an earlier error.
void LoginController::isiAwal(const QString &company, const QString &username, const QString &galat)
{
    if (!company.isEmpty())
        setCompany(company);
    if (!username.isEmpty())
        setUsername(username);
    setGalat(galat);
}

QString LoginController::pesanTakTerduga()
{
    return u"Terjadi kesalahan yang tidak terduga saat masuk. Silakan coba lagi."_s;
}

void LoginController::submit()
{
    _submit();
}

QCoro::Task<> LoginController::_submit()
{
    if (m_busy)
        co_return;
    if (!validasi())
        co_return;
    // Set before the first suspension, so a second Enter or click during the request returns at
    // the busy check.
    setBusy(true);
    setGalat(QString());

    QPointer<LoginController> self(this);
    // The copy keeps the function alive in the coroutine frame while the request is pending.
    const FungsiLogin login = m_login;
    std::optional<HasilLogin> hasil;
    QString galat;
    try {
        // Arguments and task are named: GCC 12 destroys temporaries of a throwing co_await twice.
        QCoro::Task<HasilLogin> permintaan = login(m_company.trimmed().toUpper(), m_username.trimmed(), m_password);
        hasil = co_await std::move(permintaan);
    } catch (const AuthException &e) {
        galat = e.message();
    } catch (const PesanException &e) {
        galat = e.message();
    } catch (...) {
        galat = pesanTakTerduga();
    }
    // The catch blocks fill only locals; members are touched after this check, because the screen
    // may have been destroyed during the wait.
    if (!self)
        co_return;
    setBusy(false);
    if (hasil) {
        // A session that could not be stored still signs the user in; the message only warns that
        // it will not last.
        if (!hasil->diingat)
            Pesan::instance()->tampil(pesanTidakDiingat());
        // Emitted last, after busy is cleared, since the receiver may replace this screen.
        Q_EMIT masuk(QVariant::fromValue(hasil->session));
    } else if (!galat.isEmpty()) {
        setGalat(galat);
    }
}
