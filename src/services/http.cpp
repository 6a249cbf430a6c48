#include "http.h"

#include "latar.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QStringDecoder>
#include <QThread>

#include <QThreadStorage>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cstring>

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QCoroTimer>

namespace http {

namespace {

// Moves up to 256 KiB of what the reply holds to the end of `body`, in one copy (reading into a
// slice of its own and appending that copied it twice, with an allocation each time).
void pindahkanSepotong(QNetworkReply *x, QByteArray &body)
{
    const qint64 n = std::min<qint64>(x->bytesAvailable(), 256 * 1024);
    if (n <= 0)
        return;
    const qsizetype awal = body.size();
    body.resize(awal + qsizetype(n));
    const qint64 dapat = x->read(body.data() + awal, n);
    body.truncate(awal + qsizetype(std::max<qint64>(dapat, 0)));
}

QCoro::Task<Respon> tunggu(QNetworkReply *r, std::chrono::milliseconds timeout)
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(r, [](QNetworkReply *x) { x->deleteLater(); });
    // Collected as it arrives, at most one slice per turn of the event loop: reading (and
    // inflating) a body of tens of megabytes in one go would hold the UI thread for a moment
    // that the user sees.
    auto body = std::make_shared<QByteArray>();
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [x = reply.get(), body] {
        const qint64 panjang = x->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // Made once for the whole body rather than grown slice by slice.
        if (panjang > 0 && panjang < (qint64(1) << 31))
            body->reserve(qsizetype(panjang));
    });
    auto potong = std::make_shared<std::function<void()>>();
    *potong = [x = reply.get(), body, lanjut = std::weak_ptr(potong)] {
        pindahkanSepotong(x, *body);
        if (x->bytesAvailable() > 0)
            if (auto p = lanjut.lock())
                QTimer::singleShot(0, x, *p);
    };
    QObject::connect(reply.get(), &QIODevice::readyRead, reply.get(), *potong);

    // Whether the request left whole tells a refused or unreachable server (nothing done there)
    // from a lost answer (the server may have acted).
    auto terkirim = std::make_shared<bool>(false);
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(), [terkirim](qint64 sent, qint64 total) {
        if (total > 0 && sent >= total)
            *terkirim = true;
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [terkirim] { *terkirim = true; });

    auto pembungkus = qCoro(reply.get());
    auto menunggu = pembungkus.waitForFinished(timeout);
    const bool selesai = co_await std::move(menunggu);
    if (!selesai) {
        const bool sudah = *terkirim;
        reply->abort();
        throw TransportError("time-out", sudah, true);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP error status is still an answer; only a request without one failed on the way.
    const auto e = reply->error();
    const bool putus = e != QNetworkReply::NoError && e < QNetworkReply::ContentAccessDenied; // network, proxy
    if (!status.isValid() || putus)
        throw TransportError(reply->errorString().toStdString(), *terkirim);
    while (reply->bytesAvailable() > 0) {
        pindahkanSepotong(reply.get(), *body);
        auto giliran = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await std::move(giliran);
    }
    co_return Respon{status.toInt(), std::move(*body), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()};
}

} // namespace

namespace {

// One manager per thread: a manager and its replies belong to the thread that made them.
QThreadStorage<QNetworkAccessManager *> &namPerBenang()
{
    static QThreadStorage<QNetworkAccessManager *> perThread;
    return perThread;
}

} // namespace

QNetworkAccessManager *nam()
{
    auto &perThread = namPerBenang();
    if (!perThread.hasLocalData()) {
        auto *m = new QNetworkAccessManager;
        m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        perThread.setLocalData(m);
        // The application thread's manager goes while the application object still stands, as the
        // network thread's does: it closes its encrypted connections through it (left to the
        // thread's own clean-up, it is deleted after the application object, and Qt warns).
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            qAddPostRoutine([] { namPerBenang().setLocalData(nullptr); });
    }
    return perThread.localData();
}

QByteArray formEncoded(const QList<std::pair<QString, QString>> &fields)
{
    QByteArray out;
    for (const auto &[k, v] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
    }
    return out;
}

namespace {

// The thread that carries form requests: the network layer hands an answer over in many small
// deliveries, tens of megabytes for the booking list, and on the UI thread they would queue up
// between frames. Started on first use, stopped when the application object goes.
QThread *benangJaringan = nullptr;
QObject *konteksJaringan = nullptr;

void hentikanJaringan()
{
    if (!benangJaringan)
        return;
    // The manager and its replies belong to the thread; they go with it, while the application
    // object still stands: the manager closes its encrypted connections through it.
    QMetaObject::invokeMethod(
        konteksJaringan,
        [] {
            namPerBenang().setLocalData(nullptr);
            delete konteksJaringan;
        },
        Qt::BlockingQueuedConnection);
    benangJaringan->quit();
    benangJaringan->wait();
    delete benangJaringan;
    benangJaringan = nullptr;
    konteksJaringan = nullptr;
}

QObject *jaringan()
{
    if (!benangJaringan) {
        benangJaringan = new QThread;
        benangJaringan->setObjectName(QStringLiteral("jaringan"));
        benangJaringan->start();
        konteksJaringan = new QObject;
        konteksJaringan->moveToThread(benangJaringan);
        qAddPostRoutine(&hentikanJaringan);
    }
    return konteksJaringan;
}

using HasilPost = std::variant<Respon, std::exception_ptr>;

// Runs on the network thread; the caller's side only waits for the promise.
QCoro::Task<> postDiJaringan(QNetworkRequest req, QByteArray body, std::chrono::milliseconds timeout,
                             std::shared_ptr<QPromise<HasilPost>> janji)
{
    // Below the UI thread too, and so is the network layer's own thread, which starts from here.
    latar::rendahkan();
    try {
        auto t = tunggu(nam()->post(req, body), timeout);
        janji->addResult(HasilPost(co_await std::move(t)));
    } catch (...) {
        janji->addResult(HasilPost(std::current_exception()));
    }
    janji->finish();
}

} // namespace

QCoro::Task<Respon> postForm(QNetworkRequest req, QByteArray body, std::chrono::milliseconds timeout)
{
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    auto janji = std::make_shared<QPromise<HasilPost>>();
    QFuture<HasilPost> hasil = janji->future();
    janji->start();
    QMetaObject::invokeMethod(jaringan(), [req = std::move(req), body = std::move(body), timeout, janji]() mutable {
        postDiJaringan(std::move(req), std::move(body), timeout, std::move(janji));
    });
    HasilPost h = co_await hasil;
    if (auto *galat = std::get_if<std::exception_ptr>(&h))
        std::rethrow_exception(*galat);
    co_return std::move(std::get<Respon>(h));
}

namespace {

// A body that can be read once only: Qt resends a request on its own when a connection closes
// before the answer, unless its body cannot be read again.
class BacaSekali final : public QIODevice
{
public:
    explicit BacaSekali(QByteArray isi)
        : m_isi(std::move(isi))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_isi.size() - m_pos + QIODevice::bytesAvailable(); }
    qint64 size() const override { return m_isi.size(); }

protected:
    qint64 readData(char *data, qint64 maks) override
    {
        const qint64 n = std::min<qint64>(maks, m_isi.size() - m_pos);
        std::memcpy(data, m_isi.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_isi;
    qint64 m_pos = 0;
};

} // namespace

QCoro::Task<Respon> postFormSekali(QNetworkRequest req, QByteArray body, std::chrono::milliseconds timeout)
{
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    req.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *isi = new BacaSekali(std::move(body));
    QNetworkReply *r = nam()->post(req, isi);
    isi->setParent(r);
    return tunggu(r, timeout);
}

QCoro::Task<Respon> postMultipart(QNetworkRequest req, QHttpMultiPart *parts, std::chrono::milliseconds timeout)
{
    QNetworkReply *r = nam()->post(req, parts);
    parts->setParent(r);
    return tunggu(r, timeout);
}

namespace {

// The encoding an answer declares: UTF-8 for JSON without a character set, Latin-1 (none here)
// when the character set is missing or unknown.
std::optional<QStringConverter::Encoding> encodingDari(const QByteArray &contentType)
{
    const QByteArray ct = contentType.toLower();
    QByteArray charset;
    const qsizetype i = ct.indexOf("charset=");
    if (i >= 0) {
        charset = ct.mid(i + 8);
        const qsizetype akhir = charset.indexOf(';');
        if (akhir >= 0)
            charset.truncate(akhir);
        charset = charset.trimmed();
        if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
            charset = charset.mid(1, charset.size() - 2);
    }
    const QByteArray mime = ct.left(ct.indexOf(';')).trimmed();
    const bool json = mime == "application/json" || mime.endsWith("+json") || mime == "text/json";
    if (!charset.isEmpty())
        return QStringConverter::encodingForName(charset.constData());
    if (json)
        return QStringConverter::Utf8;
    return std::nullopt;
}

} // namespace

std::optional<QString> decode(const Respon &r)
{
    const auto enc = encodingDari(r.contentType);
    if (!enc)
        return QString::fromLatin1(r.body);
    QStringDecoder dec(*enc, QStringConverter::Flag::Stateless);
    QString teks = dec.decode(r.body);
    if (dec.hasError())
        return std::nullopt;
    return teks;
}

std::optional<QByteArray> utf8Terpangkas(const Respon &r)
{
    // UTF-8 stays as it is (the JSON reader checks it); only other encodings are converted.
    if (encodingDari(r.contentType) == QStringConverter::Utf8)
        return r.body.trimmed();
    const auto teks = decode(r);
    if (!teks)
        return std::nullopt;
    return teks->trimmed().toUtf8();
}

bool urlAman(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    if (url.host() == u"localhost")
        return true;
    const QHostAddress addr(url.host());
    return !addr.isNull() && addr.isLoopback();
}

} // namespace http
