/*
 * Backs the sale tab: its texts, error messages and enabled states are worked out from the current
 * context's input whenever they are read. Only the payment methods are held here, together with
 * the project they belong to and their loading or error state. _segarkan() reloads them when
 * needed and then emits diperbarui(). Edits go the other way: they change the input and then call
 * berubah(), which passes the news to the context. Without a context the input is null, the tab
 * counts as locked and the getters fall back to empty or neutral values.
 */
#include "tab_penjualan.h"

#include "errors.h"
#include "format.h"

#include <QPromise>

#include <QCoroFuture>
#include <QCoroTask>

using namespace Qt::StringLiterals;

TabPenjualanController::TabPenjualanController(QObject *parent)
    : QObject(parent)
{
}

PenjualanInput *TabPenjualanController::input() const
{
    return m_ctx ? m_ctx->input() : nullptr;
}

bool TabPenjualanController::locked() const
{
    // No context counts as locked, so the edit guards refuse and need no null test of their own.
    return !m_ctx || m_ctx->locked();
}

void TabPenjualanController::setCtx(FormCtx *ctx)
{
    const auto tampilan = [this] {
        Q_EMIT diperbarui();
        Q_EMIT caraBayarChanged();
    };
    // When pindahCtx() returns false nothing is announced or reloaded here. Of the callbacks, the
    // first only emits the signals, the second also checks the payment methods, and the last drops
    // the context through this same method.
    if (!pindahCtx(this, m_ctx, m_sambungInput, ctx, tampilan, [this] { _segarkan(); }, [this] { setCtx(nullptr); }))
        return;
    Q_EMIT ctxChanged();
    _segarkan();
}

void TabPenjualanController::_segarkan()
{
    // Comes before the signal, so readers of diperbarui() meet the new project's loading state and
    // not the previous project's list.
    _muatCaraBayar();
    Q_EMIT diperbarui();
}

void TabPenjualanController::_muatCaraBayar()
{
    const QString prj = adaProyek() ? input()->proyek()->id : QString();
    // Nothing to do for the same project while its load runs or after it went well. After a
    // failure m_cbGalat is filled, so the next refresh tries again.
    if (prj == m_prjCaraBayar && (m_cbMuat || m_cbGalat.isEmpty()))
        return;
    m_prjCaraBayar = prj;
    // Cleared before the request, so the old project's methods cannot be chosen while the new ones
    // load.
    m_caraBayar.clear();
    m_cbGalat.clear();
    m_cbMuat = !prj.isEmpty() && m_ctx->master();
    Q_EMIT caraBayarChanged();
    if (!m_cbMuat)
        return;
    // The coroutine gets its values as parameters, which are copied into its frame. Captures would
    // live in the temporary lambda, which is gone at the end of this statement while the coroutine
    // is still waiting.
    [](QPointer<TabPenjualanController> self, QFuture<QList<CaraBayar>> f, QString prj) -> QCoro::Task<> {
        QList<CaraBayar> daftar;
        QString galat;
        try {
            daftar = co_await f;
        } catch (...) {
            galat = pesanGalat(std::current_exception(), u"Gagal memuat data"_s);
        }
        // A late answer for a project the sale no longer has is dropped.
        if (!self || self->m_prjCaraBayar != prj)
            co_return;
        // List, error and loading flag are all in place before the signal, since the getters read
        // them together.
        self->m_caraBayar = daftar;
        self->m_cbGalat = galat;
        self->m_cbMuat = false;
        Q_EMIT self->caraBayarChanged();
    }(QPointer<TabPenjualanController>(this), m_ctx->master()->caraBayar(prj), prj);
}

bool TabPenjualanController::adaProyek() const
{
    return input() && input()->proyek().has_value();
}

bool TabPenjualanController::bisaPilihUnit() const
{
    return adaProyek() && !locked();
}

QString TabPenjualanController::unitTeks() const
{
    if (!input() || !input()->unit())
        return {};
    const Unit &u = *input()->unit();
    return u.sprop_blok + u"  ·  "_s + u.sprop_cluster + u"  ·  "_s + u.sprop_type;
}

QString TabPenjualanController::hintUnit() const
{
    return adaProyek() ? u"Pilih unit yang tersedia"_s : u"Pilih proyek dulu"_s;
}

QString TabPenjualanController::galatUnit() const
{
    // An error needs an open sale; without an input the field is merely empty.
    return input() && !input()->unit() ? u"Pilih unit"_s : QString();
}

QVariantMap TabPenjualanController::kartuUnit() const
{
    if (!input() || !input()->unit())
        return {};
    const Unit &u = *input()->unit();
    QVariantList tags;
    for (const UnitTag &t : u.tags)
        tags.append(QVariantMap{{u"judul"_s, t.tag_title}, {u"warna"_s, t.tag_color}});
    // The price here is the unit's standard price, which can differ from the price entered in the
    // sale.
    return {{u"id"_s, u.sprop_id},
            {u"blok"_s, u.sprop_blok},
            {u"judul"_s, u.sprop_cluster + u" · "_s + u.sprop_type},
            {u"tags"_s, tags},
            {u"luas"_s, u.luas() + u" m²"_s},
            {u"jenis"_s, u.pjns_nm},
            {u"kategori"_s, u.subkategori_nama},
            {u"harga"_s, format::rupiah(u.prop_hrg_std)}};
}

QVariantList TabPenjualanController::opsiCaraBayar() const
{
    QVariantList l;
    for (const CaraBayar &c : m_caraBayar) {
        // An unsupported method stays visible with a note but inactive; pilihCaraBayar() refuses
        // it as well.
        const bool ok = c.didukung();
        l.append(QVariantMap{{u"nilai"_s, c.cons_id},
                             {u"teks"_s, ok ? c.cons_label : c.cons_label + u"  (belum didukung)"_s},
                             {u"aktif"_s, ok}});
    }
    return l;
}

// The first reason that applies wins: no project, then loading, then a failed load. Empty means
// there is nothing to explain.
QString TabPenjualanController::bantuanCaraBayar() const
{
    if (!adaProyek())
        return u"Pilih proyek dulu"_s;
    if (m_cbMuat)
        return u"Memuat cara bayar…"_s;
    if (!m_cbGalat.isEmpty())
        return u"Gagal memuat: "_s + m_cbGalat;
    return {};
}

bool TabPenjualanController::caraBayarAktif() const
{
    return adaProyek() && !m_cbMuat && m_cbGalat.isEmpty() && !locked();
}

QString TabPenjualanController::caraBayarId() const
{
    return input() && input()->caraBayar() ? input()->caraBayar()->cons_id : QString();
}

QString TabPenjualanController::kunciCaraBayar() const
{
    // Changes with the project, the choice or the number of loaded methods: "P1|C2|0" during
    // loading becomes "P1|C2|4" once four have arrived.
    return m_prjCaraBayar + u'|' + caraBayarId() + u'|' + QString::number(m_caraBayar.size());
}

QString TabPenjualanController::galatCaraBayar() const
{
    return input() && !input()->caraBayar() ? u"Pilih cara bayar"_s : QString();
}

QString TabPenjualanController::aksiHarga() const
{
    if (!input())
        return {};
    // A failure comes first and offers a retry; "muat" marks a running load, and empty means no
    // action.
    if (input()->hargaGagal())
        return u"ulang"_s;
    return input()->hargaMuat() ? u"muat"_s : QString();
}

QString TabPenjualanController::bantuanHarga() const
{
    const PenjualanInput *p = input();
    if (!p)
        return {};
    // The order of these cases matters: a running load hides an earlier failure, and hargaUnit()
    // is read further down only after the test that it exists.
    if (p->hargaMuat())
        return u"Mengambil harga dari Nexora…"_s;
    if (p->hargaGagal())
        return u"Harga cara bayar gagal dimuat (%1); memakai harga standar unit"_s.arg(*p->hargaGagal());
    if (!p->unit())
        return u"Terisi otomatis setelah unit & cara bayar dipilih"_s;
    if (!p->hargaUnit())
        return u"Harga standar unit"_s;
    const QString label = p->caraBayar() ? p->caraBayar()->cons_label : QString();
    // Compares the sale's price with the fetched one; if it was changed by hand, the text below
    // names the fetched amount for comparison.
    if (p->harga() == p->hargaUnit()->harga)
        return u"Sesuai harga %1 dari Nexora"_s.arg(label);
    return u"Harga %1 dari Nexora: %2"_s.arg(label, format::rupiah(p->hargaUnit()->harga));
}

QString TabPenjualanController::galatHargaStandar() const
{
    return input() && input()->harga() < 1 ? u"Wajib diisi"_s : QString();
}

QString TabPenjualanController::galatDiskon() const
{
    const PenjualanInput *p = input();
    // The limit includes the additional amount, and reaching it is allowed: with a price of 100
    // and 10 added, a discount of 110 passes and 111 is reported.
    return p && p->nomDiskon() > format::tambah(p->harga(), p->nomTambahan()) ? u"Melebihi harga"_s : QString();
}

QString TabPenjualanController::galatPpn() const
{
    const PenjualanInput *p = input();
    // A field still empty is not called wrong until the form shows its problems. m_ctx can be used
    // here because a non-null input implies a context.
    if (!p || (p->ppnPersen()->text().trimmed().isEmpty() && !m_ctx->tampilMasalah()))
        return {};
    return p->galatPpn();
}

QString TabPenjualanController::galatUangMuka() const
{
    const PenjualanInput *p = input();
    // The down payment may cover the whole total, other costs included; only more than that is an
    // error.
    return p && p->nomUm() > format::tambah(p->subtotal(), p->nomBiayaLain()) ? u"Melebihi total"_s : QString();
}

QString TabPenjualanController::galatDiskonUm() const
{
    const PenjualanInput *p = input();
    return p && p->nomDiskonUm() > p->nomUm() ? u"Melebihi uang muka"_s : QString();
}

QString TabPenjualanController::galatBookingFee() const
{
    // Relies on the remaining down payment going negative; exactly zero is accepted.
    return input() && input()->sisaUm() < 0 ? u"Melebihi uang muka"_s : QString();
}

QString TabPenjualanController::bantuanBookingFee() const
{
    if (!input())
        return {};
    return input()->bookingFeeTermasuk() ? u"Menjadi termin 0 dan mengurangi uang muka"_s
                                         : u"Dibayar terpisah, tidak masuk jadwal bayar"_s;
}

QString TabPenjualanController::labelSisaAngsuran() const
{
    return input() && input()->isKpr() ? u"Sisa Angsuran (Plafon KPR)"_s : u"Sisa Angsuran"_s;
}

qint64 TabPenjualanController::totalHargaJual() const
{
    // The same sum that limits the down payment in galatUangMuka(), so the two must change
    // together.
    return input() ? format::tambah(input()->subtotal(), input()->nomBiayaLain()) : 0;
}

PickerUnit *TabPenjualanController::pickerUnit()
{
    // Also guarantees the project that is dereferenced below. A null result means that no picker
    // may open.
    if (!bisaPilihUnit())
        return nullptr;
    // The picker can outlive the form, so its callbacks hold QPointers and test them on each call.
    QPointer<MasterData> md = m_ctx->master();
    QPointer<FormCtx> ctx = m_ctx;
    // The argument only conveys the result type. The future returned is already finished with an
    // exception, so a closed form reaches the picker as an ordinary load failure.
    const auto gagal = [](auto contoh) {
        QPromise<decltype(contoh)> p;
        p.start();
        p.setException(std::make_exception_ptr(ApiException(u"Formulir sudah ditutup."_s)));
        p.finish();
        return p.future();
    };
    PickerUnit::Pengaturan p;
    p.proyek = *input()->proyek();
    // A copy taken at opening: units that other sales take later do not show up in this picker.
    p.dipakai = m_ctx->unitDipakaiPeta();
    p.loadUnits = [md, gagal] { return md ? md->unit() : gagal(QList<Unit>()); };
    p.loadTags = [md, gagal] { return md ? md->tagUnit() : gagal(QList<UnitTag>()); };
    p.saatPilih = [ctx](const Unit &u) {
        // Tested again at the moment of picking, since the sale may have been locked while the
        // picker was open.
        if (ctx && !ctx->locked())
            ctx->pilihUnit(u);
    };
    // Created without a parent, so the receiver has to take ownership.
    return new PickerUnit(std::move(p));
}

void TabPenjualanController::pilihCaraBayar(const QString &consId)
{
    // Choosing the current method again is ignored, so it does not go through the context a second
    // time.
    if (locked() || consId == caraBayarId())
        return;
    for (const CaraBayar &c : std::as_const(m_caraBayar)) {
        if (c.cons_id == consId) {
            if (c.didukung())
                m_ctx->pilihCaraBayar(c);
            // Stops at the first match, supported or not, so the loop does not go on over a list
            // that the call may have caused to be reloaded. An id that is not in the list changes
            // nothing.
            return;
        }
    }
}

void TabPenjualanController::muatHarga()
{
    if (m_ctx)
        m_ctx->muatHarga();
}

void TabPenjualanController::hitungUlangPersen()
{
    if (!input())
        return;
    // The input recalculates first and the context hears of it afterwards, so a redraw reads the
    // new amounts. The percentage handlers below keep this order.
    input()->hitungUlangPersen();
    berubah();
}

void TabPenjualanController::diskonDariPersen()
{
    if (!input())
        return;
    input()->diskonDariPersen();
    berubah();
}

void TabPenjualanController::diskonKePersen()
{
    if (!input())
        return;
    input()->diskonKePersen();
    berubah();
}

void TabPenjualanController::umDariPersen()
{
    if (!input())
        return;
    input()->umDariPersen();
    berubah();
}

void TabPenjualanController::umKePersen()
{
    if (!input())
        return;
    input()->umKePersen();
    berubah();
}

void TabPenjualanController::setPpnAktif(bool aktif)
{
    if (!input() || locked())
        return;
    input()->setPpnAktif(aktif);
    // Has to follow the switch; the other way round it would recalculate under the old tax
    // setting.
    input()->hitungUlangPersen();
    berubah();
}

void TabPenjualanController::setBookingFeeTermasuk(bool termasuk)
{
    if (!input() || locked())
        return;
    // Nothing is recalculated from here; the booking fee texts read the new choice the next time
    // they are asked.
    input()->setBookingFeeTermasuk(termasuk);
    berubah();
}

void TabPenjualanController::berubah()
{
    // Emits nothing itself: the edit goes to the context, and without one it ends here.
    if (m_ctx)
        m_ctx->berubah();
}
