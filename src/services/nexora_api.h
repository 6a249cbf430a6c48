#pragma once

#include "booking.h"
#include "errors.h"
#include "http.h"
#include "master.h"
#include "pembaca_daftar.h"
#include "penjualan.h"
#include "session.h"

#include <QDateTime>
#include <QObject>

#include <QCoroTask>

#include <functional>
#include <optional>

/// @brief Since when the screens look at stored answers: the oldest stored answer in use, or
/// none while the last answer came from the network. One value for the whole process.
class OfflineStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime sejak READ sejak NOTIFY sejakChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY sejakChanged)

public:
    static OfflineStatus *instance();
    [[nodiscard]] QDateTime sejak() const { return m_sejak; }
    [[nodiscard]] bool offline() const { return m_sejak.isValid(); }
    /// A stored answer of `waktu` is in use; the oldest wins.
    void pakaiTersimpan(const QDateTime &waktu);
    /// An answer came from the network.
    void daring();

Q_SIGNALS:
    void sejakChanged();

private:
    QDateTime m_sejak;
};

/// @brief Tells the application root that Nexora refused a session's token, whichever screen
/// made the request; one object for the whole process.
class SesiStatus : public QObject
{
    Q_OBJECT

public:
    static SesiStatus *instance();

Q_SIGNALS:
    /// Nexora answered 401 to a request made with `sesi`'s token, with its message.
    void ditolak(const UserSession &sesi, const QString &pesan);
};

/// The process-wide value, as the screens name it.
inline std::optional<QDateTime> offlineSejak()
{
    const QDateTime t = OfflineStatus::instance()->sejak();
    return t.isValid() ? std::optional(t) : std::nullopt;
}

/// @brief The Nexora client bound to one session. A light value: create one wherever needed.
/// No member is a coroutine: each request hands a copy of the session to a coroutine that holds
/// nothing else of the object, so a request outlives the object that started it.
class NexoraApi
{
public:
    using Params = FormFields;

    explicit NexoraApi(UserSession session);

    [[nodiscard]] const UserSession &session() const { return m_session; }
    [[nodiscard]] QList<std::pair<QByteArray, QByteArray>> _headers() const;

    // Request core.
    [[nodiscard]] QCoro::Task<http::Respon> _post(const QString &path, const Params &params, int timeoutDetik) const;
    [[nodiscard]] QCoro::Task<Json> _json(const QString &path, const Params &params, bool cache = false,
                                          int timeout = 30) const;
    [[nodiscard]] QCoro::Task<QList<Json>> _list(const QString &path, const Params &params, const QString &key,
                                                 int timeout = 30) const;

    /// `_list` whose elements are mapped while the answer is read, on a worker thread: a big list
    /// never exists as a whole JSON tree and never stalls the UI thread. `peta` maps one element
    /// (none leaves it out); `akhir` then sorts or otherwise finishes the list.
    template<typename T>
    [[nodiscard]] QCoro::Task<QList<T>> _listPeta(const QString &path, const Params &params, const QString &key,
                                                  int timeout, std::function<std::optional<T>(const Json &)> peta,
                                                  std::function<void(QList<T> &)> akhir = {}) const;

    // Master data.
    [[nodiscard]] QCoro::Task<QList<CaraBayar>> fetchCaraBayar() const;
    [[nodiscard]] QCoro::Task<QList<MarketingItem>> fetchMarketing(const QString &proyekId) const;
    [[nodiscard]] QCoro::Task<QStringList> fetchGrupMarketing() const;
    [[nodiscard]] QCoro::Task<QList<Konsumen>> fetchKonsumen(const QString &proyekId) const;
    [[nodiscard]] QCoro::Task<QList<UnitTag>> fetchTagUnit() const;
    [[nodiscard]] QCoro::Task<QList<Unit>> fetchUnitTersedia(const QString &proyekId = {}) const;
    [[nodiscard]] QCoro::Task<HargaUnit> fetchHargaUnit(const QString &caraBayarId, const QString &proyekId,
                                                        const QString &unitId) const;
    [[nodiscard]] QCoro::Task<QList<Json>> fetchKaryawan() const;
    /// The signed-in employee's position, or none; never fails.
    [[nodiscard]] QCoro::Task<std::optional<QString>> fetchJabatan() const;
    /// The position as `fetchJabatan` finds it, but a failed look-up throws its ApiException.
    [[nodiscard]] QCoro::Task<std::optional<QString>> cariJabatan() const;

    // Bookings.
    [[nodiscard]] QCoro::Task<QString> fetchNomorBooking(const QString &prjId, const QDate &tanggal) const;
    /// Never fails: every outcome is a BookingResult. Nexora is given `batas` to answer.
    [[nodiscard]] QCoro::Task<BookingResult>
    createBooking(const FormFields &fields, std::chrono::milliseconds batas = std::chrono::seconds(60)) const;
    /// `saatTiba` runs on the calling thread once an answer is in hand (from Nexora or stored),
    /// before it is read: a caller can let go of the list it replaces before the new one is built.
    [[nodiscard]] QCoro::Task<QList<BookingRingkas>> fetchBooking(const QString &proyekId,
                                                                  const std::optional<QDate> &awal = {},
                                                                  const std::optional<QDate> &akhir = {},
                                                                  std::function<void()> saatTiba = {}) const;
    /// The bookings of a project on one booking date whose number contains `bookNo`, always asked of
    /// Nexora (never a stored answer): whether a create whose answer was lost did store the booking.
    [[nodiscard]] QCoro::Task<QList<BookingRingkas>> cariBooking(const QString &proyekId, const QDate &tanggal,
                                                                 const QString &bookNo) const;
    [[nodiscard]] QCoro::Task<BookingDetail> fetchBookingDetail(const QString &bookingId) const;

    using Urai = UraiJawaban;
    using Pengurai = std::function<Urai(const QByteArray &teks)>;

private:
    // The request core. Static, with the session by value: what resumes after an answer reaches
    // nothing of the object that asked, which may be gone by then.
    [[nodiscard]] static QCoro::Task<std::shared_ptr<void>> _jsonPeta(UserSession session, QString path, Params params,
                                                                      bool cache, int timeout, Pengurai urai,
                                                                      std::function<void()> saatTiba = {});
    [[nodiscard]] static QCoro::Task<http::Respon> _postDengan(const UserSession &session, const QString &path,
                                                               const Params &params, int timeoutDetik);

    UserSession m_session;
};

namespace nexora_detail {

// The list a request core's answer holds; a plain coroutine, its parameter kept in its own frame.
template<typename T>
QCoro::Task<QList<T>> daftarDari(QCoro::Task<std::shared_ptr<void>> permintaan)
{
    const std::shared_ptr<void> hasil = co_await std::move(permintaan);
    co_return std::move(*std::static_pointer_cast<QList<T>>(hasil));
}

} // namespace nexora_detail

/// Reads a "Booking/getAll" answer into summaries through the fast reader. `hasil` holds a
/// QList<BookingRingkas>; a fault of the list is in `cacat`.
[[nodiscard]] NexoraApi::Urai uraiDaftarBooking(const QByteArray &teks);

template<typename T>
QCoro::Task<QList<T>> NexoraApi::_listPeta(const QString &path, const Params &params, const QString &key,
                                           int timeout, std::function<std::optional<T>(const Json &)> peta,
                                           std::function<void(QList<T> &)> akhir) const
{
    Pengurai urai = [key = key.toStdString(), peta = std::move(peta), akhir = std::move(akhir)](const QByteArray &teks) {
        auto daftar = std::make_shared<QList<T>>();
        Urai u;
        std::string cacat;
        u.kepala = uraiDaftar(
            teks, key,
            [&](const Json &e) {
                if (std::optional<T> v = peta(e))
                    daftar->append(std::move(*v));
            },
            &cacat);
        if (!cacat.empty())
            u.cacat = std::move(cacat);
        if (akhir)
            akhir(*daftar);
        u.hasil = std::move(daftar);
        return u;
    };
    return nexora_detail::daftarDari<T>(_jsonPeta(m_session, path, params, true, timeout, std::move(urai)));
}
