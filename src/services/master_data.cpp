/*
 * Serves one screen's lists from a keyed memo of futures. Fetching methods hand `_keep` a loader
 * that calls the API; the derived ones (projects, coordinators, profession suggestions, payment
 * methods of a project) give it a coroutine that awaits another kind's future and reduces its
 * list, so they cost no request of their own. A failure of the source travels through the await
 * into the derived future, and both keys are forgotten. The memo has no lock, so calls belong on
 * one thread.
 */
#include "master_data.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A lambda coroutine keeps its captures in its closure, which is gone once the loader has
// returned; a plain coroutine keeps its parameters in its own frame.
QCoro::Task<QList<Proyek>> proyekDari(QFuture<QList<Unit>> units)
{
    const QList<Unit> daftar = co_await units;
    QList<Proyek> out;
    QHash<QString, qsizetype> posisi;
    // `posisi` maps a project id to its index in `out`, which stays valid while `out` grows. Units
    // of projects 7, 3, 7 give project 7 with a count of 2, then project 3 with 1.
    for (const Unit &u : daftar) {
        auto it = posisi.find(u.prj_id);
        if (it == posisi.end()) {
            it = posisi.insert(u.prj_id, out.size());
            out.append(Proyek{u.prj_id, {}, 0});
        }
        Proyek &p = out[*it];
        p.nama = u.prj_nm; // the last unit's name wins
        ++p.unit;
    }
    std::stable_sort(out.begin(), out.end(), [](const Proyek &a, const Proyek &b) { return a.nama < b.nama; });
    co_return out;
}

// `proyekId` is taken by value because the frame outlives the caller's string across the await.
QCoro::Task<QList<CaraBayar>> caraBayarProyek(QFuture<QList<CaraBayar>> semua, QString proyekId)
{
    const QList<CaraBayar> daftar = co_await semua;
    QList<CaraBayar> out;
    for (const CaraBayar &c : daftar)
        if (c.projects.contains(proyekId))
            out.append(c);
    co_return out;
}

QCoro::Task<QList<Koordinator>> koordinatorDari(QFuture<QList<MarketingItem>> staf)
{
    const QList<MarketingItem> daftar = co_await staf;
    QList<Koordinator> out;
    QHash<QString, qsizetype> posisi;
    for (const MarketingItem &m : daftar) {
        // Staff with an empty or "0" superior add no coordinator.
        if (m.kry_atasan.isEmpty() || m.kry_atasan == u"0")
            continue;
        if (const auto it = posisi.constFind(m.kry_atasan); it != posisi.cend()) {
            out[*it].nama = m.atasan_nm;
        } else {
            // The size before the append is the index the new coordinator gets.
            posisi.insert(m.kry_atasan, out.size());
            out.append(Koordinator{m.kry_atasan, m.atasan_nm});
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Koordinator &a, const Koordinator &b) { return a.nama < b.nama; });
    co_return out;
}

QCoro::Task<MasterData::SaranProfesi> saranDari(QFuture<QList<Konsumen>> daftar)
{
    const QList<Konsumen> semua = co_await daftar;
    // Counting tens of thousands of customers belongs on a worker.
    auto hitung = http::diPekerja([semua] {
        // Orders by count, highest first, then by text, since a QHash has no fixed order: PNS 5,
        // Guru 3, Dokter 3 gives PNS, Dokter, Guru.
        auto urutkan = [](const QHash<QString, int> &hitung) {
            QList<std::pair<QString, int>> l;
            for (auto it = hitung.cbegin(); it != hitung.cend(); ++it)
                l.append({it.key(), it.value()});
            std::stable_sort(l.begin(), l.end(), [](const auto &a, const auto &b) {
                return a.second != b.second ? a.second > b.second : a.first < b.first;
            });
            QStringList out;
            for (const auto &p : l)
                out << p.first;
            return out;
        };
        QHash<QString, int> profesi, desc;
        for (const Konsumen &k : semua) {
            if (!k.cus_profesi.isEmpty())
                ++profesi[k.cus_profesi];
            if (!k.cus_profesi_desc.isEmpty())
                ++desc[k.cus_profesi_desc];
        }
        return MasterData::SaranProfesi{urutkan(profesi), urutkan(desc)};
    });
    co_return co_await std::move(hitung);
}

} // namespace

MasterData::MasterData(NexoraApi api, QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
{
}

// A key must keep one result type: `_keep` casts the stored std::any back to it, and a different
// type would throw std::bad_any_cast.
QFuture<QList<Unit>> MasterData::unit()
{
    return _keep<QList<Unit>>(u"unit"_s, [api = m_api] { return api.fetchUnitTersedia(); });
}

QFuture<QList<Proyek>> MasterData::proyek()
{
    // `unit()` runs before `_keep` looks up "proyek", so this call also starts or joins the unit
    // request.
    return _keep<QList<Proyek>>(u"proyek"_s, [units = unit()] { return proyekDari(units); });
}

QFuture<QList<UnitTag>> MasterData::tagUnit()
{
    return _keep<QList<UnitTag>>(u"tag"_s, [api = m_api] { return api.fetchTagUnit(); });
}

QFuture<QList<CaraBayar>> MasterData::caraBayar(const QString &proyekId)
{
    // The full list has its own key: asking for projects 3 and 5 sends one request and leaves
    // three memo entries.
    auto semua = _keep<QList<CaraBayar>>(u"carabayar"_s, [api = m_api] { return api.fetchCaraBayar(); });
    return _keep<QList<CaraBayar>>(u"carabayar:"_s + proyekId,
                                   [semua, proyekId] { return caraBayarProyek(semua, proyekId); });
}

QFuture<QList<MarketingItem>> MasterData::marketing(const QString &proyekId)
{
    return _keep<QList<MarketingItem>>(u"marketing:"_s + proyekId,
                                       [api = m_api, proyekId] { return api.fetchMarketing(proyekId); });
}

QFuture<QList<Koordinator>> MasterData::koordinator(const QString &proyekId)
{
    return _keep<QList<Koordinator>>(u"koordinator:"_s + proyekId,
                                     [staf = marketing(proyekId)] { return koordinatorDari(staf); });
}

QFuture<QList<Konsumen>> MasterData::konsumen(const QString &proyekId)
{
    return _keep<QList<Konsumen>>(u"konsumen:"_s + proyekId,
                                  [api = m_api, proyekId] { return api.fetchKonsumen(proyekId); });
}

QFuture<MasterData::SaranProfesi> MasterData::saranProfesi(const QString &proyekId)
{
    // The first list of the pair ranks cus_profesi, the second cus_profesi_desc.
    return _keep<SaranProfesi>(u"profesi:"_s + proyekId,
                               [daftar = konsumen(proyekId)] { return saranDari(daftar); });
}

QFuture<QStringList> MasterData::grupMarketing()
{
    return _keep<QStringList>(u"grup"_s, [api = m_api] { return api.fetchGrupMarketing(); });
}
