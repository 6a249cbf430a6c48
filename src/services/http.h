#pragma once

#include <QByteArray>
#include <QFuture>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include "latar.h"

#include <QCoroFuture>
#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

class QHttpMultiPart;
class QNetworkAccessManager;

/// @brief HTTP plumbing shared by every service: one network manager, timed requests, decoding.
namespace http {

/// The network manager of the UI thread.
QNetworkAccessManager *nam();

/// A request that got no answer: no connection, a time-out or a broken transfer.
class TransportError : public std::runtime_error
{
public:
    explicit TransportError(const std::string &what, bool permintaanTerkirim = false, bool waktuHabis = false)
        : std::runtime_error(what)
        , m_terkirim(permintaanTerkirim)
        , m_waktuHabis(waktuHabis)
    {
    }
    /// The whole request had gone out before the failure: the server may have acted on it.
    [[nodiscard]] bool permintaanTerkirim() const { return m_terkirim; }
    /// No answer came within the time allowed (rather than a connection that failed or broke).
    [[nodiscard]] bool waktuHabis() const { return m_waktuHabis; }

private:
    bool m_terkirim = false;
    bool m_waktuHabis = false;
};

struct Respon
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

/// Form-encoded body (UTF-8) of fields in their order.
[[nodiscard]] QByteArray formEncoded(const QList<std::pair<QString, QString>> &fields);

/// POSTs a form and waits up to `timeout` for the whole answer; throws TransportError.
QCoro::Task<Respon> postForm(QNetworkRequest req, QByteArray body, std::chrono::milliseconds timeout);
/// POSTs a form that must reach the server at most once: the network layer may not send it again
/// by itself after a connection closed without an answer (it reports the failure instead).
QCoro::Task<Respon> postFormSekali(QNetworkRequest req, QByteArray body, std::chrono::milliseconds timeout);
/// POSTs multipart form data (the parts object is taken over); throws TransportError.
QCoro::Task<Respon> postMultipart(QNetworkRequest req, QHttpMultiPart *parts, std::chrono::milliseconds timeout);

/// The body decoded by the character set the answer declares: UTF-8 for JSON without one,
/// Latin-1 when missing or unknown. None when the bytes do not decode.
[[nodiscard]] std::optional<QString> decode(const Respon &r);

/// The body as trimmed UTF-8, decoded as `decode` does; none when the bytes do not decode. A
/// UTF-8 body is passed on unconverted, for the JSON reader to check.
[[nodiscard]] std::optional<QByteArray> utf8Terpangkas(const Respon &r);

/// An API base URL must be HTTPS unless its host is a loopback address: the bearer token
/// and the password hash travel on every request.
[[nodiscard]] bool urlAman(const QUrl &url);

/// Runs `f` on a worker thread and gives back its result, or rethrows its exception, on the
/// caller's thread. The result is moved, never copied.
template<typename F>
QCoro::Task<std::invoke_result_t<F>> diPekerja(F f)
{
    using R = std::invoke_result_t<F>;
    using Hasil = std::shared_ptr<std::variant<std::monostate, R, std::exception_ptr>>;
    QFuture<Hasil> fut = QtConcurrent::run([f = std::move(f)]() mutable -> Hasil {
        latar::rendahkan();
        auto h = std::make_shared<std::variant<std::monostate, R, std::exception_ptr>>();
        try {
            h->template emplace<1>(f());
        } catch (...) {
            h->template emplace<2>(std::current_exception());
        }
        return h;
    });
    Hasil h = co_await fut;
    if (h->index() == 2)
        std::rethrow_exception(std::get<2>(*h));
    co_return std::move(std::get<1>(*h));
}

} // namespace http
