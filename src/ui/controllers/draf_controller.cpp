/*
 * Runs the screen of saved drafts: it lists them, tracks the selection through m_model, and opens
 * or deletes the chosen ones. _muat fills the model at construction and again on each DraftRevisi
 * change, while _buka and _hapus refuse to start when sibuk() holds or the screen is closed. These
 * three coroutines keep a QPointer to the controller and test it after waiting, before touching
 * members, because the screen may be destroyed meanwhile.
 */
#include "draf_controller.h"

#include "penjualan_form_controller.h"
#include "pesan.h"

#include <QPointer>
#include <QtConcurrent>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

// A free function with arguments by value, so the wait for the form does not depend on the
// controller that started it.
QCoro::Task<> bukaFormPenjualan(UserSession sesi, QList<Draf> drafts, bool kirim)
{
    auto t = Navigator::instance()->buka(Navigator::halaman(u"PenjualanFormScreen"_s),
                                         new PenjualanFormController(sesi, 0, drafts, kirim));
    const QVariant hasil = co_await std::move(t);
    // What the form kept as drafts on leaving is said on this screen, as on the home screen.
    if (const QString pesan = hasil.toString(); !pesan.isEmpty())
        Pesan::instance()->tampil(pesan);
}

// _muat runs this on a worker thread, so it works on its argument alone and touches no controller
// state.
QList<DraftStore::Ringkas> ringkas(const QList<Draf> &semua)
{
    QList<DraftStore::Ringkas> out;
    out.reserve(semua.size());
    for (const Draf &d : semua)
        out.append(DraftStore::Ringkas::dari(d));
    return out;
}

} // namespace

DrafController::DrafController(const UserSession &sesi, QObject *parent)
    : Layar(parent)
    , m_sesi(sesi)
    , m_store(sesi)
    , m_fungsiBuka(bukaFormPenjualan)
    , m_fungsiHapus([](const DraftStore &store, QStringList ids) { return store.hapus(ids); })
{
    connect(&m_model, &DrafModel::pilihanChanged, this, &DrafController::ringkasanChanged);
    connect(&m_model, &DrafModel::countChanged, this, &DrafController::ringkasanChanged);
    // The connection is kept so that ditutup can cut it; later draft changes then start no reload.
    m_dengar = connect(DraftRevisi::instance(), &DraftRevisi::revisiChanged, this, [this] { _muat(); });
    _muat();
}

void DrafController::ditutup()
{
    // The object can outlive its closing while a coroutine waits; the flag makes a late _muat drop
    // its result and blocks new actions.
    m_tertutup = true;
    disconnect(m_dengar);
}

Qt::CheckState DrafController::centangSemua() const
{
    const int n = jumlahDipilih();
    // Zero is tested first so that an empty list reads as unchecked, not as "all 0 of 0". With 5
    // drafts, 2 chosen gives partial and 5 gives checked.
    if (n == 0)
        return Qt::Unchecked;
    return n == jumlahDraf() ? Qt::Checked : Qt::PartiallyChecked;
}

QString DrafController::teksJumlah() const
{
    const int n = jumlahDipilih();
    return n > 0 ? QString::number(n) + u" dipilih"_s : QString::number(jumlahDraf()) + u" draf"_s;
}

QString DrafController::teksLanjutkan() const
{
    return jumlahDipilih() > 0 ? u"Lanjutkan"_s : u"Lanjutkan Semua"_s;
}

QString DrafController::teksKirim() const
{
    const int n = jumlahDipilih();
    return n > 0 ? u"Kirim "_s + QString::number(n) : u"Kirim Semua"_s;
}

QString DrafController::judulHapus(int n)
{
    return u"Hapus "_s + QString::number(n) + u" draf?"_s;
}

QList<Draf> DrafController::target() const
{
    // No selection means the whole list, which is why the button texts switch to "Semua" when
    // nothing is chosen.
    return jumlahDipilih() > 0 ? m_model.terpilih() : m_model.semua();
}

void DrafController::setSibuk(bool &flag, bool v)
{
    // The flag comes by reference so that opening and deleting share one change signal, sent only
    // on a real change.
    if (flag == v)
        return;
    flag = v;
    Q_EMIT sibukChanged();
}

void DrafController::setDipilih(const QString &draftId, bool pilih)
{
    m_model.setDipilih(draftId, pilih);
}

void DrafController::klikCentangSemua()
{
    // A partial selection is completed, not cleared: with 2 of 5 chosen the first click selects 5,
    // the next none.
    if (jumlahDraf() > 0 && jumlahDipilih() == jumlahDraf())
        m_model.kosongkanPilihan();
    else
        m_model.pilihSemua();
}

void DrafController::bukaBaris(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    // Opens the clicked row alone, whatever else is selected.
    _buka({m_model.baris().at(row).draf}, false);
}

void DrafController::lanjutkan()
{
    _buka(target(), false);
}

void DrafController::kirim()
{
    _buka(target(), true);
}

void DrafController::hapus()
{
    if (sibuk() || m_tertutup)
        return;
    const QList<Draf> pilih = m_model.terpilih();
    if (pilih.isEmpty())
        return;
    // The dialog names what was chosen when it opened; a reload meanwhile does not change it.
    m_akanDihapus.clear();
    for (const Draf &d : pilih)
        m_akanDihapus << d.id;
    Q_EMIT mintaKonfirmasiHapus(judulHapus(int(m_akanDihapus.size())));
}

void DrafController::jawabHapus(bool ya)
{
    // Emptied on either answer, so a repeated yes carries no ids and _hapus returns at once.
    const QStringList ids = std::exchange(m_akanDihapus, {});
    if (ya)
        _hapus(ids);
}

QCoro::Task<> DrafController::_buka(QList<Draf> drafts, bool kirim)
{
    if (drafts.isEmpty() || sibuk() || m_tertutup)
        co_return;
    QPointer<DrafController> self(this);
    setSibuk(m_membuka, true);
    // A copy in the coroutine's frame keeps the callable alive while the form is open, even if the
    // member is replaced or the controller goes.
    const FungsiBuka f = m_fungsiBuka;
    try {
        QCoro::Task<> form = f(m_sesi, std::move(drafts), kirim);
        co_await std::move(form);
    } catch (...) {
        // A library's own text is English and says nothing to a cashier.
        Pesan::instance()->tampil(pesanGalat(std::current_exception(), u"Draf tidak dapat dibuka."_s));
    }
    if (!self)
        co_return;
    setSibuk(m_membuka, false);
    // Reached after a failed opening too, so the selection is dropped in both cases.
    m_model.kosongkanPilihan();
}

QCoro::Task<> DrafController::_hapus(QStringList ids)
{
    if (ids.isEmpty() || sibuk() || m_tertutup)
        co_return;
    QPointer<DrafController> self(this);
    setSibuk(m_menghapus, true);
    bool berhasil = true;
    try {
        QFuture<void> tugas = m_fungsiHapus(m_store, ids);
        co_await std::move(tugas);
    } catch (...) {
        berhasil = false;
    }
    if (!self)
        co_return;
    setSibuk(m_menghapus, false);
    if (!berhasil) {
        // The file is as it was, so are the list and the choice: the user may simply try again.
        Pesan::instance()->tampil(u"Draf gagal dihapus. Periksa ruang disk dan izin folder data, lalu coba lagi."_s);
        co_return;
    }
    // Only the selection is cleared here; the rows themselves change through _muat.
    m_model.kosongkanPilihan();
}

QCoro::Task<> DrafController::_muat()
{
    if (m_tertutup)
        co_return;
    QPointer<DrafController> self(this);
    // Numbers this listing. If listing 1 is still waiting when a change starts listing 2, m_urut
    // is 2 and the late result of 1 no longer matches.
    const quint64 urut = ++m_urut;
    // Stays empty when a step throws, which tells a failure apart from a successful listing with
    // no drafts.
    std::optional<QList<DraftStore::Ringkas>> baris;
    try {
        QFuture<QList<Draf>> daftar = m_store.list();
        QList<Draf> semua = co_await std::move(daftar);
        QFuture<QList<DraftStore::Ringkas>> hitung = QtConcurrent::run(ringkas, std::move(semua));
        QList<DraftStore::Ringkas> hasil = co_await std::move(hitung);
        baris = std::move(hasil);
    } catch (...) {
    }
    // Only the newest listing counts; one that arrives late is dropped, and so is one
    // arriving after the screen closed.
    if (!self || m_tertutup || urut != m_urut)
        co_return;
    // A failed reload leaves the shown rows alone; only a model still loading is given an empty
    // list.
    if (baris)
        m_model.setBaris(*baris);
    else if (m_model.loading())
        m_model.setBaris(QList<DraftStore::Ringkas>());
}
