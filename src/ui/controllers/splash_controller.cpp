/*
 * Drives the splash screen: one coroutine, _jalan(), looks for a newer version, downloads and
 * installs it, or hands over to the application through selesai(). A failed check, download or
 * installation shows its message for a while and still ends in the hand-over; an installation that
 * goes through ends without it. Status text and progress change together in _set(), so the line
 * that baris() composes fits both. The object may be destroyed during a wait, so the coroutines
 * hold a QPointer and test it before touching members again.
 */
#include "splash_controller.h"

#include "errors.h"
#include "updater.h"

#include <QLoggingCategory>
#include <QPointer>

#include <cmath>

using namespace Qt::StringLiterals;

// Off unless enabled (QT_LOGGING_RULES="salvaro.splash.info=true"): the update test follows the
// splash of a program it cannot see through these lines.
Q_LOGGING_CATEGORY(lcSplash, "salvaro.splash", QtWarningMsg)

namespace {

// Builds below 1 are left out: version 1.4.0 with build 3 reads "v1.4.0+3", with build 0 just
// "v1.4.0".
QString labelVersi(const VersiPasangan &v)
{
    return u"v"_s + v.versi + (v.build >= 1 ? u"+"_s + QString::number(v.build) : QString());
}

QString teksGagal(std::exception_ptr e)
{
    try {
        // Rethrowing is the way to get the type back out of an exception_ptr; the pointer must not
        // be null.
        std::rethrow_exception(e);
    } catch (const PesanException &p) {
        return p.message();
    } catch (...) {
        // A library's own text is English and means nothing to a cashier.
    }
    return u"terjadi kesalahan yang tidak terduga"_s;
}

QString teksUnduh(const InfoUpdate &info, int ke)
{
    const QString teks = u"Mengunduh pembaruan "_s + info.label();
    // The first attempt has no counter; from the second on the text adds "(percobaan ke-2 dari
    // …)".
    if (ke < 2)
        return teks;
    return teks + u" (percobaan ke-%1 dari %2)"_s.arg(ke).arg(Updater::maksPercobaan);
}

// Why the last installation of a version left this older program running.
QString sebabGagal(const pembaruan::HasilPasang &h)
{
    switch (h.akhir) {
    case pembaruan::AkhirPasang::gagal:
        return h.alasan.isEmpty() ? u"pemasang tidak menyebut alasannya."_s : h.alasan;
    case pembaruan::AkhirPasang::terhenti:
        return u"pemasang berhenti sebelum selesai."_s;
    case pembaruan::AkhirPasang::berhasil:
        return u"berkasnya terpasang, tetapi versi lama yang dibuka kembali."_s;
    case pembaruan::AkhirPasang::tidakDimulai:
        // Leaves the switch for the text below it, which also answers a value outside the listed
        // ones.
        break;
    }
    return u"pemasang tidak berjalan."_s;
}

} // namespace

SplashController::SplashController(QObject *parent)
    : QObject(parent)
    , m_pesan(u"Memulai…"_s)
{
}

SplashController::~SplashController() = default;

// p is a fraction, not a percentage: 0.375 becomes 37.5 and reads "38%".
QString SplashController::teksPersen(double p)
{
    // Halves away from zero, as every rounding of the application.
    return QString::number(std::llround(p * 100.0)) + u'%';
}

QString SplashController::teksSisa(double detik)
{
    // Must come before the cast below, since converting a NaN or infinity to an integer is
    // undefined. The empty result makes baris() drop the time.
    if (!std::isfinite(detik) || detik < 0)
        return {};
    // Rounded up, so that the last minute does not read "0 menit".
    const qint64 s = std::max<qint64>(1, qint64(std::ceil(detik)));
    // Seconds go up to the next multiple of five, so the text changes less often: 12 gives (12 +
    // 4) / 5 * 5 = 15, and 56 to 59 give 60.
    if (s < 60)
        return u"sisa %1 detik"_s.arg((s + 4) / 5 * 5);
    // Rounds up again: 61 seconds read as 2 minutes, and 3601 seconds become 61 minutes, shown as
    // "1 jam 1 menit".
    const qint64 menit = (s + 59) / 60;
    if (menit < 60)
        return u"sisa %1 menit"_s.arg(menit);
    const qint64 jam = menit / 60, lebih = menit % 60;
    return lebih == 0 ? u"sisa %1 jam"_s.arg(jam) : u"sisa %1 jam %2 menit"_s.arg(jam).arg(lebih);
}

QString SplashController::persen() const
{
    return m_progres ? teksPersen(*m_progres) : QString();
}

QString SplashController::baris() const
{
    if (!m_progres)
        return m_pesan;
    return m_pesan + u" · "_s + persen() + (m_sisa.isEmpty() ? QString() : u" · "_s + m_sisa);
}

void SplashController::_set(const QString &teks, std::optional<double> progres)
{
    // Compared before m_pesan is overwritten; afterwards the two would be equal.
    const bool pesanBeda = teks != m_pesan;
    const bool catat = lcSplash().isInfoEnabled();
    const QString sebelum = catat ? baris() : QString();
    m_pesan = teks;
    m_progres = progres;
    // Without progress there is no download running, so the time left and the starting point of
    // the pace go too; a later download then measures from its own first report.
    if (!progres) {
        m_sisa.clear();
        m_awalUnduh.reset();
    }
    // Progress reports that leave the visible line as it was are not logged again.
    if (catat && baris() != sebelum)
        qCInfo(lcSplash).noquote() << u"status:"_s << baris();
    if (pesanBeda)
        Q_EMIT pesanChanged();
    // Sent even when only the text changed, because the baris property notifies through this
    // signal.
    Q_EMIT progresChanged();
}

void SplashController::_kemajuan(const QString &teks, const KemajuanUnduh &k)
{
    // The pace of this download only: bytes resumed from an earlier one came at no time here.
    const qint64 kini = m_jam.sekarangMs();
    // The first report only sets the starting point. If it says 40 MB and 10 seconds later 60 of
    // 100 MB are there, the pace is 20 MB in 10 seconds, and the remaining 40 MB need 20 seconds.
    if (!m_awalUnduh)
        m_awalUnduh = std::make_pair(kini, k.diterima);
    const qint64 lewat = kini - m_awalUnduh->first;
    const qint64 baru = k.diterima - m_awalUnduh->second;
    m_sisa.clear();
    // Waits two seconds for a usable pace; baru > 0 avoids dividing by zero, and the last test
    // excludes a total that is unknown or already reached. m_sisa is set before _set(), which
    // announces the line containing it.
    if (lewat >= 2000 && baru > 0 && k.total > k.diterima)
        m_sisa = teksSisa(double(k.total - k.diterima) * double(lewat) / double(baru) / 1000.0);
    _set(teks, k.fraksi());
}

void SplashController::mulai()
{
    if (m_dimulai)
        return;
    // Set before the call, since _jalan() runs and emits signals up to its first suspension; a
    // slot calling mulai() again then finds it set.
    m_dimulai = true;
    _jalan();
}

QCoro::Task<> SplashController::minimal(qint64 awal, qint64 ms)
{
    // Time already spent counts: with 1500 asked and 400 ms gone it sleeps 1100, and after a
    // slower check not at all. Callers must test their own QPointer afterwards.
    const qint64 sisa = ms - (m_jam.sekarangMs() - awal);
    if (sisa > 0) {
        auto jeda = m_jam.tidur(std::chrono::milliseconds(sisa));
        co_await std::move(jeda);
    }
}

QCoro::Task<> SplashController::_selesai()
{
    QPointer<SplashController> self(this);
    m_keluar = true;
    // Announced 300 ms ahead of selesai(), which leaves the view that long to react.
    Q_EMIT keluarChanged();
    co_await m_jam.tidur(std::chrono::milliseconds(300));
    if (!self)
        co_return;
    qCInfo(lcSplash) << "selesai";
    Q_EMIT self->selesai();
}

QCoro::Task<> SplashController::_jalan()
{
    QPointer<SplashController> self(this);
    // Copies in the coroutine frame, like the updater below, so the waits still have a clock and
    // an updater if the controller is destroyed meanwhile.
    const Jam jam = m_jam;
    const qint64 awal = jam.sekarangMs();
    // Creates the default only if setUpdater() gave none, so a replacement must be set before
    // mulai().
    if (!m_updater)
        m_updater = std::make_shared<const Updater>();
    const std::shared_ptr<const Updater> updater = m_updater;

    // The version label is optional: if reading it fails, it stays empty and the check goes on.
    try {
        m_versi = labelVersi(updater->versiSekarang());
        qCInfo(lcSplash).noquote() << u"versi:"_s << m_versi;
        Q_EMIT versiChanged();
    } catch (...) {
    }

    _set(u"Memeriksa pembaruan…"_s);

    std::optional<InfoUpdate> info;
    bool cekGagal = false;
    try {
        QCoro::Task<std::optional<InfoUpdate>> cek = updater->cek();
        info = co_await std::move(cek);
    } catch (...) {
        // Only a flag is kept, because co_await is not allowed inside a catch handler and the
        // failure path has to wait.
        cekGagal = true;
    }
    if (!self)
        co_return;
    if (cekGagal) {
        _set(u"Tidak dapat memeriksa pembaruan"_s);
        co_await minimal(awal, 1500);
        if (self)
            co_await self->_selesai();
        co_return;
    }
    if (!info) {
        auto lupakan = updater->lupakanPercobaan();
        co_await std::move(lupakan);
        if (!self)
            co_return;
        _set(u"Versi terbaru"_s);
        co_await minimal(awal, 1100);
        if (self)
            co_await self->_selesai();
        co_return;
    }

    // An installation the package manager owns is not overwritten from here.
    if (!updater->bisaMemasangSendiri()) {
        _set(u"Versi "_s + info->label() + u" tersedia lewat pengelola paket"_s);
        co_await jam.tidur(std::chrono::milliseconds(3000));
        if (self)
            co_await self->_selesai();
        co_return;
    }

    // A version that failed is tried again at later starts, a few times in all; the cashier
    // reads why the last attempt failed, from the installer's own log.
    auto periksa = updater->periksaPercobaan(*info);
    const Percobaan percobaan = co_await std::move(periksa);
    if (!self)
        co_return;
    if (percobaan.sudah > 0) {
        const QString sebab = sebabGagal(percobaan.terakhir);
        const bool habis = percobaan.sudah >= Updater::maksPercobaan;
        // The reason is inserted last in both texts, so a percent marker within it is not taken
        // for a placeholder.
        _set(habis ? u"Pembaruan %1 dilewati setelah %2 kali gagal dipasang: %3"_s.arg(info->label())
                         .arg(percobaan.sudah)
                         .arg(sebab)
                   : u"Pembaruan %1 gagal dipasang: %2"_s.arg(info->label(), sebab));
        co_await jam.tidur(std::chrono::milliseconds(3000));
        if (!self)
            co_return;
        // Once the attempts are used up the application opens without a download; before that, the
        // flow goes on to try again.
        if (habis) {
            co_await self->_selesai();
            co_return;
        }
    }
    const int ke = percobaan.sudah + 1;

    std::exception_ptr gagal;
    try {
        const QString teks = teksUnduh(*info, ke);
        // Zero rather than no progress, so the line shows "0%" before the first report.
        _set(teks, 0.0);
        // Named, not temporaries of the co_await: GCC 12 destroys such temporaries twice when it throws.
        std::function<void(const KemajuanUnduh &)> kemajuan = [self, teks](const KemajuanUnduh &k) {
            // A report that arrives after the controller is gone is dropped.
            if (self)
                self->_kemajuan(teks, k);
        };
        InfoUpdate dicari = *info;
        QCoro::Task<QString> unduhan = updater->unduh(std::move(dicari), std::move(kemajuan));
        const QString file = co_await std::move(unduhan);
        if (!self)
            co_return;
        _set(u"Memasang pembaruan… aplikasi akan dibuka ulang"_s);
        co_await jam.tidur(std::chrono::milliseconds(500));
        if (!self)
            co_return;
        InfoUpdate dipasang = *info;
        QCoro::Task<> pemasangan = updater->pasangDanMulaiUlang(file, std::move(dipasang), ke);
        co_await std::move(pemasangan);
        // No selesai() here: the new version is meant to open in place of this one.
        co_return;
    } catch (...) {
        // Kept for after the handler, where waiting is allowed.
        gagal = std::current_exception();
    }
    if (!self)
        co_return;
    _set(u"Pembaruan gagal: "_s + teksGagal(gagal));
    co_await jam.tidur(std::chrono::milliseconds(3000));
    if (self)
        co_await self->_selesai();
}
