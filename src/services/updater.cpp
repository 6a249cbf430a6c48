#include "updater.h"

#include "buildconfig.h"
#include "config.h"
#include "json.h"
#include "local_store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <QCoroNetworkReply>

#include <cstdlib>

using namespace Qt::StringLiterals;

#if defined(__ELF__)
namespace salvaro {
// Defined by the program itself (cmake/versi_program.cpp.in); absent from test programs, which
// report the build's settings.
[[gnu::weak]] const char *versiProgram();
[[gnu::weak]] long long buildProgram();
} // namespace salvaro
#endif

namespace {

struct HapusNanti
{
    void operator()(QObject *o) const
    {
        if (o)
            o->deleteLater();
    }
};

QString pesanTidakMenjawab()
{
    return u"Server pembaruan tidak menjawab."_s;
}

QString pesanTerhenti()
{
    return u"Unduhan terhenti: server tidak mengirim data."_s;
}

QString pesanTakTerhubung()
{
    return u"Tidak dapat terhubung ke server pembaruan."_s;
}

QString pesanPutus()
{
    return u"Unduhan terputus: koneksi ke server pembaruan hilang."_s;
}

QString pesanSimpanGagal()
{
    return u"Berkas pembaruan tidak dapat disimpan."_s;
}

/// Resumes once `siap` holds after the reply moved on (head, data or end), or when `batas`
/// passes without it; the result says which. The state is shared because GCC 12 copies awaiters.
class TungguReply
{
public:
    TungguReply(QNetworkReply *reply, std::function<bool()> siap, std::chrono::milliseconds batas)
        : m(std::make_shared<Keadaan>())
    {
        m->reply = reply;
        m->siap = std::move(siap);
        m->batas = batas;
    }

    bool await_ready() const { return m->siap(); }

    void await_suspend(std::coroutine_handle<> lanjut) const
    {
        Keadaan *k = m.get();
        k->lanjut = lanjut;
        const auto periksa = [k] {
            if (k->siap())
                k->bangun();
        };
        QObject::connect(k->reply, &QNetworkReply::metaDataChanged, &k->jam, periksa);
        QObject::connect(k->reply, &QIODevice::readyRead, &k->jam, periksa);
        QObject::connect(k->reply, &QNetworkReply::finished, &k->jam, periksa);
        QObject::connect(&k->jam, &QTimer::timeout, &k->jam, [k] { k->bangun(); });
        k->jam.setSingleShot(true);
        k->jam.start(k->batas);
    }

    bool await_resume() const { return m->siap(); }

private:
    struct Keadaan : std::enable_shared_from_this<Keadaan>
    {
        QNetworkReply *reply = nullptr;
        std::function<bool()> siap;
        std::chrono::milliseconds batas {0};
        std::coroutine_handle<> lanjut;
        QTimer jam;

        void bangun()
        {
            QObject::disconnect(reply, nullptr, &jam, nullptr);
            QObject::disconnect(&jam, nullptr, &jam, nullptr);
            jam.stop();
            // From the event loop, outside the reply's signal and this timer's own event: the
            // resumed caller may delete both. Nothing resumes once the waiting frame is gone.
            QTimer::singleShot(0, [diri = weak_from_this()] {
                if (const std::shared_ptr<Keadaan> k = diri.lock())
                    k->lanjut.resume();
            });
        }
    };
    std::shared_ptr<Keadaan> m;
};

/// The status of an answer; a request that got none failed on the way. The network layer's own
/// text is English: the user reads ours.
int statusAtauGagal(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const auto e = reply->error();
    const bool putus = e != QNetworkReply::NoError && e < QNetworkReply::ContentAccessDenied;
    if (!status.isValid() || putus)
        throw UpdateException(status.isValid() ? pesanPutus() : pesanTakTerhubung());
    return status.toInt();
}

// A reply that already failed must not be aborted again; deleting the client ends it.
void hentikan(QNetworkReply *reply)
{
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

QNetworkRequest mintaManifest(const QUrl &url)
{
    QNetworkRequest req(url);
    req.setRawHeader("Cache-Control", "no-cache");
    return req;
}

// A redirect that the client goes on to follow is not the answer yet.
bool kepalaTiba(QNetworkReply *reply)
{
    if (reply->isFinished())
        return true;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    const int kode = status.toInt();
    const bool dialihkan = kode == 301 || kode == 302 || kode == 303 || kode == 307 || kode == 308;
    return !(dialihkan && reply->hasRawHeader("Location"));
}

QNetworkAccessManager *klienUnduhan()
{
    auto *nam = new QNetworkAccessManager;
    nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return nam;
}

QString sha256Berkas(const QString &path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return {};
    return QString::fromLatin1(h.result().toHex());
}

} // namespace

Updater::Updater(OpsiUpdater opsi)
    : m_opsi(std::move(opsi))
    , m_pemasang(Pemasang::untukPlatform())
{ }

VersiPasangan Updater::versiSekarang() const
{
    if (auto v = m_pemasang->versiExe(QCoreApplication::applicationFilePath()))
        return *v;
#if defined(__ELF__)
    if (salvaro::versiProgram && salvaro::buildProgram)
        return {QString::fromUtf8(salvaro::versiProgram()), salvaro::buildProgram()};
#endif
    return {QString::fromUtf8(buildconfig::versi), buildconfig::build};
}

QString Updater::namaPenandaPaket()
{
    return u"dikelola-paket"_s;
}

bool Updater::bisaMemasangSendiri() const
{
    // The installer replaces files by unlinking them, so the folder's permission is what counts.
    const RencanaPasang r = rencana({});
    if (QFileInfo::exists(QDir(r.folder).filePath(namaPenandaPaket())))
        return false;
    const QFileInfo folder(r.folder);
    return !folder.exists() || folder.isWritable();
}

QString Updater::jalurArsip(const InfoUpdate &info) const
{
    const QString dir = m_opsi.dirTemp.isEmpty() ? QDir::tempPath() : m_opsi.dirTemp;
    return QDir::toNativeSeparators(QDir(dir).filePath(info.namaArsip()));
}

QCoro::Task<std::optional<InfoUpdate>> Updater::cek() const
{
    const VersiPasangan sekarang = versiSekarang();
    const QUrl url = m_opsi.manifest.isEmpty() ? config::updateUrl() : m_opsi.manifest;
    const std::chrono::milliseconds batas = m_opsi.batasCek;

    std::unique_ptr<QNetworkReply, HapusNanti> reply(http::nam()->get(mintaManifest(url)));
    if (!co_await qCoro(reply.get()).waitForFinished(batas)) {
        hentikan(reply.get());
        throw UpdateException(pesanTidakMenjawab());
    }
    const int status = statusAtauGagal(reply.get());
    pembaruan::HasilManifest hasil = pembaruan::bacaManifest(status, reply->readAll());
    if (!hasil.info)
        throw UpdateException(hasil.galat);
    if (!pembaruan::lebihBaru(hasil.info->pasangan(), sekarang))
        co_return std::nullopt;
    co_return std::move(hasil.info);
}

QCoro::Task<QString> Updater::unduh(InfoUpdate info, std::function<void(double)> onProgress) const
{
    const QString target = jalurArsip(info);
    const std::chrono::milliseconds batasKepala = m_opsi.batasKepala;
    const std::chrono::milliseconds batasDiam = m_opsi.batasDiam;

    // The client lives for this download only; going out of scope closes it on every path.
    std::unique_ptr<QNetworkAccessManager, HapusNanti> klien(klienUnduhan());
    QNetworkReply *reply = klien->get(QNetworkRequest(QUrl(info.url)));

    const TungguReply kepala(
        reply, [reply] { return kepalaTiba(reply); }, batasKepala);
    if (!co_await kepala) {
        hentikan(reply);
        throw UpdateException(pesanTidakMenjawab());
    }
    const int status = statusAtauGagal(reply);
    if (status != 200) {
        hentikan(reply);
        throw UpdateException(pembaruan::pesanUnduhanGagal(status));
    }

    bool adaTotal = false;
    const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&adaTotal);

    // A fresh file rather than one opened in place: in a shared temporary directory a name
    // planted in advance must not redirect the write.
    QFile::remove(target);
    QFile berkas(target);
    if (!berkas.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        hentikan(reply);
        throw UpdateException(pesanSimpanGagal());
    }

    qint64 diterima = 0;
    for (;;) {
        if (reply->bytesAvailable() > 0) {
            const QByteArray potongan = reply->readAll();
            if (berkas.write(potongan) != potongan.size()) {
                hentikan(reply);
                throw UpdateException(pesanSimpanGagal());
            }
            diterima += potongan.size();
            if (adaTotal && total > 0 && onProgress)
                onProgress(std::min(1.0, double(diterima) / double(total)));
            continue;
        }
        if (reply->isFinished())
            break;
        const TungguReply data(
            reply, [reply] { return reply->bytesAvailable() > 0 || reply->isFinished(); }, batasDiam);
        if (!co_await data) {
            hentikan(reply);
            throw UpdateException(pesanTerhenti());
        }
    }
    if (reply->error() != QNetworkReply::NoError)
        throw UpdateException(pesanPutus());
    if (!berkas.flush())
        throw UpdateException(pesanSimpanGagal());
    berkas.close();
    klien.reset();

    // Named, not a temporary: GCC 12 destroys a temporary passed by value to a coroutine twice.
    auto hitung = [target] { return sha256Berkas(target); };
    const QString hash = co_await http::diPekerja(std::move(hitung));
    if (hash.isEmpty() || hash.compare(info.sha256, Qt::CaseInsensitive) != 0) {
        QFile::remove(target);
        throw UpdateException(pembaruan::pesanChecksumRusak());
    }
    co_return target;
}

RencanaPasang Updater::rencana(const QString &file) const
{
    RencanaPasang r;
    r.exe = m_opsi.exe.isEmpty() ? QCoreApplication::applicationFilePath() : m_opsi.exe;
    // The restarted program keeps the addresses and the data folder it was started with.
    r.argumen = m_opsi.exe.isEmpty() ? QCoreApplication::arguments().mid(1) : m_opsi.argumen;
    r.folder = m_opsi.folder.isEmpty() ? QFileInfo(r.exe).absolutePath() : m_opsi.folder;
    r.pid = m_opsi.pid != 0 ? m_opsi.pid : QCoreApplication::applicationPid();
    r.zip = file;
    r.dirTemp = m_opsi.dirTemp.isEmpty() ? QDir::tempPath() : m_opsi.dirTemp;
    return r;
}

QString Updater::berkasPercobaan() const
{
    const QString nama = u"pembaruan.json"_s;
    if (m_opsi.dirData.isEmpty())
        return localstore::_file(nama);
    QDir().mkpath(m_opsi.dirData);
    return QDir(m_opsi.dirData).filePath(nama);
}

namespace {

// {"versi": label, "gagal": bool}: the version last handed to the installer.
std::optional<std::pair<QString, bool>> bacaPercobaan(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray isi = f.read(4096);
    try {
        const Json j = nilai::bacaJson(std::string_view(isi.constData(), size_t(isi.size())));
        const QString versi = nilai::_s(j, "versi");
        if (!j.is_object() || versi.isEmpty())
            return std::nullopt;
        const Json &gagal = nilai::anggota(j, "gagal");
        return std::make_pair(versi, gagal.is_boolean() && gagal.get<bool>());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void tulisPercobaan(const QString &path, const QString &versi, bool gagal)
{
    Json j = Json::object();
    j["versi"] = versi.toStdString();
    j["gagal"] = gagal;
    localstore::tulisAtomik(path, QByteArray::fromStdString(j.dump()));
}

} // namespace

QCoro::Task<Percobaan> Updater::periksaPercobaan(InfoUpdate info) const
{
    const QString path = berkasPercobaan();
    const QString label = info.label();
    QFuture<Percobaan> f = localstore::_serial([path, label] {
        const auto lalu = bacaPercobaan(path);
        if (!lalu || lalu->first != label)
            return Percobaan::baru;
        if (lalu->second)
            return Percobaan::gagalLama;
        try {
            tulisPercobaan(path, label, true);
        } catch (const std::exception &) {
            // Told again at the next start; still not tried again.
        }
        return Percobaan::gagalBaru;
    });
    co_return co_await f;
}

QCoro::Task<> Updater::lupakanPercobaan() const
{
    const QString path = berkasPercobaan();
    QFuture<void> f = localstore::_serial([path] { QFile::remove(path); });
    co_await f;
}

QCoro::Task<> Updater::pasangDanMulaiUlang(QString file, InfoUpdate info) const
{
    const RencanaPasang r = rencana(file);
    const std::shared_ptr<const Pemasang> pemasang = m_pemasang;
    const std::function<void(int)> keluar = m_opsi.keluar;

    // Remembered before anything runs: a failing installer restarts this very version, which
    // must then know not to try again.
    const QString path = berkasPercobaan();
    const QString label = info.label();
    QFuture<bool> ingat = localstore::_serial([path, label] {
        try {
            tulisPercobaan(path, label, false);
            return true;
        } catch (const std::exception &) {
            return false;
        }
    });
    if (!co_await ingat)
        throw UpdateException(u"Catatan pembaruan tidak dapat disimpan di folder data."_s);

    auto tulis = [pemasang, r] {
        pemasang->tulis(r);
        return true;
    };
    co_await http::diPekerja(std::move(tulis));
    pemasang->jalankan(r);
    // Skips static destructors and the event loop: once the installer runs, nothing of this
    // process may go on.
    if (keluar)
        keluar(0);
    else
        std::_Exit(0);
}
