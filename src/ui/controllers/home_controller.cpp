#include "home_controller.h"

#include "auth_service.h"
#include "booking_list_controller.h"
#include "draf_controller.h"
#include "draft_store.h"
#include "format.h"
#include "navigator.h"
#include "nexora_api.h"
#include "penjualan_form_controller.h"
#include "pesan.h"

#include <QPointer>

#include <QCoroFuture>

#include <algorithm>

using namespace Qt::StringLiterals;

HomeController::HomeController(QObject *parent)
    : Layar(parent)
    , m_fungsiJabatan([](UserSession s) -> QCoro::Task<std::optional<QString>> {
        const NexoraApi api(std::move(s));
        auto tanya = api.cariJabatan();
        co_return co_await std::move(tanya);
    })
    , m_fungsiLogout([]() -> QCoro::Task<> {
        const AuthService auth;
        auto keluar = auth.logout();
        co_await std::move(keluar);
    })
{
    connect(DraftRevisi::instance(), &DraftRevisi::revisiChanged, this, [this] {
        if (m_sesi)
            _muatDraf();
    });
    m_detakTanggal.setParent(this);
    m_detakTanggal.setSingleShot(true);
    m_detakTanggal.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_detakTanggal, &QTimer::timeout, this, &HomeController::_ikutiTanggal);
    _ikutiTanggal();
}

void HomeController::setJam(Jam j)
{
    m_jam = std::move(j);
    _ikutiTanggal();
}

void HomeController::_ikutiTanggal()
{
    const QDateTime kini = m_jam.kini();
    if (kini.date() != m_hari) {
        const bool pertama = !m_hari.isValid();
        m_hari = kini.date();
        if (!pertama)
            Q_EMIT tanggalChanged();
    }
    // Looked at again at midnight, and at least once a minute: a timer does not count the time a
    // machine sleeps, and the clock may be set by hand.
    const qint64 keTengahMalam = kini.msecsTo(m_hari.addDays(1).startOfDay());
    m_detakTanggal.start(int(std::clamp<qint64>(keTengahMalam + 500, 1000, 60'000)));
}

QVariant HomeController::sesi() const
{
    return m_sesi ? QVariant::fromValue(*m_sesi) : QVariant();
}

void HomeController::setSesi(const QVariant &v)
{
    if (m_sesi || !v.canConvert<UserSession>())
        return;
    buka(v.value<UserSession>());
}

void HomeController::buka(const UserSession &s)
{
    if (m_sesi)
        return;
    m_sesi = s;
    Q_EMIT sesiChanged();
    // Back on top after another screen: a look-up that failed is tried again.
    connect(Navigator::instance(), &Navigator::kedalamanChanged, this, [this] {
        if (Navigator::instance()->atas() == this) {
            _ikutiTanggal();
            cobaJabatanLagi();
        }
    });
    _muatJabatan(true);
    _muatDraf();
}

QString HomeController::tanggal() const
{
    return format::tanggalPanjang(m_hari);
}

bool HomeController::_tertutupi() const
{
    const Navigator *nav = Navigator::instance();
    for (int i = 0; i < nav->kedalaman(); ++i)
        if (nav->di(i) == this)
            return nav->atas() != this;
    return false;
}

QString HomeController::namaTampilan() const
{
    return m_sesi ? m_sesi->displayName() : QString();
}

QString HomeController::role() const
{
    return m_sesi && !m_sesi->role.isEmpty() ? m_sesi->role : u"-"_s;
}

// With both names present the result reads like "X · Y", perusahaan first; with an empty
// perusahaan it is the company alone, without the separator.
QString HomeController::perusahaan() const
{
    if (!m_sesi)
        return {};
    return m_sesi->perusahaan.isEmpty() ? m_sesi->company : m_sesi->perusahaan + u" · "_s + m_sesi->company;
}

QString HomeController::username() const
{
    return m_sesi ? m_sesi->username : QString();
}

QString HomeController::jabatan() const
{
    if (!m_jabatanSelesai)
        return u"Memuat…"_s;
    return m_jabatan && !m_jabatan->isEmpty() ? *m_jabatan : u"-"_s;
}

// Denies access until the first look-up has ended. m_jabatanSelesai stays true during a retry, so
// an administrator keeps access then. The role is compared in lower case, so "Administrator" also
// matches.
bool HomeController::aksesPenjualan() const
{
    if (!m_jabatanSelesai || !m_sesi)
        return false;
    return isKasir(m_jabatan) || m_sesi->role.toLower() == u"administrator"_s;
}

QString HomeController::subjudulDraf() const
{
    return m_jumlahDraf > 0 ? QString::number(m_jumlahDraf) + u" penjualan belum terkirim"_s
                            : u"Tersimpan offline, kirim saat online"_s;
}

// Acts only after a look-up that ended in failure and while none is running, so frequent depth
// changes cannot start overlapping look-ups. Passing false keeps a successful retry from opening
// the sales prompt by itself.
void HomeController::cobaJabatanLagi()
{
    if (m_sesi && m_jabatanSelesai && m_jabatanGagal && !m_jabatanMemuat)
        _muatJabatan(false);
}

QCoro::Task<> HomeController::_muatJabatan(bool pertama)
{
    QPointer<HomeController> self(this);
    const FungsiJabatan f = m_fungsiJabatan;
    m_jabatanMemuat = true;
    if (std::exchange(m_jabatanGagal, false))
        Q_EMIT jabatanChanged();
    std::optional<QString> j;
    QString galat;
    bool gagal = false;
    try {
        QCoro::Task<std::optional<QString>> cari = f(*m_sesi);
        j = co_await std::move(cari);
    } catch (const SesiDitolakException &) {
        // The application root takes the user back to the login screen.
    } catch (const PesanException &e) {
        galat = e.message();
        gagal = true;
    } catch (...) {
        // Whatever failed (a stored answer that no longer reads, say), there is no position.
        galat = u"Jabatan tidak dapat dimuat."_s;
        gagal = true;
    }
    if (!self)
        co_return;
    // Without a position the user keeps only what everyone may do; the message says why.
    if (!galat.isEmpty())
        Pesan::instance()->tampil(galat);
    m_jabatanMemuat = false;
    m_jabatanGagal = gagal;
    m_jabatan = j;
    m_jabatanSelesai = true;
    Q_EMIT jabatanChanged();
    // The prompt greets a cashier who is still on the home screen. One who went on to another
    // screen meanwhile chose where to go: it is not opened over that, nor later on the way back.
    if (pertama && isKasir(m_jabatan) && !self->_tertutupi())
        inputPenjualan();
}

QCoro::Task<> HomeController::_muatDraf()
{
    QPointer<HomeController> self(this);
    // Each call takes a new number. If calls 1 and 2 overlap and 1 finishes last, it finds
    // m_urutDraf at 2 and leaves the newer count alone.
    const quint64 urut = ++m_urutDraf;
    const DraftStore store(*m_sesi);
    int n = 0;
    bool gagal = false;
    try {
        auto daftar = store.list();
        const QList<Draf> semua = co_await daftar;
        n = int(semua.size());
    } catch (const std::exception &) {
        gagal = true;
    }
    // Only the newest listing counts; an older one that arrives late is dropped.
    if (!self || urut != m_urutDraf)
        co_return;
    // A failed listing leaves n at 0, so besides the message the shown count drops to 0.
    if (gagal)
        Pesan::instance()->tampil(pesanDrafGagal());
    if (n != m_jumlahDraf) {
        m_jumlahDraf = n;
        Q_EMIT jumlahDrafChanged();
    }
}

void HomeController::inputPenjualan()
{
    // One prompt at a time: a click on the card while the cashier's prompt is open does nothing.
    if (m_promptTerbuka || !aksesPenjualan())
        return;
    m_promptTerbuka = true;
    Q_EMIT mintaPrompt();
}

// This is the one place that releases m_promptTerbuka, so the view must answer even when the
// prompt is dismissed; otherwise later requests are ignored.
void HomeController::jawabPrompt(int jumlah)
{
    m_promptTerbuka = false;
    if (jumlah >= 1)
        bukaFormPenjualan(jumlah);
}

QString HomeController::pesanBelumTersedia(const QString &layar)
{
    return layar + u" belum tersedia di versi ini."_s;
}

QString HomeController::pesanDrafGagal()
{
    return u"Daftar draf tidak dapat dibaca dari perangkat ini."_s;
}

namespace {

QCoro::Task<QVariant> bukaForm(const UserSession &sesi, int jumlah)
{
    return Navigator::instance()->buka(Navigator::halaman(u"PenjualanFormScreen"_s),
                                       new PenjualanFormController(sesi, jumlah));
}

} // namespace

void HomeController::bukaFormPenjualan(int jumlah)
{
    if (!m_sesi || jumlah < 1)
        return;
    // Session and count are passed as parameters because those are kept in the coroutine frame,
    // while captures would vanish with this temporary lambda. Nothing here uses the controller, so
    // the form's result can be shown after the home screen is gone. An empty result shows nothing.
    [](UserSession sesi, int n) -> QCoro::Task<> {
        auto t = bukaForm(sesi, n);
        const QVariant hasil = co_await std::move(t);
        const QString pesan = hasil.toString();
        if (!pesan.isEmpty())
            Pesan::instance()->tampil(pesan);
    }(*m_sesi, jumlah);
}

void HomeController::bukaDraf()
{
    if (!m_sesi)
        return;
    // The returned task is dropped: QCoro tasks start at once, so the screen is already on the
    // stack when buka() returns, and the result is not needed.
    Navigator::instance()->buka(Navigator::halaman(u"DraftScreen"_s), new DrafController(*m_sesi));
}

void HomeController::bukaBooking()
{
    if (!m_sesi)
        return;
    auto *layar = new BookingListController(*m_sesi);
    layar->mulai();
    Navigator::instance()->buka(Navigator::halaman(u"BookingListScreen"_s), layar);
}

void HomeController::logout()
{
    _logout();
}

QCoro::Task<> HomeController::_logout()
{
    // m_keluar is set before the first suspension and not reset, so a second click does nothing
    // and sibuk stays true until the screen is replaced.
    if (m_keluar)
        co_return;
    m_keluar = true;
    Q_EMIT sibukChanged();
    QPointer<HomeController> self(this);
    const FungsiLogout f = m_fungsiLogout;
    QCoro::Task<> keluar = f();
    co_await std::move(keluar);
    if (self)
        Q_EMIT self->keluar();
}
