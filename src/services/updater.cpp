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
#include <QUuid>
#include <QElapsedTimer>

#include <QCoroNetworkReply>
#include <QCoroTimer>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

QString pesanUkuranRusak()
{
    return u"Berkas pembaruan rusak (ukurannya tidak sesuai version.json)."_s;
}

/// The size of what an earlier download left at `path`, when it is a plain file of this user's;
/// else nothing is resumed from it.
qint64 sisaUnduhan(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return 0;
    bool milikSendiri = fi.isFile() && !fi.isSymLink();
#ifdef Q_OS_UNIX
    milikSendiri = milikSendiri && fi.ownerId() == ::geteuid();
#endif
    if (!milikSendiri) {
        QFile::remove(path);
        return 0;
    }
    return fi.size();
}

/// "bytes 100-199/200": the first byte and the whole length, or none when the header says otherwise.
std::optional<std::pair<qint64, qint64>> bacaContentRange(const QByteArray &nilai)
{
    const QByteArray t = nilai.trimmed();
    if (!t.startsWith("bytes "))
        return std::nullopt;
    const qsizetype strip = t.indexOf('-'), miring = t.indexOf('/');
    if (strip < 0 || miring < strip)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    const qint64 awal = t.mid(6, strip - 6).toLongLong(&ok1);
    const qint64 total = t.mid(miring + 1).toLongLong(&ok2);
    if (!ok1 || !ok2)
        return std::nullopt;
    return std::make_pair(awal, total);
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
    // Only trying tells: Windows' attributes say nothing of NTFS permissions, and a folder may
    // refuse new files whatever its mode says.
    const RencanaPasang r = rencana({});
    const QDir folder(r.folder);
    if (QFileInfo::exists(folder.filePath(namaPenandaPaket())))
        return false;
    if (!folder.exists())
        return true;
    QFile uji(folder.filePath(u".salvaro-uji-tulis-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces)));
    if (!uji.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    uji.close();
    return uji.remove();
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

QCoro::Task<QString> Updater::unduh(InfoUpdate info, std::function<void(const KemajuanUnduh &)> onProgress) const
{
    const QString target = jalurArsip(info);
    const std::chrono::milliseconds batasKepala = m_opsi.batasKepala;
    const std::chrono::milliseconds batasDiam = m_opsi.batasDiam;
    const qint64 ukuran = info.ukuran;
    const auto lapor = [&onProgress](const KemajuanUnduh &k) {
        if (onProgress && k.total > 0)
            onProgress(k);
    };

    // What an earlier start left is only resumed against the size the manifest vouches for.
    qint64 ada = ukuran > 0 ? sisaUnduhan(target) : 0;
    if (ada > ukuran) {
        QFile::remove(target);
        ada = 0;
    }
    if (ada > 0 && ada == ukuran) {
        auto hitung = [target] { return sha256Berkas(target); };
        const QString hash = co_await http::diPekerja(std::move(hitung));
        if (hash.compare(info.sha256, Qt::CaseInsensitive) == 0) {
            lapor({ukuran, ukuran, ukuran});
            co_return target;
        }
        QFile::remove(target);
        ada = 0;
    }

    // A part from an earlier start counts at once, before the host is asked: the line goes on
    // from where it stopped instead of showing 0 % while the host answers.
    if (ada > 0)
        lapor({ada, ukuran, ada});

    // The client lives for this download only; going out of scope closes it on every path.
    std::unique_ptr<QNetworkAccessManager, HapusNanti> klien(klienUnduhan());
    QNetworkRequest permintaan {QUrl(info.url)};
    if (ada > 0)
        permintaan.setRawHeader("Range", "bytes=" + QByteArray::number(ada) + '-');
    QNetworkReply *reply = klien->get(permintaan);

    const TungguReply kepala(
        reply, [reply] { return kepalaTiba(reply); }, batasKepala);
    if (!co_await kepala) {
        hentikan(reply);
        throw UpdateException(pesanTidakMenjawab());
    }
    const int status = statusAtauGagal(reply);
    if (status == 416 && ada > 0) {
        // The part does not fit what the server now holds: begin again.
        hentikan(reply);
        klien.reset();
        QFile::remove(target);
        QCoro::Task<QString> lagi = unduh(std::move(info), std::move(onProgress));
        co_return co_await std::move(lagi);
    }
    bool lanjut = false;
    if (status == 206 && ada > 0) {
        const auto rentang = bacaContentRange(reply->rawHeader("Content-Range"));
        if (!rentang || rentang->first != ada || rentang->second != ukuran) {
            hentikan(reply);
            throw UpdateException(pembaruan::pesanUnduhanGagal(status));
        }
        lanjut = true;
    } else if (status != 200) {
        hentikan(reply);
        throw UpdateException(pembaruan::pesanUnduhanGagal(status));
    }
    const qint64 awal = lanjut ? ada : 0;

    bool adaPanjang = false;
    const qint64 panjang = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&adaPanjang);
    const qint64 total = ukuran > 0 ? ukuran : adaPanjang ? panjang : 0;

    // A fresh file rather than one opened in place: in a shared temporary directory a name
    // planted in advance must not redirect the write. A part resumed is this user's own file.
    QFile berkas(target);
    bool terbuka = false;
    if (lanjut) {
        terbuka = berkas.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly)
            && berkas.size() == awal;
    } else {
        QFile::remove(target);
        terbuka = berkas.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!terbuka) {
        hentikan(reply);
        throw UpdateException(pesanSimpanGagal());
    }

    qint64 diterima = awal;
    for (;;) {
        if (reply->bytesAvailable() > 0) {
            const QByteArray potongan = reply->readAll();
            if (berkas.write(potongan) != potongan.size()) {
                hentikan(reply);
                throw UpdateException(pesanSimpanGagal());
            }
            diterima += potongan.size();
            if (ukuran > 0 && diterima > ukuran) {
                hentikan(reply);
                berkas.close();
                QFile::remove(target);
                throw UpdateException(pesanUkuranRusak());
            }
            lapor({diterima, total, awal});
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
    // A part that broke off stays for the next start to resume.
    if (reply->error() != QNetworkReply::NoError)
        throw UpdateException(pesanPutus());
    if (!berkas.flush())
        throw UpdateException(pesanSimpanGagal());
    berkas.close();
    klien.reset();

    // Named, not a temporary: GCC 12 destroys a temporary passed by value to a coroutine twice.
    auto hitung = [target] { return sha256Berkas(target); };
    const QString hash = co_await http::diPekerja(std::move(hitung));
    if ((ukuran > 0 && diterima != ukuran) || hash.isEmpty()
        || hash.compare(info.sha256, Qt::CaseInsensitive) != 0) {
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
    r.batasTungguDetik = m_opsi.batasTungguDetik;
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

QString Updater::berkasLog() const
{
    return QDir(rencana({}).dirTemp).filePath(u"salvaro_update.log"_s);
}

namespace {

// {"versi": label, "percobaan": n, "log": size of the log before the attempt}: the version last
// handed to the installer, and where in the log its outcome begins.
struct CatatanPercobaan
{
    QString versi;
    int percobaan = 1;
    qint64 log = 0;
};

std::optional<CatatanPercobaan> bacaPercobaan(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray isi = f.read(4096);
    try {
        const Json j = nilai::bacaJson(std::string_view(isi.constData(), size_t(isi.size())));
        CatatanPercobaan c;
        c.versi = nilai::_s(j, "versi");
        if (!j.is_object() || c.versi.isEmpty())
            return std::nullopt;
        const Json &n = nilai::anggota(j, "percobaan");
        // A record of an older program counted one attempt.
        if (n.is_number_integer())
            c.percobaan = int(std::clamp<qint64>(n.get<qint64>(), 1, Updater::maksPercobaan));
        const Json &log = nilai::anggota(j, "log");
        if (log.is_number_integer())
            c.log = std::max<qint64>(0, log.get<qint64>());
        return c;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void tulisPercobaan(const QString &path, const CatatanPercobaan &c)
{
    Json j = Json::object();
    j["versi"] = c.versi.toStdString();
    j["percobaan"] = c.percobaan;
    j["log"] = c.log;
    localstore::tulisAtomik(path, QByteArray::fromStdString(j.dump()));
}

/// The log from `dari` on; all of it when it became shorter (emptied since).
QByteArray bacaLogSejak(const QString &path, qint64 dari)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    if (dari > 0 && dari <= f.size())
        f.seek(dari);
    // The outcome of one installation is a few lines; a log grown over years is not read whole.
    return f.read(256 * 1024);
}

} // namespace

QCoro::Task<Percobaan> Updater::periksaPercobaan(InfoUpdate info) const
{
    const QString path = berkasPercobaan();
    const QString log = berkasLog();
    const QString label = info.label();
    QFuture<Percobaan> f = localstore::_serial([path, log, label] {
        const auto lalu = bacaPercobaan(path);
        if (!lalu || lalu->versi != label)
            return Percobaan {};
        return Percobaan {lalu->percobaan, pembaruan::hasilTerakhir(bacaLogSejak(log, lalu->log))};
    });
    co_return co_await f;
}

QCoro::Task<> Updater::lupakanPercobaan() const
{
    const QString path = berkasPercobaan();
    QFuture<void> f = localstore::_serial([path] { QFile::remove(path); });
    co_await f;
}

QCoro::Task<> Updater::pasangDanMulaiUlang(QString file, InfoUpdate info, int ke) const
{
    const RencanaPasang r = rencana(file);
    const std::shared_ptr<const Pemasang> pemasang = m_pemasang;
    const std::function<void(int)> keluar = m_opsi.keluar;
    const std::chrono::milliseconds batasTandaHidup = m_opsi.batasTandaHidup;
    const QString log = berkasLog();

    // Remembered before anything runs: a failing installer restarts this very version, which
    // must then know how many times it was tried and where in the log its outcome lies.
    const QString path = berkasPercobaan();
    const CatatanPercobaan catatan {info.label(), std::clamp(ke, 1, maksPercobaan), QFileInfo(log).size()};
    QFuture<bool> ingat = localstore::_serial([path, catatan] {
        try {
            tulisPercobaan(path, catatan);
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

    // Started is not running: Script Host may be blocked or the launcher may fail. The program
    // ends only once the script has logged its first line, else it goes on with this version.
    const qint64 dari = catatan.log;
    QElapsedTimer jam;
    jam.start();
    while (!pembaruan::adaMulai(bacaLogSejak(log, dari))) {
        if (jam.elapsed() >= batasTandaHidup.count())
            throw UpdateException(pemasang::pesanMulaiGagal());
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    }
    // Skips static destructors and the event loop: once the installer runs, nothing of this
    // process may go on.
    if (keluar)
        keluar(0);
    else
        std::_Exit(0);
}
