/*
 * Presents one sale of the sales form to the view: texts, flags and tab states are computed from
 * the sale's input and the last completeness result, while the user's choices are handed to the
 * form controller. ProyekModel holds the project list with its loading and error state, and each
 * change of that state makes FormCtx announce its own display as changed. segarkan brings in a new
 * completeness result and detects a send that has just failed. pindahCtx moves a tab object's
 * connections from one context to another.
 */
#include "form_ctx.h"

#include "penjualan_form_controller.h"
#include "penjualan_sidebar_model.h"

#include <QFuture>

using namespace Qt::StringLiterals;

namespace {

// Indexed by the numeric value of TabForm in segmen, so the order must follow that enum.
const std::array<QString, 3> namaTabTampil = {u"Data Konsumen"_s, u"Penjualan"_s, u"Jadwal Bayar"_s};

} // namespace

ProyekModel::ProyekModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ProyekModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_proyek.size());
}

QVariant ProyekModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_proyek.size()))
        return {};
    const Proyek &p = m_proyek[index.row()];
    switch (role) {
    case IdRole:
        return p.id;
    case NamaRole:
        return p.nama;
    case UnitRole:
        return p.unit;
    case LabelRole:
        return p.nama + u"  ·  "_s + QString::number(p.unit) + u" unit"_s;
    case JumlahUnitRole:
        return QString::number(p.unit) + u" unit"_s;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProyekModel::roleNames() const
{
    return {{IdRole, "id"}, {NamaRole, "nama"}, {UnitRole, "unit"}, {LabelRole, "label"},
            {JumlahUnitRole, "jumlahUnit"}};
}

int ProyekModel::indeksDari(const QString &id) const
{
    for (int i = 0; i < int(m_proyek.size()); ++i)
        if (m_proyek[i].id == id)
            return i;
    return -1;
}

std::optional<Proyek> ProyekModel::cari(const QString &id) const
{
    const int i = indeksDari(id);
    // Returns a copy, which stays valid when mulaiMuat or setDaftar replaces the list.
    return i < 0 ? std::nullopt : std::optional(m_proyek[i]);
}

void ProyekModel::mulaiMuat()
{
    // The list is emptied at the start of a load, so until setDaftar runs indeksDari gives -1 and
    // cari finds nothing. keadaanChanged comes last, when list, loading flag and error text agree.
    beginResetModel();
    m_proyek.clear();
    endResetModel();
    m_loading = true;
    m_galat.clear();
    Q_EMIT keadaanChanged();
}

void ProyekModel::setDaftar(QList<Proyek> daftar)
{
    beginResetModel();
    m_proyek = std::move(daftar);
    endResetModel();
    m_loading = false;
    m_galat.clear();
    Q_EMIT keadaanChanged();
}

void ProyekModel::setGagal(const QString &pesan)
{
    // Leaves the list as it is; after mulaiMuat that means empty.
    m_loading = false;
    m_galat = u"Gagal memuat proyek: "_s + pesan;
    Q_EMIT keadaanChanged();
}

// The input and the project model must not be null, as both are used right here; a null form is
// tolerated by the methods below. m_statusTerakhir starts from the input's present status, so a
// sale that had already failed is not reported as newly refused by the first segarkan.
FormCtx::FormCtx(PenjualanFormController *form, PenjualanInput *input, int nomor, int jumlah, MasterData *master,
                 ProyekModel *proyek, QObject *parent)
    : QObject(parent)
    , m_form(form)
    , m_input(input)
    , m_nomor(nomor)
    , m_jumlah(jumlah)
    , m_master(master)
    , m_proyekModel(proyek)
    , m_statusTerakhir(input->status())
{
    // proyekIndeks depends on the list as well as on the sale, so a loaded or emptied list has to
    // refresh the display too.
    connect(proyek, &ProyekModel::keadaanChanged, this, &FormCtx::tampilanChanged);
}

bool FormCtx::locked() const
{
    // A failed sale is not locked, so it can be corrected.
    return m_input->status() == KirimStatus::sending || m_input->status() == KirimStatus::success;
}

QString FormCtx::perusahaan() const
{
    if (!m_form)
        return {};
    const UserSession &s = m_form->sesi();
    // A display name made only of spaces counts as missing and gives way to the company value.
    return s.perusahaan.trimmed().isEmpty() ? s.company : s.perusahaan.trimmed();
}

QString FormCtx::judul() const
{
    return u"Penjualan %1"_s.arg(m_nomor);
}

QString FormCtx::subjudul() const
{
    // The position is always there, unit and name only when known: the second of three sales with
    // unit block A1 in cluster Melati and no name reads "dari 3  ·  A1 · Melati".
    QStringList bagian{u"dari %1"_s.arg(m_jumlah)};
    if (const auto &u = m_input->unit())
        bagian << u->sprop_blok + u" · "_s + u->sprop_cluster;
    const QString nama = m_input->nama()->text().trimmed();
    if (!nama.isEmpty())
        bagian << nama;
    return bagian.join(u"  ·  "_s);
}

QString FormCtx::labelStatus() const
{
    return PenjualanSidebarModel::labelJudul(m_input->status(), m_kelengkapan.lengkap);
}

QString FormCtx::warnaStatus() const
{
    return PenjualanSidebarModel::warna(m_input->status(), m_kelengkapan.lengkap);
}

bool FormCtx::adaBanner() const
{
    // Depends on the message, not on the status: a sale that was sent successfully but carries a
    // message has a banner as well, and one without a message has none.
    return m_input->gagal().has_value();
}

bool FormCtx::bannerSukses() const
{
    return m_input->status() == KirimStatus::success;
}

QString FormCtx::bannerTeks() const
{
    if (!m_input->gagal())
        return {};
    // Success is tested first because the message alone does not mean that sending failed.
    if (m_input->status() == KirimStatus::success)
        return u"Terkirim sebagai "_s + m_input->bookNo()->text().trimmed() + u" — "_s + *m_input->gagal();
    return u"Gagal dikirim: "_s + *m_input->gagal();
}

QString FormCtx::proyekId() const
{
    return m_input->proyek() ? m_input->proyek()->id : QString();
}

int FormCtx::proyekIndeks() const
{
    // Gives -1 both without a project and when the chosen project is not in the list, for instance
    // during a reload; proyekId still answers then, since it reads the sale.
    return m_input->proyek() ? m_proyekModel->indeksDari(m_input->proyek()->id) : -1;
}

QString FormCtx::galatProyek() const
{
    return m_tampilMasalah && !m_input->proyek() ? u"Pilih proyek"_s : QString();
}

QDate FormCtx::tanggal() const
{
    return m_input->tanggal();
}

bool FormCtx::nomorMuat() const
{
    return m_input->nomorMuat();
}

bool FormCtx::nomorBisaDiketik() const
{
    // Typing is open only after fetching the number has failed; otherwise the number comes from
    // the server.
    return m_input->nomorGagal().has_value() && !locked();
}

QString FormCtx::nomorHelper() const
{
    // Loading outranks an earlier failure, so a retry hides the old error. nomorHelperBahaya
    // applies the same order and must keep matching this text.
    if (m_input->nomorMuat())
        return u"Mengambil nomor dari server…"_s;
    if (m_input->nomorGagal())
        return *m_input->nomorGagal();
    if (!m_input->proyek())
        return u"Otomatis setelah proyek dipilih"_s;
    return u"Otomatis dari Nexora"_s;
}

bool FormCtx::nomorHelperBahaya() const
{
    return !m_input->nomorMuat() && m_input->nomorGagal().has_value();
}

bool FormCtx::bisaAmbilUlangNomor() const
{
    return !m_input->nomorMuat() && m_input->proyek().has_value() && !locked();
}

QString FormCtx::galatNomor() const
{
    return m_tampilMasalah && m_input->bookNo()->text().trimmed().isEmpty() ? u"Wajib diisi"_s : QString();
}

int FormCtx::tab() const
{
    return int(m_input->tab());
}

QVariantList FormCtx::segmen() const
{
    QVariantList out;
    for (int t = 0; t < 3; ++t) {
        const auto tf = TabForm(t);
        const bool sekarang = tf == m_input->tab();
        const bool lengkap = m_kelengkapan.tabLengkap(tf);
        const int n = m_kelengkapan.jumlahMasalah(tf);
        QString badge, statusTeks, statusWarna;
        // A tab can be incomplete without any listed problem, and then it waits for sale data
        // instead of showing "0 belum diisi".
        const QString menunggu = n > 0 ? u"%1 belum diisi"_s.arg(n) : u"Menunggu data penjualan"_s;
        if (lengkap) {
            badge = u"lengkap"_s;
            statusTeks = u"Lengkap"_s;
            // With two problems and m_tampilMasalah off, the tab reads "2 belum diisi" in
            // textTertiary, with the badge "sekarang" or "biasa". Once the flag is on, the same
            // text turns danger with the badge "masalah", even on the open tab.
            statusWarna = u"success"_s;
        } else if (m_tampilMasalah && n > 0) {
            badge = u"masalah"_s;
            statusTeks = u"%1 belum diisi"_s.arg(n);
            statusWarna = u"danger"_s;
        } else {
            badge = sekarang ? u"sekarang"_s : u"biasa"_s;
            statusTeks = menunggu;
            statusWarna = u"textTertiary"_s;
        }
        out.append(QVariantMap{
            {u"nomor"_s, t + 1},
            {u"nama"_s, namaTabTampil[size_t(t)]},
            {u"sekarang"_s, sekarang},
            {u"lengkap"_s, lengkap},
            {u"jumlahMasalah"_s, n},
            {u"badge"_s, badge},
            {u"statusTeks"_s, statusTeks},
            {u"statusWarna"_s, statusWarna},
            {u"aksesLabel"_s, u"Langkah %1: %2, %3"_s.arg(t + 1).arg(namaTabTampil[size_t(t)], statusTeks)},
        });
    }
    return out;
}

QStringList FormCtx::masalahTab() const
{
    // A tab without an entry gives an empty list.
    return m_kelengkapan.masalah.value(m_input->tab());
}

QString FormCtx::teksMasalah() const
{
    return masalahTab().join(u" · "_s);
}

bool FormCtx::tampilDaftarMasalah() const
{
    return m_tampilMasalah && !masalahTab().isEmpty();
}

void FormCtx::pilihProyek(const QString &proyekId)
{
    // Choosing the present project again stops here, so the form does not process it a second
    // time.
    if (!m_form || locked() || proyekId == this->proyekId())
        return;
    const auto p = m_proyekModel->cari(proyekId);
    // An id that is not in the list is ignored, as happens while the list is being reloaded.
    if (!p)
        return;
    m_form->_pilihProyek(m_input, *p);
}

void FormCtx::pilihTanggal(const QDate &tanggal)
{
    if (m_form && tanggal.isValid() && !locked())
        m_form->_pilihTanggal(m_input, tanggal);
}

void FormCtx::pilihUnit(const Unit &u)
{
    if (m_form && !locked())
        m_form->_pilihUnit(m_input, u);
}

void FormCtx::pilihUnitId(const QString &spropId)
{
    QFuture<QList<Unit>> f = m_master->unit();
    // Reads the units only if they are already there: result() would block the caller on an
    // unfinished future, and it needs at least one result. Otherwise the choice is dropped without
    // waiting.
    if (!f.isFinished() || f.isCanceled() || f.resultCount() == 0)
        return;
    for (const Unit &u : f.result())
        if (u.sprop_id == spropId) {
            // Goes through pilihUnit so that the lock is checked there.
            pilihUnit(u);
            return;
        }
}

void FormCtx::pilihCaraBayar(const CaraBayar &c)
{
    if (m_form && !locked())
        m_form->_pilihCaraBayar(m_input, c);
}

void FormCtx::pilihCaraBayarId(const QString &consId)
{
    // Payment methods are fetched per project, so without one there is no list to search.
    if (!m_input->proyek())
        return;
    QFuture<QList<CaraBayar>> f = m_master->caraBayar(m_input->proyek()->id);
    if (!f.isFinished() || f.isCanceled() || f.resultCount() == 0)
        return;
    for (const CaraBayar &c : f.result())
        if (c.cons_id == consId) {
            pilihCaraBayar(c);
            return;
        }
}

void FormCtx::muatHarga()
{
    if (m_form)
        m_form->_muatHarga(m_input);
}

void FormCtx::ambilUlangNomor()
{
    if (m_form)
        m_form->_muatNomor(m_input, true);
}

void FormCtx::muatUlangProyek()
{
    if (m_form)
        m_form->_muatUlangProyek();
}

void FormCtx::berubah()
{
    // m_nomor counts from 1 for the title, while the form is given an index from 0: "Penjualan 1"
    // is index 0.
    if (m_form)
        m_form->_saleBerubah(m_nomor - 1);
}

QVariantMap FormCtx::unitDipakai() const
{
    QVariantMap out;
    const auto peta = unitDipakaiPeta();
    for (auto it = peta.cbegin(); it != peta.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QHash<QString, int> FormCtx::unitDipakaiPeta() const
{
    return m_form ? m_form->_unitDipakai(m_input) : QHash<QString, int>();
}

void FormCtx::keTab(int tab)
{
    // The range check comes before the cast to TabForm. The context the form currently shows
    // switches through the form; any other only records the tab in its own input.
    if (m_form && tab >= 0 && tab < 3) {
        if (m_form->ctx() == this)
            m_form->pilihTab(tab);
        else
            m_input->setTab(TabForm(tab));
    }
}

void FormCtx::segarkan(const Kelengkapan &k)
{
    m_kelengkapan = k;
    // True only on the step from sending to failed: a second call with the status still failed
    // finds failed in m_statusTerakhir and stays quiet. The sending state must have been seen by
    // an earlier call, or at construction, for the failure to be noticed.
    const bool gagalKirim = m_statusTerakhir == KirimStatus::sending && m_input->status() == KirimStatus::failed;
    // Stored before the signals, so a handler that leads back here does not raise ditolak twice.
    // ditolak follows tampilanChanged, so its listeners find the display already refreshed.
    m_statusTerakhir = m_input->status();
    Q_EMIT tampilanChanged();
    if (gagalKirim)
        Q_EMIT ditolak();
}

void FormCtx::setTampilMasalah(bool v)
{
    if (v == m_tampilMasalah)
        return;
    m_tampilMasalah = v;
    Q_EMIT tampilMasalahChanged();
    // segmen and the error texts read this flag too, so the whole display is announced and not
    // just the flag.
    Q_EMIT tampilanChanged();
}

bool pindahCtx(QObject *tab, QPointer<FormCtx> &ctx, QMetaObject::Connection &sambungInput, FormCtx *baru,
               const std::function<void()> &tampilan, const std::function<void()> &segarkan,
               const std::function<void()> &lepas)
{
    // False means nothing changed. After true the caller has to do the first refresh itself, as
    // neither tampilan nor segarkan is called here.
    if (baru == ctx)
        return false;
    // Drops every connection from the old context to the tab, including any made elsewhere.
    if (ctx)
        QObject::disconnect(ctx, nullptr, tab, nullptr);
    // The input is a separate sender that the disconnect above does not reach; left connected, the
    // old sale would go on refreshing this tab.
    QObject::disconnect(sambungInput);
    ctx = baru;
    if (baru) {
        QObject::connect(baru, &FormCtx::tampilanChanged, tab, tampilan);
        // Qt clears QPointers before it emits destroyed, so lepas finds ctx already null if that
        // context was still the current one.
        QObject::connect(baru, &QObject::destroyed, tab, lepas);
        sambungInput = QObject::connect(baru->input(), &PenjualanInput::changed, tab, segarkan);
    }
    return true;
}
