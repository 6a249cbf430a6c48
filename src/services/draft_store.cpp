#include "draft_store.h"

#include "local_store.h"
#include "penjualan.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <chrono>

using nilai::anggota;
using nilai::qs;
using nilai::ss;

namespace {

const QString namaFile = QStringLiteral("drafts.json");

QDateTime bacaWaktu(const Json &v)
{
    if (v.is_string())
        if (const auto t = format::bacaIso(qs(v.get<std::string>())))
            return *t;
    // A missing or unreadable time counts as now, so such a draft is listed among the newest
    // instead of being dropped.
    return QDateTime::currentDateTime();
}

// The microseconds of a time text beyond its milliseconds ("…:05.123456" → 456), else 0.
qint64 mikroTambahan(const Json &v)
{
    if (!v.is_string())
        return 0;
    const std::string &t = v.get_ref<const std::string &>();
    const auto titik = t.find('.');
    // Six digits must follow the point: three milliseconds and the three read here. "05.123" is
    // too short and gives 0.
    if (titik == std::string::npos || t.size() < titik + 7)
        return 0;
    qint64 n = 0;
    for (size_t i = titik + 4; i < titik + 7; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return 0;
        n = n * 10 + (t[i] - '0');
    }
    return n;
}

// A time text as microseconds since the epoch, none when it does not read.
std::optional<qint64> mikroDari(const Json &v)
{
    if (!v.is_string())
        return std::nullopt;
    const auto t = format::bacaIso(qs(v.get<std::string>()));
    if (!t)
        return std::nullopt;
    return t->toMSecsSinceEpoch() * 1000 + mikroTambahan(v);
}

// Local ISO-8601 time with milliseconds, and microseconds when they are not zero.
QString teksWaktu(qint64 mikro)
{
    const qint64 sisa = ((mikro % 1000) + 1000) % 1000;
    const QDateTime t = QDateTime::fromMSecsSinceEpoch((mikro - sisa) / 1000);
    QString s = t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (sisa != 0)
        s += QString::number(sisa).rightJustified(3, u'0');
    return s;
}

qint64 mikroSekarang()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// The time a save gives its drafts as "diubah": now, unless the clock was set back behind a
// time the owner's drafts already carry; then just after the latest of them, so that no draft
// is changed before it was made and the one just edited still comes first.
qint64 waktuUbah(const Json &milik)
{
    qint64 kini = mikroSekarang();
    for (auto it = milik.begin(); it != milik.end(); ++it)
        for (const char *kunci : {"dibuat", "diubah"})
            if (const auto t = mikroDari(anggota(*it, kunci)); t && *t >= kini)
                kini = *t + 1;
    return kini;
}

// A corrupt file is kept aside under a new name before a write replaces it, so nothing is lost.
void simpanYangRusak(const QString &path)
{
    // The milliseconds in the name keep apart two files set aside within the same second.
    const QString tujuan = path + QStringLiteral(".rusak-")
                           + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QFile::rename(path, tujuan);
}

Json &milikPemilik(Json &all, const std::string &owner)
{
    // Indexing adds an unknown owner as null, which then becomes an empty object; a value of
    // another type is replaced as well. The reference points into all and is valid only while that
    // lives.
    Json &o = all[owner];
    if (!o.is_object())
        o = Json::object();
    return o;
}

} // namespace

std::optional<QString> Draf::gagal() const
{
    const Json &g = anggota(data, "gagal");
    if (g.is_string())
        return qs(g.get<std::string>());
    return std::nullopt;
}

QString Draf::proyek() const
{
    const Json &p = anggota(data, "proyek");
    return p.is_object() ? nilai::teks(anggota(p, "nama")) : QString();
}

QString Draf::unit() const
{
    const Json &u = anggota(data, "unit");
    if (!u.is_object())
        return {};
    return nilai::teks(anggota(u, "sprop_blok")) + QStringLiteral(" · ") + nilai::teks(anggota(u, "sprop_cluster"));
}

QString Draf::nama() const
{
    return nilai::_s(data, "nama");
}

std::unique_ptr<PenjualanInput> Draf::toInput() const
{
    return PenjualanInput::fromJson(data, id);
}

DraftRevisi *DraftRevisi::instance()
{
    static DraftRevisi *r = new DraftRevisi;
    return r;
}

void DraftRevisi::naik()
{
    // The counter changes before the signal, so a listener that reads it sees the new value.
    ++m_revisi;
    Q_EMIT revisiChanged();
}

// Company and user name together form the key, so the same user name in two companies has two
// separate sets of drafts.
DraftStore::DraftStore(const UserSession &session)
    : m_owner(session.company + u'|' + session.username)
{
}

QString DraftStore::waktuSekarang()
{
    return teksWaktu(mikroSekarang());
}

Json DraftStore::_bacaSemua(bool *rusak)
{
    if (rusak)
        *rusak = false;
    QFile f(localstore::_file(namaFile));
    if (!f.exists())
        return Json::object();
    Json all;
    bool baik = f.open(QIODevice::ReadOnly);
    bool diperbaiki = false;
    if (baik) {
        QByteArray isi = f.readAll();
        // Bytes that are no UTF-8 (a name pasted from elsewhere) would cost every draft of every
        // user: they are read as U+FFFD, and the file as it was is kept aside at the next write.
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString teks = utf8.decode(isi);
        if (utf8.hasError()) {
            isi = teks.toUtf8();
            diperbaiki = true;
        }
        try {
            all = nilai::bacaJson(std::string_view(isi.constData(), size_t(isi.size())));
        } catch (const Json::exception &) {
            baik = false;
        }
    }
    if (!baik || !all.is_object()) {
        if (rusak)
            *rusak = true;
        return Json::object();
    }
    if (rusak)
        *rusak = diperbaiki;
    return all;
}

void DraftStore::_tulisSemua(const Json &all)
{
    // Invalid UTF-8 in a text is replaced by a substitute character; with the default handler dump
    // would throw and the whole save would fail.
    const std::string teks = all.dump(-1, ' ', false, Json::error_handler_t::replace);
    localstore::tulisAtomik(localstore::_file(namaFile), QByteArray::fromStdString(teks));
}

QFuture<int> DraftStore::simpan(const QList<PenjualanInput *> &items) const
{
    QStringList hapusId;
    QList<std::pair<std::string, Json>> tulis;
    // A successfully sent item has its draft deleted, while an empty one is skipped and leaves any
    // stored draft untouched. The forms are turned into JSON here, so the queued job does not
    // touch them.
    for (PenjualanInput *p : items) {
        if (p->status() == KirimStatus::success)
            hapusId << p->draftId();
        else if (!p->isEmpty())
            tulis.append({ss(p->draftId()), p->toJson()});
    }
    return simpanData(hapusId, std::move(tulis));
}

QFuture<int> DraftStore::simpanData(const QStringList &hapusId, QList<std::pair<std::string, Json>> tulis) const
{
    // Made here, on the UI thread, so that its notifications are delivered there.
    DraftRevisi *revisi = DraftRevisi::instance();
    return localstore::_serial([owner = ss(m_owner), hapusId, tulis = std::move(tulis), revisi] {
        bool rusak = false;
        Json all = _bacaSemua(&rusak);
        if (rusak)
            simpanYangRusak(localstore::_file(namaFile));
        Json &milik = milikPemilik(all, owner);
        for (const QString &id : hapusId)
            milik.erase(ss(id));
        const std::string sekarang = ss(waktuSekarang());
        const std::string kini = ss(teksWaktu(waktuUbah(milik)));
        for (const auto &[id, data] : tulis) {
            std::string dibuat = sekarang;
            if (const auto it = milik.find(id); it != milik.end())
                if (const Json &lama = anggota(*it, "dibuat"); lama.is_string())
                    dibuat = lama.get<std::string>();
            milik[id] = Json{{"dibuat", dibuat}, {"diubah", kini}, {"data", data}};
        }
        _tulisSemua(all);
        QMetaObject::invokeMethod(revisi, &DraftRevisi::naik, Qt::QueuedConnection);
        return int(tulis.size());
    });
}

QFuture<void> DraftStore::hapus(const QStringList &ids) const
{
    DraftRevisi *revisi = DraftRevisi::instance();
    return localstore::_serial([owner = ss(m_owner), ids, revisi] {
        bool rusak = false;
        Json all = _bacaSemua(&rusak);
        if (rusak)
            simpanYangRusak(localstore::_file(namaFile));
        Json &milik = milikPemilik(all, owner);
        // Erasing an unknown id does nothing, yet the file is still written and the counter
        // raised.
        for (const QString &id : ids)
            milik.erase(ss(id));
        _tulisSemua(all);
        QMetaObject::invokeMethod(revisi, &DraftRevisi::naik, Qt::QueuedConnection);
    });
}

QFuture<QList<Draf>> DraftStore::list() const
{
    // In the same queue as the writes: a read never meets a half-done replace, and on Windows an
    // open reader would make the replace fail.
    return localstore::_serial([owner = ss(m_owner)] {
        const Json all = _bacaSemua();
        QList<Draf> out;
        // This lookup adds nothing for an unknown owner, unlike milikPemilik; the list is then
        // empty.
        const Json &milik = anggota(all, owner);
        if (!milik.is_object())
            return out;
        // Saves a few microseconds apart share their millisecond: the microseconds the time
        // text carries beyond it keep the newest first.
        QList<std::pair<qint64, int>> urutan;
        for (auto it = milik.begin(); it != milik.end(); ++it) {
            Draf d;
            d.id = qs(it.key());
            d.dibuat = bacaWaktu(anggota(*it, "dibuat"));
            const Json &ubah = anggota(*it, "diubah");
            d.diubah = bacaWaktu(ubah);
            const Json &data = anggota(*it, "data");
            d.data = data.is_object() ? data : Json::object();
            // The key is the time in microseconds: ".123456" and ".123400" share a millisecond but
            // differ by 56. The second value is the draft's position in out, so sorting moves
            // small pairs and not whole drafts.
            urutan.append({d.diubah.toMSecsSinceEpoch() * 1000 + mikroTambahan(ubah), int(out.size())});
            out.append(std::move(d));
        }
        // Equal keys, as from one batch, keep the order in which they were read.
        std::stable_sort(urutan.begin(), urutan.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QList<Draf> terurut;
        terurut.reserve(out.size());
        // Each position occurs once in urutan, so no draft is read after it has been moved away.
        for (const auto &u : urutan)
            terurut.append(std::move(out[u.second]));
        return terurut;
    });
}

DraftStore::Ringkas DraftStore::Ringkas::dari(const Draf &draf)
{
    // A temporary form is built from the draft so that completeness, total and problems come from
    // PenjualanInput's own rules. It is disposed of before the pointer releases it.
    const auto p = draf.toInput();
    Ringkas r;
    r.draf = draf;
    r.lengkap = p->lengkap();
    r.total = p->totalHargaJual();
    int n = 0;
    // The problems come as several lists and their sizes are added: lists of 2, 0 and 1 give 3.
    for (const QStringList &l : p->masalah())
        n += int(l.size());
    r.jumlahMasalah = n;
    p->dispose();
    return r;
}
