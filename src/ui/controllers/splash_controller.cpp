/*
 * Runs the start-up as one coroutine: mulai starts _jalan, which shows the installed version, asks
 * the updater for a newer one, and then either leaves through _selesai or downloads and installs.
 * Every status text goes through _set, which also drives the progress properties. The controller
 * may be destroyed while a step is suspended, so a QPointer is checked after an await before
 * members are touched again. setUpdater and setJam belong before mulai, because _jalan copies both
 * when it starts.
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

// The build number appears only from 1 on: 1.4.0 with build 3 gives "v1.4.0+3", with build 0 just
// "v1.4.0".
QString labelVersi(const VersiPasangan &v)
{
    return u"v"_s + v.versi + (v.build >= 1 ? u"+"_s + QString::number(v.build) : QString());
}

QString teksGagal(std::exception_ptr e)
{
    // Rethrowing recovers the type behind the pointer; only a PesanException carries text that is
    // shown to the user.
    try {
        std::rethrow_exception(e);
    } catch (const PesanException &p) {
        return p.message();
    } catch (...) {
        // A library's own text is English and means nothing to a cashier.
    }
    return u"terjadi kesalahan yang tidak terduga"_s;
}

QString teksUnduh(const InfoUpdate &info)
{
    return u"Mengunduh pembaruan "_s + info.label();
}

} // namespace

SplashController::SplashController(QObject *parent)
    : QObject(parent)
    , m_pesan(u"Memulai…"_s)
{
}

SplashController::~SplashController() = default;

// Takes a fraction, not a percentage: 0.375 becomes 37.5 and then "38%".
QString SplashController::teksPersen(double p)
{
    // Halves away from zero, as every rounding of the application.
    return QString::number(std::llround(p * 100.0)) + u'%';
}

QString SplashController::persen() const
{
    return m_progres ? teksPersen(*m_progres) : QString();
}

QString SplashController::baris() const
{
    return m_progres ? m_pesan + u" · "_s + persen() : m_pesan;
}

void SplashController::_set(const QString &teks, std::optional<double> progres)
{
    const bool pesanBeda = teks != m_pesan;
    const bool catat = lcSplash().isInfoEnabled();
    // Taken before the members change and only when logging is on. Comparing whole lines keeps
    // progress steps that round to the same percentage out of the log.
    const QString sebelum = catat ? baris() : QString();
    m_pesan = teks;
    m_progres = progres;
    if (catat && baris() != sebelum)
        qCInfo(lcSplash).noquote() << u"status:"_s << baris();
    if (pesanBeda)
        Q_EMIT pesanChanged();
    // Sent even when only the text changed, because baris is refreshed by this signal and not by
    // pesanChanged.
    Q_EMIT progresChanged();
}

void SplashController::mulai()
{
    if (m_dimulai)
        return;
    m_dimulai = true;
    // Nobody awaits this task. A QCoro task runs at once up to its first suspension and goes on
    // after the Task object is gone.
    _jalan();
}

QCoro::Task<> SplashController::minimal(qint64 awal, qint64 ms)
{
    // Waits only for the rest of the minimum: with ms at 1100 and 700 already spent, 400 remain. A
    // slower start adds no wait.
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
    // keluar is announced 300 ms ahead of selesai, so the view can react before the hand-over.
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
    // These local copies stay alive in the coroutine even if the controller is destroyed during a
    // wait.
    const Jam jam = m_jam;
    const qint64 awal = jam.sekarangMs();
    if (!m_updater)
        m_updater = std::make_shared<const Updater>();
    const std::shared_ptr<const Updater> updater = m_updater;

    // A version that cannot be read leaves the label empty and does not stop the start-up.
    try {
        m_versi = labelVersi(updater->versiSekarang());
        qCInfo(lcSplash).noquote() << u"versi:"_s << m_versi;
        Q_EMIT versiChanged();
    } catch (...) {
    }

    _set(u"Memeriksa pembaruan…"_s);

    std::optional<InfoUpdate> info;
    // C++ forbids co_await inside a catch block, so the failure is noted here and handled after
    // it. gagal below serves the same need.
    bool cekGagal = false;
    try {
        QCoro::Task<std::optional<InfoUpdate>> cek = updater->cek();
        info = co_await std::move(cek);
    } catch (...) {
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
        // A full pause from now, unlike minimal, which counts from the start: after a slow check
        // that would leave this notice no time on screen.
        co_await jam.tidur(std::chrono::milliseconds(3000));
        if (self)
            co_await self->_selesai();
        co_return;
    }

    // An installation that failed is not tried again at every start: the user hears of it once.
    auto periksa = updater->periksaPercobaan(*info);
    const Percobaan percobaan = co_await std::move(periksa);
    if (!self)
        co_return;
    // Only baru goes on to the download. gagalBaru shows its message for three seconds, any other
    // result a brief note within the usual minimum time.
    if (percobaan != Percobaan::baru) {
        const bool baruTahu = percobaan == Percobaan::gagalBaru;
        _set(baruTahu ? u"Pembaruan "_s + info->label() + u" gagal dipasang. Aplikasi dibuka dengan versi saat ini."_s
                      : u"Pembaruan "_s + info->label() + u" dilewati"_s);
        if (baruTahu)
            co_await jam.tidur(std::chrono::milliseconds(3000));
        else
            co_await minimal(awal, 1100);
        if (self)
            co_await self->_selesai();
        co_return;
    }

    std::exception_ptr gagal;
    try {
        const QString teks = teksUnduh(*info);
        // Passing 0.0 instead of no value makes adaProgres true at once, so "0%" shows before the
        // first callback.
        _set(teks, 0.0);
        // Named, not temporaries of the co_await: GCC 12 destroys such temporaries twice when it throws.
        std::function<void(double)> kemajuan = [self, teks](double p) {
            if (self)
                self->_set(teks, p);
        };
        InfoUpdate dicari = *info;
        QCoro::Task<QString> unduhan = updater->unduh(std::move(dicari), std::move(kemajuan));
        const QString file = co_await std::move(unduhan);
        if (!self)
            co_return;
        // Without a progress value _set clears the percentage, so the download's last figure does
        // not stay beside this text.
        _set(u"Memasang pembaruan… aplikasi akan dibuka ulang"_s);
        co_await jam.tidur(std::chrono::milliseconds(500));
        if (!self)
            co_return;
        InfoUpdate dipasang = *info;
        QCoro::Task<> pemasangan = updater->pasangDanMulaiUlang(file, std::move(dipasang));
        co_await std::move(pemasangan);
        // Leaves without _selesai, so selesai is not emitted after an installation. One that
        // throws lands in the catch below and does open the application.
        co_return;
    } catch (...) {
        gagal = std::current_exception();
    }
    if (!self)
        co_return;
    _set(u"Pembaruan gagal: "_s + teksGagal(gagal));
    co_await jam.tidur(std::chrono::milliseconds(3000));
    if (self)
        co_await self->_selesai();
}
