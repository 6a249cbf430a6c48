/*
 * Runs the form for a batch of sales: moving between them, saving drafts, loading numbers and
 * prices, and sending the batch one sale at a time. m_items, m_ctx, m_jejakSale and the sidebar
 * share one index per sale. A change in a sale goes through _saleBerubah, which marks its draft
 * text stale and refreshes completeness and navigation. Loading and sending are coroutines; the
 * form may close while they wait, so they check `self` and m_tertutup before touching it again. In
 * sending, a mark is saved to disk before each request, so that an unclear outcome can be looked
 * up later.
 */
#include "penjualan_form_controller.h"

#include "format.h"
#include "pesan.h"

#include <QFuture>
#include <QPromise>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

const QString kunciSidebar = u"ui.sidebarCollapsed"_s;
const QString pesanNomorGagal = u"Nomor otomatis gagal dimuat — isi manual atau coba lagi"_s;
const QString pesanNomorKirimGagal =
    u"Nomor booking tidak bisa diambil — periksa koneksi internet. Data tetap tersimpan di Draf."_s;
const QString pesanTandaGagal =
    u"Penjualan ini tidak dikirim: draf tidak dapat disimpan sebelum pengiriman. "
    u"Periksa ruang penyimpanan lalu coba lagi."_s;
const QString pesanPeriksaGagal =
    u"Hasil pengiriman sebelumnya belum bisa diperiksa di Nexora — periksa koneksi internet. "
    u"Penjualan ini tidak dikirim ulang agar tidak tercatat dua kali."_s;

// A sale being sent or already sent must keep its figures. The methods that choose or load data
// ask this before they change a sale, and _muatHarga asks again when its answer arrives.
bool terkunci(const PenjualanInput *p)
{
    return p->status() == KirimStatus::sending || p->status() == KirimStatus::success;
}

QString pesanDari(const std::exception &e)
{
    // Only a PesanException carries text meant for the user. The pointer form of the cast yields
    // null for other exceptions, which then get the general message.
    if (const auto *p = dynamic_cast<const PesanException *>(&e))
        return p->message();
    return u"Respon server tidak valid."_s;
}

// A whole batch left incomplete would name fifty numbers over four lines: past a handful the rest
// is counted, so the message keeps to a line or two and the cashier still sees where to start.
QString pesanBelumLengkap(const QList<int> &posisi)
{
    // Up to six numbers are all named; from seven on, five are named and the rest counted. Seven
    // give five numbers and "dan 2 lainnya", so the counted rest is at least two.
    constexpr qsizetype semuaDisebut = 6;
    constexpr qsizetype disebut = 5;
    const qsizetype n = posisi.size() <= semuaDisebut ? posisi.size() : disebut;
    QStringList nomor;
    for (qsizetype i = 0; i < n; ++i)
        nomor << QString::number(posisi[i] + 1);
    const QString sisa = n < posisi.size() ? u" dan %1 lainnya"_s.arg(posisi.size() - n) : QString();
    return u"Penjualan "_s + nomor.join(u", "_s) + sisa + u" belum lengkap."_s;
}

} // namespace

// Sales from drafts come first, new blank ones after them. A null `preferensi` selects the store
// based on QSettings.
PenjualanFormController::PenjualanFormController(UserSession sesi, int jumlah, QList<Draf> draf, bool kirim,
                                                 std::unique_ptr<PenyimpanPreferensi> preferensi, QObject *parent)
    : Layar(parent)
    , m_sesi(std::move(sesi))
    , m_api(m_sesi)
    , m_draf(m_sesi)
    , m_preferensi(preferensi ? std::move(preferensi) : PenyimpanPreferensi::qsettings())
    , m_kirimSaatTampil(kirim)
{
    m_master = new MasterData(m_api, this);
    m_proyekModel = new ProyekModel(this);
    m_ringkasKonfirmasi = new RingkasModel(this);
    m_ringkasSelesai = new RingkasModel(this);

    for (const Draf &d : draf) {
        // Ownership passes from the unique_ptr to this object: the parent is set first, then the
        // pointer is released into the list.
        std::unique_ptr<PenjualanInput> p = d.toInput();
        p->setParent(this);
        m_items.append(p.release());
    }
    const QDate hariIni = QDate::currentDate();
    // A form always holds at least one sale, so there is always a current one.
    const int baru = m_items.isEmpty() ? std::max(jumlah, 1) : std::max(jumlah, 0);
    // Two drafts with `jumlah` 0 add no blank sale; no drafts with `jumlah` 0 still give one.
    for (int i = 0; i < baru; ++i)
        m_items.append(new PenjualanInput(hariIni, QString(), this));

    m_sidebar = new PenjualanSidebarModel(m_items, this);
    // One fingerprint record per sale, at the same index as in m_items.
    m_jejakSale.resize(size_t(m_items.size()));
    const int n = int(m_items.size());
    for (int i = 0; i < n; ++i) {
        PenjualanInput *p = m_items[i];
        auto *c = new FormCtx(this, p, i + 1, n, m_master, m_proyekModel, this);
        c->segarkan(p->kelengkapan());
        m_ctx.push_back(c);
        // The captured index stands for the sale, so m_items must keep its order and length as
        // long as the form lives. The context was refreshed just before, because this handler runs
        // only on later changes.
        connect(p, &PenjualanInput::changed, this, [this, i] { _saleBerubah(i); });
    }
    connect(m_sidebar, &PenjualanSidebarModel::angkaChanged, this, &PenjualanFormController::navigasiChanged);
    connect(OfflineStatus::instance(), &OfflineStatus::sejakChanged, this,
            &PenjualanFormController::statusSimpanChanged);

    // Set-up: the sidebar preference, the fingerprint of what is already stored, the autosave,
    // the numbers of the sales that have a project, the project list.
    _bacaPreferensi();
    // The opening content counts as saved, so the timer does not rewrite untouched drafts.
    // m_jejakTerakhir is what the latest save attempt took, m_jejakTersimpan what is known to be
    // written.
    m_jejakTerakhir = _jejak();
    m_jejakTersimpan = m_jejakTerakhir;
    m_timer.setInterval(intervalSimpanMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { _simpanDraf(); });
    m_timer.start();
    // A refused token takes the user to the login screen: what was typed since the last tick is
    // written at the first refusal, before the form goes. Later ones find nothing new to write.
    connect(SesiStatus::instance(), &SesiStatus::ditolak, this, [this](const UserSession &sesi) {
        // The refusal may concern another session; only one with the same token, company and user
        // name triggers the save.
        if (sesi.token == m_sesi.token && sesi.company == m_sesi.company && sesi.username == m_sesi.username)
            _simpanDraf();
    });
    // Sales with the same project and month share a single request, see _mintaNomor.
    for (PenjualanInput *p : std::as_const(m_items))
        if (p->proyek())
            _muatNomor(p);
    _mulaiProyek();
}

PenjualanFormController::~PenjualanFormController()
{
    // Ends an open dialog, so that a coroutine waiting for its answer is not left suspended for
    // good.
    _selesaikanDialog();
}

void PenjualanFormController::_selesaikanDialog()
{
    // The member is emptied before the promise finishes, so a second call finds nothing to end.
    // The waiting coroutine expects a value, hence an explicit "no" before finish().
    if (auto k = std::exchange(m_konfirmasi, nullptr)) {
        k->addResult(false);
        k->finish();
    }
    if (auto s = std::exchange(m_selesai, nullptr))
        s->finish();
}

// State and texts.

QString PenjualanFormController::judulHeader() const
{
    return u"Input Penjualan Hari Ini"_s;
}

QString PenjualanFormController::tanggalHariIni() const
{
    return format::tanggalPanjang(QDate::currentDate());
}

QString PenjualanFormController::teksPerusahaan() const
{
    if (m_sesi.perusahaan.trimmed().isEmpty())
        return m_sesi.company;
    return m_sesi.perusahaan + u" · "_s + m_sesi.company;
}

QString PenjualanFormController::statusSimpanTeks() const
{
    // A failed save outranks offline, and offline outranks the time of the last save. The icon and
    // colour below test in the same order; change all of them together.
    if (m_simpanGagal)
        return u"Draf gagal disimpan"_s;
    if (const auto t = offlineSejak())
        return u"Offline · data "_s + format::dmy(*t) + u' ' + format::jam(*t);
    if (!m_terakhirDisimpan.isValid())
        return u"Tersimpan otomatis sebagai draf"_s;
    return u"Draf tersimpan "_s + format::jam(m_terakhirDisimpan);
}

QString PenjualanFormController::statusSimpanIkon() const
{
    if (m_simpanGagal)
        return u"gagal"_s;
    if (offlineSejak())
        return u"offline"_s;
    return m_terakhirDisimpan.isValid() ? u"tersimpan"_s : u"simpan"_s;
}

QString PenjualanFormController::statusSimpanWarna() const
{
    if (m_simpanGagal)
        return u"danger"_s;
    return offlineSejak() ? u"warning"_s : u"textTertiary"_s;
}

QString PenjualanFormController::teksLangkah() const
{
    const PenjualanInput *p = cur();
    return u"Penjualan %1 dari %2  ·  Langkah %3 dari 3"_s.arg(m_idx + 1).arg(jumlah()).arg(int(p->tab()) + 1);
}

bool PenjualanFormController::langkahTerakhir() const
{
    return cur()->tab() == TabForm::jadwal && m_idx == jumlah() - 1;
}

QString PenjualanFormController::labelLanjut() const
{
    switch (cur()->tab()) {
    case TabForm::konsumen:
        return u"Lanjut: Penjualan"_s;
    case TabForm::penjualan:
        return u"Lanjut: Jadwal Bayar"_s;
    case TabForm::jadwal:
        break;
    }
    // m_idx counts from 0, so the next sale's displayed number is m_idx + 2: on the first sale the
    // button reads "Penjualan 2".
    return langkahTerakhir() ? u"Periksa & Kirim"_s : u"Penjualan %1"_s.arg(m_idx + 2);
}

QString PenjualanFormController::labelLanjutPendek() const
{
    if (cur()->tab() != TabForm::jadwal)
        return u"Lanjut"_s;
    return langkahTerakhir() ? u"Kirim"_s : u"Penjualan %1"_s.arg(m_idx + 2);
}

bool PenjualanFormController::lanjutAktif() const
{
    if (m_mengirim)
        return false;
    // On the last step the button sends the batch, so it goes inactive once every sale has been
    // sent; on earlier steps it still leads forward.
    return !(langkahTerakhir() && m_sidebar->terkirim() == jumlah());
}

bool PenjualanFormController::sebelumnyaAktif() const
{
    return !(m_idx == 0 && cur()->tab() == TabForm::konsumen);
}

bool PenjualanFormController::kirimAktif() const
{
    return !m_mengirim && m_sidebar->terkirim() < jumlah();
}

QString PenjualanFormController::labelKirim() const
{
    return m_mengirim ? u"Mengirim…"_s : u"Kirim Semua"_s;
}

QString PenjualanFormController::tooltipKirimRingkas() const
{
    return u"Kirim semua · "_s + format::rupiah(m_sidebar->total());
}

QString PenjualanFormController::pesanKembali(int n)
{
    return n > 0 ? u"%1 penjualan tersimpan di Draf."_s.arg(n) : QString();
}

// Key under which booking numbers are requested and counted: project id, year and month. Sales of
// one project on the 3rd and the 28th of a month share a key; one on the 1st of the next month has
// another.
QString PenjualanFormController::_kunci(const PenjualanInput &sale)
{
    const QString id = sale.proyek() ? sale.proyek()->id : QString();
    return id + u'|' + QString::number(sale.tanggal().year()) + u'-' + QString::number(sale.tanggal().month());
}

void PenjualanFormController::_saleBerubah(int i)
{
    if (m_tertutup || i < 0 || i >= jumlah())
        return;
    // The new version makes _jejak() rebuild the fingerprint, and `kotor` limits the work to this
    // sale. A change that does not come through here stays unseen by the autosave.
    ++m_versi;
    m_jejakSale[size_t(i)].kotor = true;
    const Kelengkapan k = m_items[i]->kelengkapan();
    m_sidebar->segarkan(i, k.lengkap);
    m_ctx[size_t(i)]->segarkan(k);
    // The step texts and buttons depend on the current sale, so changes to other sales need no
    // signal here.
    if (i == m_idx)
        Q_EMIT navigasiChanged();
}

void PenjualanFormController::_setIdx(int i)
{
    // An index out of range is ignored, so stepping past the first or last sale does nothing.
    if (i < 0 || i >= jumlah() || i == m_idx)
        return;
    m_idx = i;
    m_sidebar->setSekarang(i);
    Q_EMIT idxChanged();
    Q_EMIT navigasiChanged();
}

void PenjualanFormController::_setMengirim(bool v)
{
    if (v == m_mengirim)
        return;
    m_mengirim = v;
    Q_EMIT mengirimChanged();
    Q_EMIT navigasiChanged();
}

void PenjualanFormController::_setTampilMasalah(bool v)
{
    if (v == m_tampilMasalah)
        return;
    m_tampilMasalah = v;
    for (FormCtx *c : m_ctx)
        c->setTampilMasalah(v);
    Q_EMIT tampilMasalahChanged();
}

void PenjualanFormController::_setTab(PenjualanInput *sale, TabForm t)
{
    sale->setTab(t);
}

void PenjualanFormController::_peringatkan(const QString &teks)
{
    m_peringatan = teks;
    Q_EMIT peringatanMuncul(teks);
}

// What the view calls.

void PenjualanFormController::siap()
{
    // Only the first call counts, so a repeated call from the view cannot start the sending again.
    if (std::exchange(m_sudahTampil, true))
        return;
    if (m_kirimSaatTampil)
        _kirimSemua();
}

void PenjualanFormController::berikutnya()
{
    if (m_tertutup || !lanjutAktif())
        return;
    PenjualanInput *p = cur();
    if (p->tab() == TabForm::konsumen)
        _setTab(p, TabForm::penjualan);
    else if (p->tab() == TabForm::penjualan)
        _setTab(p, TabForm::jadwal);
    else if (m_idx < jumlah() - 1) {
        // The tab is set before the sale becomes current, so the view opens it on its first step.
        // Going back does the mirror image and lands on the previous sale's last step.
        m_items[m_idx + 1]->setTab(TabForm::konsumen);
        _setIdx(m_idx + 1);
    } else
        _kirimSemua();
}

void PenjualanFormController::sebelumnya()
{
    if (m_tertutup)
        return;
    PenjualanInput *p = cur();
    if (p->tab() == TabForm::jadwal)
        _setTab(p, TabForm::penjualan);
    else if (p->tab() == TabForm::penjualan)
        _setTab(p, TabForm::konsumen);
    else if (m_idx > 0) {
        m_items[m_idx - 1]->setTab(TabForm::jadwal);
        _setIdx(m_idx - 1);
    }
}

void PenjualanFormController::pilihPenjualan(int i)
{
    if (!m_tertutup)
        _setIdx(i);
}

void PenjualanFormController::penjualanBerikutnya()
{
    pilihPenjualan(m_idx + 1);
}

void PenjualanFormController::penjualanSebelumnya()
{
    pilihPenjualan(m_idx - 1);
}

void PenjualanFormController::pilihTab(int tab)
{
    // The range is checked before the cast: a number outside 0 to 2 would give a TabForm that none
    // of the switches handle.
    if (!m_tertutup && tab >= 0 && tab < 3)
        _setTab(cur(), TabForm(tab));
}

void PenjualanFormController::simpanManual()
{
    if (simpanAktif() && !m_tertutup)
        _simpanManual();
}

void PenjualanFormController::kembali()
{
    if (!m_mengirim && !m_tertutup)
        _kembali();
}

void PenjualanFormController::toggleSidebar()
{
    if (m_tertutup)
        return;
    m_sidebarCiut = !m_sidebarCiut;
    Q_EMIT sidebarCiutChanged();
    m_preferensi->tulis(kunciSidebar, QVariant(m_sidebarCiut));
}

void PenjualanFormController::kirimSemua()
{
    if (!m_mengirim && !m_tertutup)
        _kirimSemua();
}

void PenjualanFormController::jawabKonfirmasi(bool ya)
{
    // Taking the promise out first makes a second click find null and return. The signal goes out
    // before finish(), so the view can drop the dialog before the sending goes on.
    auto k = std::exchange(m_konfirmasi, nullptr);
    if (!k)
        return;
    Q_EMIT konfirmasiChanged();
    k->addResult(ya);
    k->finish();
}

void PenjualanFormController::tutupSelesai()
{
    auto s = std::exchange(m_selesai, nullptr);
    if (!s)
        return;
    Q_EMIT selesaiChanged();
    s->finish();
}

void PenjualanFormController::ditutup()
{
    // Runs once. With the flag set first, coroutines that resume later see the form as closed and
    // leave it alone.
    if (std::exchange(m_tertutup, true))
        return;
    m_timer.stop();
    // The closing save takes the content now; the write runs on the write queue after we are gone.
    m_draf.simpan(m_items);
    // Noted beforehand, because _selesaikanDialog() empties both members and the signals below
    // would otherwise not be sent.
    const bool adaDialog = m_konfirmasi || m_selesai;
    _selesaikanDialog();
    if (adaDialog) {
        Q_EMIT konfirmasiChanged();
        Q_EMIT selesaiChanged();
    }
    // The sales go with the controller, a moment later: the page still shows them while it leaves.
    for (PenjualanInput *p : std::as_const(m_items))
        disconnect(p, nullptr, this, nullptr);
}

QCoro::Task<bool> PenjualanFormController::amanDitutup()
{
    // Compared with what was really written, not with the last attempt: m_jejakTerakhir is set as
    // soon as a save starts, while its write may still fail.
    if (m_tertutup || _jejak() == m_jejakTersimpan)
        co_return true;
    auto t = _simpanDrafHasil(true);
    const std::optional<int> n = co_await std::move(t);
    // A count, even 0, means the save went through; no value means it failed and the window should
    // not close yet.
    co_return n.has_value();
}

// Preferences and projects.

QCoro::Task<> PenjualanFormController::_bacaPreferensi()
{
    const std::optional<bool> ciut = m_preferensi->bacaBool(kunciSidebar);
    // A preference that was never stored counts as not collapsed.
    if (ciut.value_or(false) != m_sidebarCiut) {
        m_sidebarCiut = ciut.value_or(false);
        Q_EMIT sidebarCiutChanged();
    }
    co_return;
}

void PenjualanFormController::_mulaiProyek()
{
    m_proyekModel->mulaiMuat();
    // The lambda captures nothing on purpose: the closure object is gone once this statement ends,
    // while its coroutine may still be waiting. Parameters are copied into the coroutine's frame
    // and live as long as it does.
    [](QPointer<PenjualanFormController> self, QFuture<QList<Proyek>> f) -> QCoro::Task<> {
        std::optional<QList<Proyek>> daftar;
        QString galat;
        try {
            QList<Proyek> l = co_await f;
            daftar = std::move(l);
        } catch (const std::exception &e) {
            galat = pesanDari(e);
        }
        if (!self || self->m_tertutup)
            co_return;
        if (daftar)
            self->m_proyekModel->setDaftar(std::move(*daftar));
        else
            self->m_proyekModel->setGagal(galat);
        // The contexts are told after either outcome, as both the list and the failure show in
        // them.
        for (FormCtx *c : self->m_ctx)
            Q_EMIT c->tampilanChanged();
    }(QPointer(this), m_master->proyek());
}

void PenjualanFormController::_muatUlangProyek()
{
    if (!m_tertutup)
        _mulaiProyek();
}

// Drafts.

const std::string &PenjualanFormController::_jejak()
{
    // Nothing changed since the last fingerprint: it still holds.
    if (m_versiJejak == m_versi)
        return m_jejakKini;
    // Builds a JSON array from the sales that belong in the drafts. The text serves as the
    // fingerprint: equal text means nothing new to write.
    std::string s = "[";
    bool pertama = true;
    for (int i = 0; i < jumlah(); ++i) {
        PenjualanInput *p = m_items[i];
        // Sent and empty sales are left out. When a sale turns to success its text disappears, the
        // fingerprint changes, and the next save removes its draft.
        if (p->status() == KirimStatus::success || p->isEmpty())
            continue;
        Jejak &j = m_jejakSale[size_t(i)];
        // Only changed sales are turned into JSON again; with one of fifty edited, the other 49
        // reuse their text. After this loop `data` is current for each sale that was not skipped,
        // which _simpanDrafHasil relies on.
        if (j.kotor) {
            j.data = p->toJson();
            // Invalid UTF-8 is replaced rather than thrown on, so one odd character cannot block
            // the saving.
            j.teks = j.data.dump(-1, ' ', false, Json::error_handler_t::replace);
            j.kotor = false;
        }
        if (!pertama)
            s += ',';
        s += j.teks;
        pertama = false;
    }
    s += ']';
    m_jejakKini = std::move(s);
    m_versiJejak = m_versi;
    return m_jejakKini;
}

QCoro::Task<int> PenjualanFormController::_simpanDraf(bool paksa)
{
    auto t = _simpanDrafHasil(paksa);
    const std::optional<int> n = co_await std::move(t);
    // Failure and "nothing to do" both come out as 0 here; callers that must tell them apart use
    // _simpanDrafHasil.
    co_return n.value_or(0);
}

// Returns the store's count after a write, 0 when the form is closed or nothing changed, and no
// value when the write failed. `paksa` writes even if the fingerprint is the same as at the last
// attempt.
QCoro::Task<std::optional<int>> PenjualanFormController::_simpanDrafHasil(bool paksa)
{
    if (m_tertutup)
        co_return 0;
    const std::string &j = _jejak();
    if (!paksa && j == m_jejakTerakhir)
        co_return 0;
    // Recorded before the wait, so a timer tick during a slow write does not queue the same
    // content again.
    m_jejakTerakhir = j;
    // A copy, because `j` refers to m_jejakKini, which can be rebuilt while the write is under
    // way.
    std::string ditulis = j;

    // The drafts' JSON was made for the fingerprint; the store takes it as it is.
    QStringList hapus;
    QList<std::pair<std::string, Json>> tulis;
    for (int i = 0; i < jumlah(); ++i) {
        PenjualanInput *p = m_items[i];
        // A sent sale no longer needs its draft. An empty one is neither written nor deleted.
        if (p->status() == KirimStatus::success)
            hapus << p->draftId();
        else if (!p->isEmpty())
            tulis.append({p->draftId().toStdString(), m_jejakSale[size_t(i)].data});
    }
    QPointer<PenjualanFormController> self(this);
    try {
        QFuture<int> f = m_draf.simpanData(hapus, std::move(tulis));
        const int n = co_await f;
        if (self && !self->m_tertutup) {
            // Records what this call wrote, not what the form holds by now. Anything typed during
            // the write still differs and goes out at the next tick.
            self->m_jejakTersimpan = std::move(ditulis);
            self->m_simpanGagal = false;
            self->m_terakhirDisimpan = QDateTime::currentDateTime();
            Q_EMIT self->statusSimpanChanged();
        }
        co_return n;
    } catch (...) {
    }
    // Retried at the next tick; the save line says so until a save succeeds.
    if (self) {
        // The fingerprint is at least "[]", so it cannot equal the cleared text and the next tick
        // tries again.
        self->m_jejakTerakhir.clear();
        // The signal is sent on the first failure only, not on every retry that fails.
        if (!self->m_tertutup && !std::exchange(self->m_simpanGagal, true))
            Q_EMIT self->statusSimpanChanged();
    }
    co_return std::nullopt;
}

QCoro::Task<> PenjualanFormController::_simpanManual()
{
    QPointer<PenjualanFormController> self(this);
    auto t = _simpanDrafHasil(true);
    const std::optional<int> n = co_await std::move(t);
    if (!self || self->m_tertutup)
        co_return;
    if (!n)
        self->_peringatkan(u"Draf gagal disimpan. Periksa ruang penyimpanan lalu coba lagi."_s);
    else if (*n > 0)
        Pesan::instance()->tampil(u"%1 penjualan disimpan sebagai draf."_s.arg(*n));
    else
        Pesan::instance()->tampil(u"Belum ada data untuk disimpan."_s);
}

QCoro::Task<> PenjualanFormController::_kembali()
{
    if (m_mengirim || m_tertutup)
        co_return;
    QPointer<PenjualanFormController> self(this);
    auto t = _simpanDrafHasil(true);
    const std::optional<int> n = co_await std::move(t);
    if (!self || self->m_tertutup)
        co_return;
    if (!n) {
        // Leaving now could lose the batch: the user stays and may try again.
        self->_peringatkan(u"Draf gagal disimpan. Periksa ruang penyimpanan lalu coba lagi."_s);
        co_return;
    }
    // The message becomes the screen's result, for whoever opened it to show; it is empty when no
    // draft was written.
    self->tutup(pesanKembali(*n));
}

// Booking numbers.

PenjualanFormController::PermintaanNomor PenjualanFormController::_mintaNomor(const QString &kunci,
                                                                            const QString &prjId,
                                                                            const QDate &tanggal)
{
    // One promise serves all sales with the same key: they wait on its future instead of asking
    // the server once each.
    auto janji = std::make_shared<QPromise<QString>>();
    janji->start();
    const PermintaanNomor minta{++m_urutNomor, janji->future()};
    // Entered before the coroutine below starts. It runs at once up to its first wait and compares
    // its id with this entry, which must therefore exist.
    m_nomorJalan.insert(kunci, minta);
    [](std::shared_ptr<QPromise<QString>> janji, QCoro::Task<QString> t, QPointer<PenjualanFormController> self,
       QString kunci, quint64 id) -> QCoro::Task<> {
        try {
            QString nomor = co_await std::move(t);
            // Stored only while this is still the request of its key (a forced reload replaces it).
            if (self && !self->m_tertutup && self->m_nomorJalan.value(kunci).id == id)
                self->m_nomorDasar.insert(kunci, nomor);
            // The waiting sales get the answer even if a newer request has replaced this one; only
            // the shared base number is withheld.
            janji->addResult(nomor);
        } catch (...) {
            // Passing the exception through the future lets each waiting sale notice the failure
            // itself.
            janji->setException(std::current_exception());
        }
        janji->finish();
    }(janji, m_api.fetchNomorBooking(prjId, tanggal), QPointer(this), kunci, minta.id);
    return minta;
}

QCoro::Task<> PenjualanFormController::_muatNomor(PenjualanInput *sale, bool paksa)
{
    if (m_tertutup || !sale->proyek() || terkunci(sale))
        co_return;
    const QString k = _kunci(*sale);
    // A forced reload forgets both the request and the base number, so the server is asked again.
    if (paksa) {
        m_nomorJalan.remove(k);
        m_nomorDasar.remove(k);
    }
    // A finished request stays in the map, so a sale joining later gets the same answer without
    // another call.
    const PermintaanNomor minta = m_nomorJalan.contains(k) ? m_nomorJalan.value(k)
                                                           : _mintaNomor(k, sale->proyek()->id, sale->tanggal());
    sale->setNomorMuat(true);
    sale->setNomorGagal(std::nullopt);

    QPointer<PenjualanFormController> self(this);
    bool gagal = false;
    try {
        QFuture<QString> f = minta.hasil;
        const QString nomor = co_await f;
        Q_UNUSED(nomor)
    } catch (...) {
        gagal = true;
    }
    // The sales are children of this form, so a live `self` also means `sale` is still there.
    if (!self || self->m_tertutup)
        co_return;
    if (gagal) {
        // Removed only if it is still this request, so that a newer one under the same key
        // survives. With the entry gone, the next call asks the server again.
        if (self->m_nomorJalan.value(k).id == minta.id)
            self->m_nomorJalan.remove(k);
        // While waiting, the sale may have moved to another project or month; this failure then no
        // longer concerns it.
        if (_kunci(*sale) == k)
            sale->setNomorGagal(pesanNomorGagal);
    }
    sale->setNomorMuat(false);
    self->_susunNomor();
}

// Spreads one base number over the unsent sales that share a key, in form order: three such sales
// get offsets 0, 1 and 2. It starts from the base each time, so it can run again after any change
// of project or date, and it replaces the text in bookNo.
void PenjualanFormController::_susunNomor()
{
    QHash<QString, int> hitung;
    for (PenjualanInput *p : std::as_const(m_items)) {
        // A sale being sent carries the number it is sent with.
        if (!p->proyek() || terkunci(p))
            continue;
        const QString k = _kunci(*p);
        const auto it = m_nomorDasar.constFind(k);
        // Until the base number of its key has arrived, a sale keeps the text it has.
        if (it == m_nomorDasar.cend())
            continue;
        int &c = hitung[k];
        p->bookNo()->setText(format::tambahNomor(*it, c));
        p->setNomorGagal(std::nullopt);
        ++c;
    }
}

// Choices that load data.

QCoro::Task<> PenjualanFormController::_pilihProyek(PenjualanInput *sale, Proyek p)
{
    if (m_tertutup || terkunci(sale))
        co_return;
    sale->gantiProyek(p);
    // The choice also fills the sales that have no project yet; those with a project of their own
    // keep it.
    for (PenjualanInput *s : std::as_const(m_items))
        if (s != sale && !s->proyek() && !terkunci(s))
            s->gantiProyek(p);
    // Renumbered at once: the sale has left its old group, whose remaining numbers would otherwise
    // show a gap.
    _susunNomor();

    std::vector<QCoro::Task<>> tugas;
    for (PenjualanInput *s : std::as_const(m_items)) {
        if (s->proyek() && s->proyek()->id == p.id) {
            // QCoro tasks start when they are created, so all these loads run side by side. The
            // loop at the end only waits for them.
            tugas.push_back(_muatNomor(s));
            tugas.push_back(_caraBayarAwal(s));
        }
    }
    // Loaded ahead for the pickers; they land in the memo.
    (void)m_master->konsumen(p.id);
    (void)m_master->marketing(p.id);
    for (auto &t : tugas)
        co_await std::move(t);
}

// Proposes a payment method for a sale that has none: cons_id 42 if the project offers it,
// otherwise the first in the list with 6 or 43. Without a match nothing is chosen.
QCoro::Task<> PenjualanFormController::_caraBayarAwal(PenjualanInput *sale)
{
    if (!sale->proyek())
        co_return;
    const QString prj = sale->proyek()->id;
    QPointer<PenjualanFormController> self(this);
    std::optional<CaraBayar> pilihan;
    try {
        QFuture<QList<CaraBayar>> f = m_master->caraBayar(prj);
        const QList<CaraBayar> daftar = co_await f;
        for (const CaraBayar &c : daftar)
            if (c.cons_id == u"42") {
                pilihan = c;
                break;
            }
        if (!pilihan)
            for (const CaraBayar &c : daftar)
                if (c.cons_id == u"6" || c.cons_id == u"43") {
                    pilihan = c;
                    break;
                }
    } catch (...) {
        co_return; // the user chooses
    }
    // Re-checked after the wait: if the user has picked a method or changed the project meanwhile,
    // the proposal is dropped.
    if (!self || self->m_tertutup || !sale->proyek() || sale->proyek()->id != prj || sale->caraBayar() || !pilihan)
        co_return;
    auto t = self->_pilihCaraBayar(sale, *pilihan);
    co_await std::move(t);
}

QCoro::Task<> PenjualanFormController::_pilihCaraBayar(PenjualanInput *sale, CaraBayar c)
{
    if (m_tertutup || terkunci(sale))
        co_return;
    sale->setCaraBayar(c);
    // The old method's price is not this one's: should the new price not come, the unit's own stands.
    sale->lepasHarga();
    sale->setHargaGagal(std::nullopt);
    // A KPR sale is set to a single instalment term, before the price is loaded.
    if (sale->isKpr())
        sale->setTerminAngsuran(1);
    auto t = _muatHarga(sale);
    co_await std::move(t);
}

QCoro::Task<> PenjualanFormController::_pilihUnit(PenjualanInput *sale, Unit u)
{
    if (m_tertutup || terkunci(sale))
        co_return;
    sale->pilihUnit(u);
    auto t = _muatHarga(sale);
    co_await std::move(t);
}

QCoro::Task<> PenjualanFormController::_muatHarga(PenjualanInput *sale)
{
    if (m_tertutup || !sale->unit() || !sale->caraBayar() || terkunci(sale))
        co_return;
    // Copies, because the user can change both while the request runs; they are compared with the
    // sale when the answer comes.
    const Unit unit = *sale->unit();
    const CaraBayar cara = *sale->caraBayar();
    // Numbers the requests so that only the latest one per sale counts. If unit A starts request 4
    // and unit B then request 5, answer 4 finds 5 in m_hargaJalan and stops, leaving the loading
    // sign on for B.
    const quint64 urut = ++m_urutHarga;
    m_hargaJalan.insert(sale, urut);
    sale->setHargaMuat(true);
    sale->setHargaGagal(std::nullopt);

    QPointer<PenjualanFormController> self(this);
    std::optional<HargaUnit> harga;
    QString galat;
    try {
        auto t = m_api.fetchHargaUnit(cara.cons_id, unit.prj_id, unit.sprop_id);
        HargaUnit h = co_await std::move(t);
        harga = h;
    } catch (const std::exception &e) {
        galat = pesanDari(e);
    }
    // A newer request of this sale owns its loading state and its answer.
    if (!self || self->m_tertutup || self->m_hargaJalan.value(sale) != urut)
        co_return;
    self->m_hargaJalan.remove(sale);
    // Cleared before the checks below, so the sign goes off even when the answer itself is
    // dropped.
    sale->setHargaMuat(false);
    // A sale on its way to Nexora or already there keeps the figures it was sent with; an answer
    // for a unit or method the user has since changed is dropped.
    if (terkunci(sale) || sale->unit() != unit || sale->caraBayar() != cara)
        co_return;
    if (harga)
        sale->terapkanHarga(*harga);
    else
        sale->setHargaGagal(galat);
}

QCoro::Task<> PenjualanFormController::_pilihTanggal(PenjualanInput *sale, QDate d)
{
    if (m_tertutup || terkunci(sale) || !d.isValid())
        co_return;
    sale->setTanggal(d);
    // A due date before the booking date moves to 14 days after it: with the booking set to the
    // 10th, a due date on the 5th becomes the 24th, while one on the 12th stays.
    if (sale->jatuhTempo() < d)
        sale->setJatuhTempo(d.addDays(14));
    // A new month or year means a new key and so another number; within the same month the earlier
    // request is reused.
    auto t = _muatNomor(sale);
    co_await std::move(t);
}

// Maps each unit taken by another sale of this form to that sale's displayed number, counted from
// 1. The sale asking is left out, so its own unit does not appear as taken.
QHash<QString, int> PenjualanFormController::_unitDipakai(const PenjualanInput *sale) const
{
    QHash<QString, int> out;
    for (int i = 0; i < jumlah(); ++i) {
        const PenjualanInput *p = m_items[i];
        if (p != sale && p->unit())
            out.insert(p->unit()->sprop_id, i + 1);
    }
    return out;
}

// Sending.

QCoro::Task<bool> PenjualanFormController::_konfirmasiKirim(QList<PenjualanInput *> pending)
{
    QList<std::pair<int, PenjualanInput *>> baris;
    // Rows carry the position in the form, not in the pending list: if only the third sale is
    // left, it is shown as 3.
    for (PenjualanInput *p : pending)
        baris.append(std::make_pair(posisi(p) + 1, p));
    m_ringkasKonfirmasi->isi(baris);
    m_konfirmasiTeks = u"%1 penjualan akan disimpan sebagai booking. Nomor booking final diambil ulang dari server "
                       u"saat dikirim."_s.arg(pending.size());
    // A dialog still open is ended first, which answers its waiting coroutine with "no"; replacing
    // the promise alone would leave that one without an answer.
    _selesaikanDialog();
    m_konfirmasi = std::make_shared<QPromise<bool>>();
    m_konfirmasi->start();
    QFuture<bool> f = m_konfirmasi->future();
    Q_EMIT konfirmasiChanged();
    // Resumes through jawabKonfirmasi(), or with "no" when the form closes.
    const bool ya = co_await f;
    co_return ya;
}

QCoro::Task<> PenjualanFormController::_dialogSelesai()
{
    QList<std::pair<int, PenjualanInput *>> baris;
    for (int i = 0; i < jumlah(); ++i)
        baris.append(std::make_pair(i + 1, m_items[i]));
    m_ringkasSelesai->isi(baris);
    m_selesai = std::make_shared<QPromise<void>>();
    m_selesai->start();
    QFuture<void> f = m_selesai->future();
    Q_EMIT selesaiChanged();
    // Waits until tutupSelesai() or the closing of the form finishes the promise; there is no
    // answer to read.
    co_await f;
}

// Looks up whether an earlier attempt with an unclear outcome was recorded after all. True means
// the sale may be sent now; on false the caller skips it, its status already set unless the form
// is gone. The sale must carry a mark, as it is read without a check.
QCoro::Task<bool> PenjualanFormController::_periksaTakPasti(PenjualanInput *sale)
{
    const KirimTakPasti tanda = *sale->kirimTakPasti();
    QPointer<PenjualanFormController> self(this);
    std::optional<QList<BookingRingkas>> daftar;
    try {
        auto t = m_api.cariBooking(tanda.prjId, tanda.tanggal, tanda.bookNo);
        QList<BookingRingkas> l = co_await std::move(t);
        daftar = std::move(l);
    } catch (...) {
    }
    if (!self || self->m_tertutup)
        co_return false;
    // No answer is not the same as "not found". The mark stays on the sale, so the next attempt
    // looks again before sending.
    if (!daftar) {
        sale->setStatus(KirimStatus::failed);
        sale->setGagal(pesanPeriksaGagal);
        co_return false;
    }
    for (const BookingRingkas &b : std::as_const(*daftar)) {
        // The number alone may belong to someone else's booking, so the block has to match too
        // when the mark holds one.
        if (b.nomor() == tanda.bookNo && (tanda.blok.isEmpty() || b.blok() == tanda.blok)) {
            sale->bookNo()->setText(b.nomor());
            sale->setKirimTakPasti(std::nullopt);
            sale->setStatus(KirimStatus::success);
            sale->setGagal(u"Sudah tersimpan di Nexora; tidak dikirim ulang."_s);
            co_return false;
        }
    }
    // The search worked and found nothing: the earlier attempt left no booking, the mark is
    // obsolete and sending may go on.
    sale->setKirimTakPasti(std::nullopt);
    co_return true;
}

// Sends the batch: checks completeness, asks the user, then handles each unsent sale in turn and
// saves the drafts. A sale that fails does not stop the ones after it. Sales already sent are
// passed over, so a repeated call takes up only what is left.
QCoro::Task<> PenjualanFormController::_kirimSemua()
{
    if (m_mengirim || m_tertutup)
        co_return;
    _setTampilMasalah(true);

    QList<int> kurang;
    for (int i = 0; i < jumlah(); ++i)
        if (m_items[i]->status() != KirimStatus::success && !m_ctx[size_t(i)]->lengkap())
            kurang << i;
    if (!kurang.isEmpty()) {
        PenjualanInput *p = m_items[kurang.first()];
        const Kelengkapan &k = m_ctx[size_t(kurang.first())]->kelengkapan();
        // Opens the first tab that lacks something in the first incomplete sale, so the warning
        // and the view point to the same place.
        for (TabForm t : {TabForm::konsumen, TabForm::penjualan, TabForm::jadwal})
            if (!k.tabLengkap(t)) {
                p->setTab(t);
                break;
            }
        _setIdx(kurang.first());
        _peringatkan(pesanBelumLengkap(kurang));
        co_return;
    }

    QList<PenjualanInput *> pending;
    for (PenjualanInput *p : std::as_const(m_items))
        if (p->status() != KirimStatus::success)
            pending << p;
    if (pending.isEmpty())
        co_return;

    QPointer<PenjualanFormController> self(this);
    auto tanya = _konfirmasiKirim(pending);
    const bool ya = co_await std::move(tanya);
    // m_mengirim is tested again because the dialog may have stayed open for long, and another
    // sending could have begun meanwhile.
    if (!self || self->m_tertutup || !ya || self->m_mengirim)
        co_return;
    _setMengirim(true);

    for (PenjualanInput *sale : std::as_const(pending)) {
        _setIdx(posisi(sale));
        // From here terkunci() holds for this sale, so choices, prices and renumbering leave it
        // alone while it is under way.
        sale->setStatus(KirimStatus::sending);

        // The last attempt may have reached Nexora: look before sending it again.
        if (sale->kirimTakPasti()) {
            auto periksa = _periksaTakPasti(sale);
            const bool lanjut = co_await std::move(periksa);
            if (!self || self->m_tertutup)
                co_return;
            // _periksaTakPasti has already given the sale its final status for this round.
            if (!lanjut)
                continue;
            sale->setStatus(KirimStatus::sending);
        }

        bool adaNomor = true;
        try {
            // Fetched afresh for each sale, after the previous one has been dealt with; the number
            // shown in the form was only a preview.
            auto t = m_api.fetchNomorBooking(sale->proyek()->id, sale->tanggal());
            const QString nomor = co_await std::move(t);
            if (!self || self->m_tertutup)
                co_return;
            sale->bookNo()->setText(nomor);
        } catch (...) {
            if (!self || self->m_tertutup)
                co_return;
            // If the fetch fails, a number already in the field is used; only an empty field makes
            // the sale fail.
            adaNomor = !sale->bookNo()->text().trimmed().isEmpty();
        }
        if (!adaNomor) {
            sale->setStatus(KirimStatus::failed);
            sale->setGagal(pesanNomorKirimGagal);
            continue;
        }

        // Marked on disk before the request goes out, so a close or a crash meanwhile leaves the
        // mark in the draft and the next attempt looks in Nexora first.
        KirimTakPasti tanda;
        tanda.bookNo = sale->bookNo()->text().trimmed();
        tanda.prjId = sale->proyek()->id;
        tanda.tanggal = sale->tanggal();
        tanda.spropId = sale->unit() ? sale->unit()->sprop_id : QString();
        tanda.blok = sale->unit() ? sale->unit()->sprop_blok : QString();
        sale->setKirimTakPasti(tanda);
        // This save is forced and covers the whole batch, so it also removes the drafts of sales
        // sent earlier in this loop.
        auto simpanTanda = _simpanDrafHasil(true);
        const std::optional<int> tandaDitulis = co_await std::move(simpanTanda);
        if (!self || self->m_tertutup)
            co_return;
        if (!tandaDitulis) {
            // Without the mark on disk a crash during the request could lead to a second booking.
            sale->setKirimTakPasti(std::nullopt);
            sale->setStatus(KirimStatus::failed);
            sale->setGagal(pesanTandaGagal);
            continue;
        }

        // Built only now, so that the fields hold the number just set above.
        const FormFields fields = sale->toBookingFields(m_sesi.company);
        auto kirim = m_api.createBooking(fields);
        const BookingResult hasil = co_await std::move(kirim);
        if (!self || self->m_tertutup)
            co_return;
        // With an unclear outcome the mark stays, and the next attempt searches for the booking
        // before it sends again.
        if (!hasil.takPasti)
            sale->setKirimTakPasti(std::nullopt);
        sale->setStatus(hasil.berhasil ? KirimStatus::success : KirimStatus::failed);
        sale->setGagal(hasil.pesan);
    }

    // The base numbers date from before the sending and may be used up; dropping them makes the
    // failed sales below ask for new ones.
    m_nomorJalan.clear();
    m_nomorDasar.clear();
    _setMengirim(false);
    // Brings the disk in line with the outcome: drafts of sent sales go, and failed ones are
    // stored with their marks as they now stand.
    auto simpan = _simpanDraf(true);
    co_await std::move(simpan);
    if (!self || self->m_tertutup)
        co_return;

    QList<PenjualanInput *> gagal;
    for (PenjualanInput *p : std::as_const(m_items))
        if (p->status() == KirimStatus::failed)
            gagal << p;
    // Started without waiting; the new numbers appear in the fields as they arrive.
    for (PenjualanInput *p : std::as_const(gagal))
        _muatNomor(p);
    // Any failure keeps the form open at the first failed sale. The closing dialog comes only when
    // none has failed.
    if (!gagal.isEmpty()) {
        _setIdx(posisi(gagal.first()));
        _peringatkan(u"%1 penjualan gagal dikirim."_s.arg(gagal.size()));
        co_return;
    }
    auto dialog = _dialogSelesai();
    co_await std::move(dialog);
    if (!self || self->m_tertutup)
        co_return;
    self->tutup();
}
