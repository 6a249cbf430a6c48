/*
 * Backs a form tab by reading the sale input through a guarded context pointer and turning it into
 * display texts, checks and pickers. Much of the work runs through _segarkan(), which looks for a
 * registered customer with the typed identity number, reloads the profession suggestions when the
 * project changes, and then emits diperbarui(). The loads are asynchronous, so their answers are
 * compared with the current project or read from the current future before use. Operations that
 * change the sale write to input() first and call the context's berubah() afterwards. Without a
 * context the getters return empty or false values.
 */
#include "tab_konsumen.h"

#include "errors.h"

#include <QPromise>

using namespace Qt::StringLiterals;

namespace {

template<typename T>
QFuture<T> tanpaData()
{
    // The promise is started, failed and finished before its future is handed out, so a caller
    // gets an ordinary failed load instead of one that stays pending. The future shares the
    // promise's state and therefore outlives this local object.
    QPromise<T> p;
    p.start();
    p.setException(std::make_exception_ptr(ApiException(u"Formulir sudah ditutup."_s)));
    p.finish();
    return p.future();
}

// Joins the searchable fields with spaces. Identity number, phone, code and address take part as
// well as the name, so a picker search can match a customer by street.
QString teksKonsumen(const Konsumen &k)
{
    return QStringList{k.cus_nm, k.cus_identitas, k.cus_hp, k.cus_kd, k.cus_alm}.join(u' ');
}

BarisPicker barisKonsumen(const Konsumen &k)
{
    QStringList ket;
    // Empty parts are skipped so that no separator is left dangling: with only a phone number the
    // second line is just that number, with both it is "identity  ·  phone".
    for (const QString &s : {k.cus_identitas, k.cus_hp})
        if (!s.isEmpty())
            ket << s;
    return {k.cus_nm, ket.join(u"  ·  "_s), k.cus_kd, {}};
}

} // namespace

TabKonsumenController::TabKonsumenController(QObject *parent)
    : QObject(parent)
{
}

PenjualanInput *TabKonsumenController::input() const
{
    return m_ctx ? m_ctx->input() : nullptr;
}

void TabKonsumenController::setCtx(FormCtx *ctx)
{
    // The three callbacks differ in weight: the first only announces new values, the second
    // recomputes the match and the suggestions, the third detaches from the context. When
    // pindahCtx returns false, nothing is announced or reloaded.
    if (!pindahCtx(this, m_ctx, m_sambungInput, ctx, [this] { Q_EMIT diperbarui(); }, [this] { _segarkan(); },
                   [this] { setCtx(nullptr); }))
        return;
    Q_EMIT ctxChanged();
    _segarkan();
}

bool TabKonsumenController::terhubung() const
{
    return input() && !input()->konsumenId().isEmpty();
}

QString TabKonsumenController::subjudul() const
{
    if (terhubung())
        return u"Konsumen terdaftar · "_s + input()->konsumenKode();
    return u"Isi manual atau cari yang sudah terdaftar"_s;
}

bool TabKonsumenController::adaProyek() const
{
    return input() && input()->proyek().has_value();
}

bool TabKonsumenController::bisaPilih() const
{
    // adaProyek() must come first: it is true only with a live context, which makes the m_ctx
    // access behind it valid.
    return adaProyek() && !m_ctx->locked();
}

QString TabKonsumenController::nikTerdaftar() const
{
    // A sent sale can no longer take the registered customer: no hint with "Gunakan" then.
    if (!m_nikCocok || !m_ctx || m_ctx->locked())
        return {};
    // The two-argument arg() fills both places in one pass, so a customer name that itself
    // contains "%2" is not expanded again.
    return u"NIK ini sudah terdaftar atas nama %1 (%2)."_s.arg(m_nikCocok->cus_nm, m_nikCocok->cus_kd);
}

QString TabKonsumenController::marketingTeks() const
{
    if (!input() || !input()->marketing())
        return {};
    const MarketingItem &m = *input()->marketing();
    return m.kry_group.isEmpty() ? m.kry_nm : m.kry_nm + u"  ·  "_s + m.kry_group;
}

QString TabKonsumenController::koordinatorTeks() const
{
    return input() && input()->koordinator() ? input()->koordinator()->nama : QString();
}

QString TabKonsumenController::hintMarketing() const
{
    return adaProyek() ? u"Pilih marketing"_s : u"Pilih proyek dulu"_s;
}

QString TabKonsumenController::hintKoordinator() const
{
    return adaProyek() ? u"Pilih koordinator"_s : u"Pilih proyek dulu"_s;
}

QString TabKonsumenController::galatMarketing() const
{
    return input() && !input()->marketing() ? u"Pilih marketing"_s : QString();
}

QString TabKonsumenController::galatKoordinator() const
{
    if (!input())
        return {};
    const auto &k = input()->koordinator();
    // A coordinator with a name but no id still appears in koordinatorTeks(), yet counts as not
    // chosen here.
    return !k || k->id.isEmpty() ? u"Pilih koordinator"_s : QString();
}

QStringList TabKonsumenController::saring(const QStringList &daftar, const QString &q)
{
    // An empty or blank query matches everything, so it yields the first 8 entries. A query of "
    // Gu " becomes "gu" and finds "Guru".
    const QString kunci = q.trimmed().toLower();
    QStringList hasil;
    for (const QString &s : daftar) {
        if (kunci.isEmpty() || s.toLower().contains(kunci))
            hasil << s;
        // Tested after each entry, so the scan stops as soon as the eighth match is in and long
        // lists are not read to the end.
        if (hasil.size() == 8)
            break;
    }
    return hasil;
}

std::optional<Konsumen> TabKonsumenController::_cariNik() const
{
    // A QFuture that was never assigned reports itself finished and cancelled, so this test also
    // covers the time before the first load. It keeps result() from blocking on a running load.
    if (!input() || !m_konsumen.isFinished() || m_konsumen.isCanceled())
        return std::nullopt;
    const QString k = input()->nik()->text().trimmed();
    try {
        const QList<Konsumen> daftar = m_konsumen.result();
        // The comparison is exact and only the typed side is trimmed. If two customers share a
        // number, the first in the list wins.
        for (const Konsumen &c : daftar)
            if (c.cus_identitas == k)
                return c;
    } catch (...) {
        // A failed list shows no notice.
    }
    return std::nullopt;
}

void TabKonsumenController::_muatKonsumen(const QString &prj)
{
    // A failed load (a future that finished cancelled) is asked for again: the master data forgets it.
    if (prj == m_prjKonsumen && m_konsumen.isValid() && !(m_konsumen.isFinished() && m_konsumen.isCanceled()))
        return;
    m_prjKonsumen = prj;
    m_konsumen = m_ctx->master()->konsumen(prj);
    // A finished future needs no continuation, because _segarkan() reads it right after this call.
    // Otherwise the continuation runs _segarkan() again, which finds the same project loaded,
    // skips the request and does the lookup. If the project changed meanwhile, that lookup uses
    // the newer m_konsumen, not the late list. A failure triggers no refresh, so it cannot start a
    // loop of retries.
    if (!m_konsumen.isFinished()) {
        QPointer<TabKonsumenController> self(this);
        m_konsumen.then(this, [self](const QList<Konsumen> &) { if (self) self->_segarkan(); })
            .onFailed(this, [] {});
    }
}

void TabKonsumenController::_muatSaran()
{
    const QString prj = adaProyek() ? input()->proyek()->id : QString();
    if (prj == m_prjSaran)
        return;
    // The project is recorded and the old suggestions are cleared before the request, so the view
    // does not offer the previous project's entries while the new ones load, and repeated
    // refreshes do not send a second request.
    m_prjSaran = prj;
    m_saran = {};
    Q_EMIT saranChanged();
    if (prj.isEmpty() || !m_ctx || !m_ctx->master())
        return;
    QPointer<TabKonsumenController> self(this);
    m_ctx->master()
        ->saranProfesi(prj)
        .then(this,
              [self, prj](const MasterData::SaranProfesi &s) {
                  // Drops late answers: if the sale moves from project A to B before A's answer
                  // arrives, m_prjSaran is already B and A's lists are ignored.
                  if (!self || self->m_prjSaran != prj)
                      return;
                  self->m_saran = s;
                  Q_EMIT self->saranChanged();
              })
        .onFailed(this, [self, prj] {
            // Forgotten, so the next change of the form asks again.
            if (self && self->m_prjSaran == prj)
                self->m_prjSaran.clear();
        });
}

void TabKonsumenController::_segarkan()
{
    // Starts empty on each refresh, so an earlier match disappears once the customer is linked,
    // the project is removed or the number gets shorter than 10 characters. That minimum also
    // keeps an empty number from matching customers without one.
    std::optional<Konsumen> cocok;
    if (input() && !terhubung() && adaProyek() && input()->nik()->text().trimmed().size() >= 10
        && m_ctx->master()) {
        _muatKonsumen(input()->proyek()->id);
        cocok = _cariNik();
    }
    m_nikCocok = cocok;
    _muatSaran();
    Q_EMIT diperbarui();
}

void TabKonsumenController::gunakanNik()
{
    if (!m_nikCocok || !input() || terhubung())
        return;
    // A copy, because _segarkan() reassigns m_nikCocok; a reference would dangle if a refresh ran
    // while the customer is being applied.
    const Konsumen k = *m_nikCocok;
    input()->pilihKonsumen(k);
    m_ctx->berubah();
}

void TabKonsumenController::lepas()
{
    if (!input() || m_ctx->locked())
        return;
    input()->lepasKonsumen(false);
    m_ctx->berubah();
}

void TabKonsumenController::samaAlamat()
{
    if (!input() || m_ctx->locked())
        return;
    input()->alamatSurat()->setText(input()->alamat()->text());
    m_ctx->berubah();
}

void TabKonsumenController::berubah()
{
    if (m_ctx)
        m_ctx->berubah();
}

PickerCari *TabKonsumenController::pickerKonsumen()
{
    if (!bisaPilih())
        return nullptr;
    const Proyek prj = *input()->proyek();
    // The picker's callbacks hold guarded pointers and a copied project id instead of this
    // controller, since the dialog may outlive the form. If the master data is gone, load returns
    // the failed future from tanpaData().
    QPointer<MasterData> md = m_ctx->master();
    QPointer<FormCtx> ctx = m_ctx;
    PickerCariT<Konsumen>::Pengaturan p;
    p.title = u"Cari Konsumen"_s;
    p.subtitle = prj.nama;
    p.hint = u"Nama, NIK, no. HP, atau kode konsumen…"_s;
    p.load = [md, id = prj.id] { return md ? md->konsumen(id) : tanpaData<QList<Konsumen>>(); };
    p.searchText = teksKonsumen;
    p.itemBuilder = barisKonsumen;
    // The lock is tested again at the moment of choosing, because it may have been set after the
    // picker was opened.
    p.saatPilih = [ctx](const Konsumen &k) {
        if (!ctx || ctx->locked())
            return;
        ctx->input()->pilihKonsumen(k);
        ctx->berubah();
    };
    return new PickerCariT<Konsumen>(std::move(p));
}

PickerCari *TabKonsumenController::pickerMarketing()
{
    if (!bisaPilih())
        return nullptr;
    const Proyek prj = *input()->proyek();
    QPointer<MasterData> md = m_ctx->master();
    QPointer<FormCtx> ctx = m_ctx;
    PickerCariT<MarketingItem>::Pengaturan p;
    p.title = u"Pilih Marketing"_s;
    p.subtitle = prj.nama;
    p.hint = u"Cari nama marketing atau grup…"_s;
    p.load = [md, id = prj.id] { return md ? md->marketing(id) : tanpaData<QList<MarketingItem>>(); };
    p.loadGroups = [md] { return md ? md->grupMarketing() : tanpaData<QStringList>(); };
    p.groupOf = [](const MarketingItem &m) { return m.kry_group; };
    // The superior's name is part of the search text, so typing a coordinator finds the marketing
    // people under that name.
    p.searchText = [](const MarketingItem &m) {
        return m.kry_nm + u' ' + m.kry_group + u' ' + m.atasan_nm;
    };
    p.itemBuilder = [](const MarketingItem &m) {
        return BarisPicker{m.kry_nm, m.atasan_nm.isEmpty() ? QString() : u"Koordinator: "_s + m.atasan_nm, {},
                           m.kry_group};
    };
    p.saatPilih = [ctx](const MarketingItem &m) {
        if (!ctx || ctx->locked())
            return;
        ctx->input()->pilihMarketing(m);
        ctx->berubah();
    };
    return new PickerCariT<MarketingItem>(std::move(p));
}

PickerCari *TabKonsumenController::pickerKoordinator()
{
    if (!bisaPilih())
        return nullptr;
    const Proyek prj = *input()->proyek();
    QPointer<MasterData> md = m_ctx->master();
    QPointer<FormCtx> ctx = m_ctx;
    PickerCariT<Koordinator>::Pengaturan p;
    p.title = u"Pilih Koordinator Marketing"_s;
    p.subtitle = prj.nama;
    p.hint = u"Cari nama koordinator…"_s;
    p.load = [md, id = prj.id] { return md ? md->koordinator(id) : tanpaData<QList<Koordinator>>(); };
    p.searchText = [](const Koordinator &k) { return k.nama; };
    p.itemBuilder = [](const Koordinator &k) { return BarisPicker{k.nama, {}, {}, {}}; };
    p.saatPilih = [ctx](const Koordinator &k) {
        if (!ctx || ctx->locked())
            return;
        ctx->input()->setKoordinator(k);
        ctx->berubah();
    };
    return new PickerCariT<Koordinator>(std::move(p));
}
