/*
 * Tests the customer, sale and schedule tabs of the sales form as plain controllers, without their
 * pages, against a simulated back office. One login serves the whole run, while each test gets a
 * new form with two sales and a project that offers the payment methods the tests need. A tab is
 * attached to a sale with setCtx; the test then changes the sale's input or calls the tab, and
 * reads the texts, errors and enabled states derived from it. Lists and prices load
 * asynchronously, so a project has to be chosen and its data awaited before anything that depends
 * on it is checked.
 */
#include "auth_service.h"
#include "bantu.h"
#include "config.h"
#include "credential_store.h"
#include "format.h"
#include "local_store.h"
#include "master_data.h"
#include "navigator.h"
#include "nexorasim.h"
#include "penjualan_form_controller.h"
#include "picker_cari.h"
#include "picker_unit.h"
#include "tab_jadwal.h"
#include "tab_konsumen.h"
#include "tab_penjualan.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

using namespace Qt::StringLiterals;

class TstTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void tanpaProyek();
    void nikTerdaftar_data();
    void nikTerdaftar();
    void gunakanDanLepas();
    void marketingTanpaAtasan();
    void saranProfesi_data();
    void saranProfesi();
    void pemilihKonsumenMenerapkan();
    void konsumenGagalDitanyaLagi();
    void caraBayarBelumDidukung();
    void bantuanHargaNexora();
    void validatorHarga_data();
    void validatorHarga();
    void galatTarifPpn();
    void kprDanJadwal();
    void jadwalKosongDanBookingFee();
    void terkunci();
    void unitDipakaiLainnya();

private:
    void pilihProyek(FormCtx *ctx);
    void pilihUnitDanBayar(FormCtx *ctx, const QString &consId);
    // The form's current sale. It goes through m_form, so it may be called between init and
    // cleanup and not outside them.
    [[nodiscard]] FormCtx *ctx() const { return m_form->ctx(); }

    NexoraSim m_sim;
    // Keeps credentials in memory and is registered by address as the global store, so it has to
    // be unregistered before this object goes.
    KredensialMemori m_kunci;
    QTemporaryDir m_data;
    UserSession m_sesi;
    // Becomes null by itself when cleanup deletes the form.
    QPointer<PenjualanFormController> m_form;
    // Picked anew by init for each test; the helpers below assume it is set.
    Proyek m_proyek;
};

// The order matters: the address, the credential store and the data directory are redirected
// before the login, so that it reaches the simulator and leaves the user's own keys and files
// alone.
void TstTab::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    CredentialStore::setInstance(&m_kunci);
    localstore::setDirektoriData(m_data.path());
    m_sesi = QCoro::waitFor(AuthService().login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;
    QVERIFY(!m_sesi.token.isEmpty());
}

// Both globals point at members of this object, which are about to be destroyed.
void TstTab::cleanupTestCase()
{
    CredentialStore::setInstance(nullptr);
    localstore::setDirektoriData(QString());
}

void TstTab::init()
{
    Navigator::pasang(new Navigator(nullptr));
    // Two sales, because unitDipakaiLainnya needs a second one to hold a unit; the other tests
    // work on the current sale.
    m_form = new PenjualanFormController(m_sesi, 2);
    QVERIFY(ctx());
    const QList<Proyek> daftar = tunggu(m_form->master()->proyek());
    QVERIFY(!daftar.isEmpty());
    // A project with cash or instalments, KPR and a payment method that cannot be sent yet.
    m_proyek = daftar.first();
    for (const Proyek &p : daftar) {
        const QList<CaraBayar> cb = tunggu(m_form->master()->caraBayar(p.id));
        const auto ada = [&](const QString &id) {
            return std::any_of(cb.cbegin(), cb.cend(), [&](const CaraBayar &c) { return c.cons_id == id; });
        };
        // One unsupported method is enough; caraBayarBelumDidukung tries to choose it.
        const bool lain = std::any_of(cb.cbegin(), cb.cend(), [](const CaraBayar &c) { return !c.didukung(); });
        if (ada(u"43"_s) && ada(u"42"_s) && lain) {
            m_proyek = p;
            break;
        }
    }
}

void TstTab::cleanup()
{
    // The tab controllers are locals of the tests, so they are gone before the sale they point to.
    delete m_form;
}

// The choice takes effect once the project data has arrived, so the helper waits for the input to
// hold it. Most lists used by the tabs belong to a project, which is why tests call this first.
void TstTab::pilihProyek(FormCtx *c)
{
    c->pilihProyek(m_proyek.id);
    QTRY_VERIFY(c->input()->proyek().has_value());
}

// Chooses the payment method first and then a unit, since the price depends on both. A unit
// without a price for the method is passed over and the next one tried. On return the input holds
// a unit with its price loaded; otherwise the test is marked as failed.
void TstTab::pilihUnitDanBayar(FormCtx *c, const QString &consId)
{
    const QList<CaraBayar> cb = tunggu(m_form->master()->caraBayar(m_proyek.id));
    for (const CaraBayar &b : cb)
        if (b.cons_id == consId)
            c->pilihCaraBayar(b);
    QVERIFY(c->input()->caraBayar());
    // nexora-sim leaves a few units without a price for cash methods, as a back office does:
    // take the first free unit whose price loads.
    const QList<Unit> units = tunggu(m_form->master()->unit());
    for (const Unit &u : units) {
        // Units of other projects and units already held by a sale of this form cannot be chosen.
        if (u.prj_id != m_proyek.id || c->unitDipakaiPeta().contains(u.sprop_id))
            continue;
        c->pilihUnit(u);
        // The price has to finish loading before its absence means anything.
        QTRY_VERIFY_WITH_TIMEOUT(!c->input()->hargaMuat(), 10000);
        if (c->input()->hargaUnit())
            break;
    }
    QVERIFY(c->input()->unit());
    QVERIFY(c->input()->hargaUnit());
}

// Before a project is chosen the tabs offer no pickers, and the hints say what to do first.
void TstTab::tanpaProyek()
{
    TabKonsumenController k;
    k.setCtx(ctx());
    QVERIFY(!k.bisaPilih());
    QCOMPARE(k.hintMarketing(), u"Pilih proyek dulu"_s);
    QCOMPARE(k.hintKoordinator(), u"Pilih proyek dulu"_s);
    QCOMPARE(k.pickerKonsumen(), nullptr);
    QVERIFY(k.saranProfesi().isEmpty());
    // A complete number gives no notice here, because registered customers are looked up within a
    // project.
    ctx()->input()->nik()->setText(u"3201010101010001"_s);
    QCOMPARE(k.nikTerdaftar(), QString());
    QCOMPARE(k.subjudul(), u"Isi manual atau cari yang sudah terdaftar"_s);

    TabPenjualanController p;
    p.setCtx(ctx());
    QVERIFY(!p.bisaPilihUnit());
    QCOMPARE(p.hintUnit(), u"Pilih proyek dulu"_s);
    QCOMPARE(p.bantuanCaraBayar(), u"Pilih proyek dulu"_s);
    QVERIFY(!p.caraBayarAktif());
    QCOMPARE(p.pickerUnit(), nullptr);
    QCOMPARE(p.bantuanHarga(), u"Terisi otomatis setelah unit & cara bayar dipilih"_s);
}

// The rows name a form of the number and not the number itself, which is known once the
// simulator's customer list has been read.
void TstTab::nikTerdaftar_data()
{
    QTest::addColumn<QString>("bentuk");
    QTest::addColumn<bool>("tampil");
    QTest::newRow("sembilan karakter pertama") << u"9"_s << false;
    QTest::newRow("lengkap") << u"penuh"_s << true;
    QTest::newRow("dengan spasi di sekeliling") << u"spasi"_s << true;
    QTest::newRow("satu karakter di dalam berbeda") << u"beda"_s << false;
}

void TstTab::nikTerdaftar()
{
    QFETCH(QString, bentuk);
    QFETCH(bool, tampil);
    pilihProyek(ctx());
    const QList<Konsumen> daftar = tunggu(m_form->master()->konsumen(m_proyek.id));
    // At least ten characters are needed so that the nine-character row is a true prefix and not
    // the whole number.
    const auto it = std::find_if(daftar.cbegin(), daftar.cend(),
                                 [](const Konsumen &k) { return k.cus_identitas.size() >= 10; });
    QVERIFY(it != daftar.cend());
    // The first customer in list order with that number is the one named.
    const Konsumen k = *std::find_if(daftar.cbegin(), daftar.cend(),
                                     [&](const Konsumen &c) { return c.cus_identitas == it->cus_identitas; });
    QString nik = k.cus_identitas;
    // The last form swaps the fifth character for a 9, or for an 8 if it is a 9 already, so the
    // length stays and the number surely differs: 3201010101010001 would become 3201910101010001.
    if (bentuk == u"9")
        nik = nik.left(9);
    else if (bentuk == u"spasi")
        nik = u"  "_s + nik + u" \t"_s;
    else if (bentuk == u"beda")
        nik[4] = nik.at(4) == u'9' ? u'8' : u'9';

    TabKonsumenController t;
    t.setCtx(ctx());
    ctx()->input()->nik()->setText(nik);
    const QString harap = tampil ? u"NIK ini sudah terdaftar atas nama %1 (%2)."_s.arg(k.cus_nm, k.cus_kd) : QString();
    QTRY_COMPARE(t.nikTerdaftar(), harap);
    if (bentuk == u"9") {
        // The tenth character completes the number and brings the notice.
        ctx()->input()->nik()->setText(k.cus_identitas.left(10));
        // Ten characters are the whole number for some customers and a mere prefix for others; a
        // prefix matches nobody, so a notice is demanded in the first case alone.
        if (k.cus_identitas.size() == 10)
            QTRY_VERIFY(!t.nikTerdaftar().isEmpty());
    }
}

// Linking to a registered customer fills the fields and ends the notice; unlinking drops the link
// but keeps what stands in the fields, including what was typed in between.
void TstTab::gunakanDanLepas()
{
    pilihProyek(ctx());
    const QList<Konsumen> daftar = tunggu(m_form->master()->konsumen(m_proyek.id));
    const Konsumen k = *std::find_if(daftar.cbegin(), daftar.cend(),
                                     [](const Konsumen &c) { return c.cus_identitas.size() >= 10; });
    TabKonsumenController t;
    t.setCtx(ctx());
    PenjualanInput *in = ctx()->input();
    in->nik()->setText(k.cus_identitas);
    QTRY_VERIFY(!t.nikTerdaftar().isEmpty());
    t.gunakanNik();
    QVERIFY(t.terhubung());
    QCOMPARE(t.subjudul(), u"Konsumen terdaftar · "_s + k.cus_kd);
    QCOMPARE(in->nama()->text(), k.cus_nm);
    QCOMPARE(t.nikTerdaftar(), QString());

    // Typed after linking, so its survival shows that unlinking does not put old values back.
    in->hp()->setText(u"0899"_s);
    t.lepas();
    QVERIFY(!t.terhubung());
    QCOMPARE(t.subjudul(), u"Isi manual atau cari yang sudah terdaftar"_s);
    QCOMPARE(in->nama()->text(), k.cus_nm);
    QCOMPARE(in->hp()->text(), u"0899"_s);
    // Unlinked again, the number still belongs to the registered customer.
    QTRY_VERIFY(!t.nikTerdaftar().isEmpty());

    in->alamat()->setText(u"Jl. Melati 3"_s);
    t.samaAlamat();
    QCOMPARE(in->alamatSurat()->text(), u"Jl. Melati 3"_s);

    // Once sent, the sale is locked and offers the registered customer no more.
    in->setStatus(KirimStatus::success);
    QCOMPARE(t.nikTerdaftar(), QString());
    in->setStatus(KirimStatus::draft);
    // Read without waiting, since the customer list is already loaded and the notice depends on
    // the status alone.
    QVERIFY(!t.nikTerdaftar().isEmpty());
}

void TstTab::marketingTanpaAtasan()
{
    pilihProyek(ctx());
    TabKonsumenController t;
    t.setCtx(ctx());
    QCOMPARE(t.galatMarketing(), u"Pilih marketing"_s);
    QCOMPARE(t.hintMarketing(), u"Pilih marketing"_s);
    // The picker is handed over to the caller, so the test owns it and must free it.
    std::unique_ptr<PickerCari> p(t.pickerMarketing());
    QVERIFY(p);
    QCOMPARE(p->judul(), u"Pilih Marketing"_s);
    QCOMPARE(p->subjudul(), m_proyek.nama);
    QTRY_VERIFY_WITH_TIMEOUT(p->termuat(), 10000);
    // The common base does not give out the chosen records; the typed picker is needed to read the
    // superior.
    auto *pm = dynamic_cast<PickerCariT<MarketingItem> *>(p.get());
    QVERIFY(pm);
    // One with a superior fills the coordinator; one without clears it again.
    int dengan = -1;
    // Rows are counted as shown, while item wants the row in the source list; sumber translates
    // between the two. pilih below takes the shown row again.
    for (int i = 0; i < pm->jumlah() && dengan < 0; ++i)
        if (!pm->item(pm->sumber(i)).kry_atasan.isEmpty())
            dengan = i;
    QVERIFY(dengan >= 0);
    QVERIFY(pm->pilih(dengan));
    const MarketingItem m = pm->item(pm->sumber(dengan));
    QCOMPARE(t.koordinatorTeks(), m.atasan_nm);
    QCOMPARE(t.galatKoordinator(), QString());
    QCOMPARE(t.marketingTeks(), m.kry_group.isEmpty() ? m.kry_nm : m.kry_nm + u"  ·  "_s + m.kry_group);

    // A made-up copy without a superior, so the test does not depend on the simulator having such
    // a person. It goes straight to the input, past the picker.
    MarketingItem tanpa = m;
    tanpa.kry_atasan.clear();
    tanpa.atasan_nm.clear();
    ctx()->input()->pilihMarketing(tanpa);
    QCOMPARE(t.koordinatorTeks(), QString());
    QCOMPARE(t.galatKoordinator(), u"Pilih koordinator"_s);
    QCOMPARE(t.galatMarketing(), QString());

    std::unique_ptr<PickerCari> k(t.pickerKoordinator());
    QTRY_VERIFY_WITH_TIMEOUT(k->termuat(), 10000);
    QVERIFY(k->jumlah() > 0);
    QVERIFY(k->pilih(0));
    QCOMPARE(t.galatKoordinator(), QString());
    // A coordinator chosen by hand must leave the marketing person as it was.
    QCOMPARE(ctx()->input()->marketing()->kry_nm, m.kry_nm);
}

void TstTab::saranProfesi_data()
{
    QTest::addColumn<QString>("q");
    QTest::addColumn<QStringList>("harap");
    const QStringList semua{u"Programmer"_s, u"Dosen"_s, u"PROFESIONAL"_s, u"Wiraswasta"_s};
    // An empty search gives the whole list in its own order. Spaces around the search and the case
    // of letters do not count, so " pRo " finds both Programmer and PROFESIONAL.
    QTest::newRow("kosong: semua") << u""_s << semua;
    QTest::newRow("pro, huruf apa saja") << u" pRo "_s << QStringList{u"Programmer"_s, u"PROFESIONAL"_s};
    QTest::newRow("tak ada") << u"xyz"_s << QStringList{};
}

void TstTab::saranProfesi()
{
    QFETCH(QString, q);
    QFETCH(QStringList, harap);
    QCOMPARE(TabKonsumenController::saring({u"Programmer"_s, u"Dosen"_s, u"PROFESIONAL"_s, u"Wiraswasta"_s}, q),
             harap);
    // At most eight, in list order.
    QStringList banyak;
    // All twenty entries match, so the limit alone decides: Pro 0 to Pro 7 remain.
    for (int i = 0; i < 20; ++i)
        banyak << u"Pro %1"_s.arg(i);
    QCOMPARE(TabKonsumenController::saring(banyak, u"pro"_s), banyak.mid(0, 8));
}

void TstTab::pemilihKonsumenMenerapkan()
{
    pilihProyek(ctx());
    TabKonsumenController t;
    t.setCtx(ctx());
    // The suggestions arrive some time after the project is chosen.
    QTRY_VERIFY_WITH_TIMEOUT(!t.saranProfesi().isEmpty(), 10000);
    std::unique_ptr<PickerCari> p(t.pickerKonsumen());
    QCOMPARE(p->judul(), u"Cari Konsumen"_s);
    QCOMPARE(p->hint(), u"Nama, NIK, no. HP, atau kode konsumen…"_s);
    QTRY_VERIFY_WITH_TIMEOUT(p->termuat(), 10000);
    QVERIFY(p->grup().isEmpty());
    // Read before choosing, so that the subtitle is compared with the code the row itself
    // displayed.
    const QString kode = p->data(p->index(0), PickerCari::KananRole).toString();
    QVERIFY(p->pilih(0));
    QCOMPARE(t.subjudul(), u"Konsumen terdaftar · "_s + kode);
}

// A customer list that failed once is asked for again at the next change: the identity notice and
// the profession suggestions come back without rebuilding the page.
void TstTab::konsumenGagalDitanyaLagi()
{
    const QString rute = u"Ctrl_11800_list/list_customer"_s;
    // The list as the back office has it, read through a memo of its own.
    PenjualanFormController lain(m_sesi, 1);
    const QList<Konsumen> daftar = tunggu(lain.master()->konsumen(m_proyek.id));
    const auto k = std::find_if(daftar.cbegin(), daftar.cend(), [](const Konsumen &c) { return c.cus_identitas.size() >= 10; });
    QVERIFY(k != daftar.cend());
    // The read above has already asked for this route, so the wait further down looks for a
    // request beyond this count and not for a first one.
    const qsizetype sebelum = m_sim.requests(rute).size();

    // Every ask fails until the fault is lifted: the form may ask for the list on its own when the
    // project is chosen, before the tab does.
    QVERIFY(m_sim.addFault(QJsonObject{{u"path"_s, rute}, {u"kind"_s, u"html"_s}, {u"status"_s, 500}}));
    pilihProyek(ctx());
    TabKonsumenController t;
    t.setCtx(ctx());
    ctx()->input()->nik()->setText(k->cus_identitas);
    QTRY_VERIFY(m_sim.requests(rute).size() > sebelum);
    // The failed answer is in; nothing is shown for it.
    QTest::qWait(300);
    QCOMPARE(t.nikTerdaftar(), QString());
    QVERIFY(t.saranProfesi().isEmpty());
    m_sim.clearFaults();

    // The added space changes the field, which sets off the new request, but not the number, since
    // spaces around it are ignored.
    ctx()->input()->nik()->setText(k->cus_identitas + u" "_s);
    QTRY_VERIFY_WITH_TIMEOUT(!t.nikTerdaftar().isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!t.saranProfesi().isEmpty(), 10000);
}

void TstTab::caraBayarBelumDidukung()
{
    pilihProyek(ctx());
    TabPenjualanController t;
    t.setCtx(ctx());
    // The methods of the project load after it is chosen; until then the field stays disabled.
    QTRY_VERIFY_WITH_TIMEOUT(t.caraBayarAktif(), 10000);
    QCOMPARE(t.bantuanCaraBayar(), QString());
    QCOMPARE(t.hintUnit(), u"Pilih unit yang tersedia"_s);
    const QVariantList opsi = t.opsiCaraBayar();
    // On failure the message tells how many methods the project really has, which separates a back
    // office without methods from a tab that lost them.
    QVERIFY2(!opsi.isEmpty(), qPrintable(u"%1 cara bayar untuk proyek %2, galat '%3'"_s
                                             .arg(tunggu(m_form->master()->caraBayar(m_proyek.id)).size())
                                             .arg(m_proyek.id, t.bantuanCaraBayar())));
    QString tolak;
    for (const QVariant &v : opsi) {
        const QVariantMap o = v.toMap();
        const QString id = o.value(u"nilai"_s).toString();
        // Unsupported methods stay in the list, marked in their text and disabled, so the user can
        // see that they exist.
        const bool didukung = id == u"42" || id == u"6" || id == u"43";
        QCOMPARE(o.value(u"aktif"_s).toBool(), didukung);
        QCOMPARE(o.value(u"teks"_s).toString().endsWith(u"  (belum didukung)"_s), !didukung);
        if (!didukung)
            tolak = id;
    }
    // Without such an option the refusal below would have nothing to try, so that counts as a
    // failure and not as a pass.
    QVERIFY2(!tolak.isEmpty(), "nexora-sim menawarkan cara bayar yang belum didukung");
    // The project's default stays; the unsupported one is refused.
    const QString sebelum = t.caraBayarId();
    t.pilihCaraBayar(tolak);
    QCOMPARE(t.caraBayarId(), sebelum);
    // The default itself must be another method, otherwise an unchanged id would prove nothing.
    QVERIFY(sebelum != tolak);
}

void TstTab::bantuanHargaNexora()
{
    pilihProyek(ctx());
    TabPenjualanController t;
    t.setCtx(ctx());
    pilihUnitDanBayar(ctx(), u"43"_s);
    PenjualanInput *in = ctx()->input();
    const QString label = in->caraBayar()->cons_label;
    const qint64 harga = in->hargaUnit()->harga;
    // Writes the loaded price in the field's own format with thousands separators, so the field
    // and Nexora's price agree exactly.
    in->hargaStandar()->setText(format::ribuan(harga));
    t.hitungUlangPersen();
    QCOMPARE(t.bantuanHarga(), u"Sesuai harga %1 dari Nexora"_s.arg(label));
    // One digit more and the helper names Nexora's price instead.
    in->hargaStandar()->setText(format::ribuan(harga + 1));
    QCOMPARE(t.bantuanHarga(), u"Harga %1 dari Nexora: %2"_s.arg(label, format::rupiah(harga)));
    QCOMPARE(t.galatHargaStandar(), QString());
    // An emptied price is reported straight away, while a differing one is a matter for the helper
    // text and no error.
    in->hargaStandar()->setText(QString());
    QCOMPARE(t.galatHargaStandar(), u"Wajib diisi"_s);
    QCOMPARE(t.kartuUnit().value(u"blok"_s).toString(), in->unit()->sprop_blok);
    QCOMPARE(t.unitTeks(), in->unit()->sprop_blok + u"  ·  "_s + in->unit()->sprop_cluster + u"  ·  "_s
                               + in->unit()->sprop_type);
}

// Amounts are typed texts with dots for thousands. Each limit is passed by the smallest step where
// possible: a down payment of 100.000.001 on a price of 100.000.000 is one rupiah too much.
void TstTab::validatorHarga_data()
{
    QTest::addColumn<QString>("harga");
    QTest::addColumn<QString>("diskon");
    QTest::addColumn<QString>("uangMuka");
    QTest::addColumn<QString>("diskonUm");
    QTest::addColumn<QString>("bookingFee");
    QTest::addColumn<bool>("termasuk");
    QTest::addColumn<QStringList>("galat"); // diskon, uang muka, diskon um, booking fee
    // The total is 95 million after the discount, the down payment of 20 million fits in it, and
    // 19 million remain after its own discount, enough for a booking fee of 5 million.
    QTest::newRow("semua wajar") << u"100.000.000"_s << u"5.000.000"_s << u"20.000.000"_s << u"1.000.000"_s
                                 << u"5.000.000"_s << true << QStringList{{}, {}, {}, {}};
    // A negative total makes even an empty down payment exceed it, as the rule reads.
    QTest::newRow("diskon melebihi harga") << u"100.000.000"_s << u"100.000.001"_s << u""_s << u""_s << u""_s << true
                                           << QStringList{u"Melebihi harga"_s, u"Melebihi total"_s, {}, {}};
    QTest::newRow("uang muka melebihi total") << u"100.000.000"_s << u""_s << u"100.000.001"_s << u""_s << u""_s
                                              << true << QStringList{{}, u"Melebihi total"_s, {}, {}};
    // The discount leaves 10.000.000 - 10.000.001 = -1 of the down payment, and even an empty
    // booking fee exceeds that. Hence two errors for one wrong amount.
    QTest::newRow("diskon um melebihi uang muka") << u"100.000.000"_s << u""_s << u"10.000.000"_s
                                                  << u"10.000.001"_s << u""_s << true
                                                  << QStringList{{}, {}, u"Melebihi uang muka"_s,
                                                                 u"Melebihi uang muka"_s};
    // An included fee is taken out of the down payment: 3 million less 5 million is below zero.
    // The same amounts pass in the next row, where the fee is paid separately and nothing is taken
    // out.
    QTest::newRow("booking fee termasuk melebihi") << u"100.000.000"_s << u""_s << u"3.000.000"_s << u""_s
                                                   << u"5.000.000"_s << true
                                                   << QStringList{{}, {}, {}, u"Melebihi uang muka"_s};
    QTest::newRow("booking fee tidak termasuk") << u"100.000.000"_s << u""_s << u"3.000.000"_s << u""_s
                                                << u"5.000.000"_s << false << QStringList{{}, {}, {}, {}};
}

void TstTab::validatorHarga()
{
    QFETCH(QString, harga);
    QFETCH(QString, diskon);
    QFETCH(QString, uangMuka);
    QFETCH(QString, diskonUm);
    QFETCH(QString, bookingFee);
    QFETCH(bool, termasuk);
    QFETCH(QStringList, galat);
    TabPenjualanController t;
    t.setCtx(ctx());
    PenjualanInput *in = ctx()->input();
    in->hargaStandar()->setText(harga);
    in->diskon()->setText(diskon);
    t.diskonKePersen();
    in->uangMuka()->setText(uangMuka);
    t.umKePersen();
    in->diskonUm()->setText(diskonUm);
    in->bookingFee()->setText(bookingFee);
    t.setBookingFeeTermasuk(termasuk);
    QCOMPARE(t.galatDiskon(), galat.at(0));
    QCOMPARE(t.galatUangMuka(), galat.at(1));
    QCOMPARE(t.galatDiskonUm(), galat.at(2));
    QCOMPARE(t.galatBookingFee(), galat.at(3));
    // Ties the message to the sum behind it: the booking fee is reported exactly when what is left
    // of the down payment is negative.
    QCOMPARE(in->sisaUm() < 0, !galat.at(3).isEmpty());
    QCOMPARE(t.bantuanBookingFee(), termasuk ? u"Menjadi termin 0 dan mengurangi uang muka"_s
                                             : u"Dibayar terpisah, tidak masuk jadwal bayar"_s);
}

void TstTab::galatTarifPpn()
{
    TabPenjualanController t;
    t.setCtx(ctx());
    PenjualanInput *in = ctx()->input();
    in->hargaStandar()->setText(u"100.000.000"_s);
    t.setPpnAktif(true);
    // A rate typed wrong is told at once, before any send attempt.
    in->ppnPersen()->setText(u"-11"_s);
    t.hitungUlangPersen();
    QCOMPARE(t.galatPpn(), u"Tarif PPN tidak boleh negatif"_s);
    // A refused rate counts as no tax, so a negative amount does not reach the totals.
    QCOMPARE(in->nomPpn(), qint64(0));
    QVERIFY(in->masalah().value(TabForm::penjualan).contains(u"Tarif PPN tidak boleh negatif"_s));
    // The percent sign may be typed along with the number; 12 percent of 100 million is 12
    // million.
    in->ppnPersen()->setText(u"12%"_s);
    t.hitungUlangPersen();
    QCOMPARE(t.galatPpn(), QString());
    QCOMPARE(in->nomPpn(), qint64(12'000'000));
    // An emptied field is told, as every empty field, once problems are shown.
    in->ppnPersen()->setText(QString());
    t.hitungUlangPersen();
    QCOMPARE(t.galatPpn(), QString());
    // The sale is far from complete, so this attempt should not go out; it makes the form start
    // showing its problems.
    m_form->kirimSemua();
    QTRY_VERIFY(ctx()->tampilMasalah());
    t.setCtx(ctx());
    // Makes sure the current sale is still the one edited above, since the message below is read
    // through it.
    QCOMPARE(ctx()->input(), in);
    QCOMPARE(t.galatPpn(), u"Tarif PPN wajib diisi"_s);
}

void TstTab::kprDanJadwal()
{
    pilihProyek(ctx());
    TabPenjualanController t;
    t.setCtx(ctx());
    TabJadwalController j;
    j.setCtx(ctx());
    // Method 42 is the KPR one, for which the labels change and the term count is fixed.
    pilihUnitDanBayar(ctx(), u"42"_s);
    PenjualanInput *in = ctx()->input();
    QVERIFY(in->isKpr());
    QCOMPARE(t.labelSisaAngsuran(), u"Sisa Angsuran (Plafon KPR)"_s);
    QCOMPARE(j.labelAngsuran(), u"Total Plafon KPR"_s);
    QCOMPARE(j.labelTerminAngsuran(), u"Termin KPR"_s);
    QCOMPARE(j.terminAngsuran(), 1);
    QVERIFY(!j.terminAngsuranAktif());
    // The sale keeps its own count of 12 while the tab shows 1 for KPR. The tab's setter is
    // ignored, so 13 ends up in neither, and the 12 is not lost by passing through KPR.
    in->setTerminAngsuran(12);
    j.setTerminAngsuran(13);
    QCOMPARE(j.terminAngsuran(), 1);
    QCOMPARE(in->terminAngsuran(), 12);

    // Instalments instead: the stepper is the instalments' own and steps within 1..120.
    const QList<CaraBayar> cb = tunggu(m_form->master()->caraBayar(m_proyek.id));
    for (const CaraBayar &b : cb)
        if (b.cons_id == u"43")
            t.pilihCaraBayar(b.cons_id);
    // Another method means another price, so both the switch and the end of loading are awaited
    // before the schedule is read.
    QTRY_VERIFY_WITH_TIMEOUT(!in->hargaMuat() && !in->isKpr(), 10000);
    QCOMPARE(t.labelSisaAngsuran(), u"Sisa Angsuran"_s);
    QCOMPARE(j.labelTerminAngsuran(), u"Termin Angsuran"_s);
    QVERIFY(j.terminAngsuranAktif());
    j.setTerminAngsuran(24);
    QCOMPARE(in->terminAngsuran(), 24);
    // One above the upper limit is brought down to 120 and not refused.
    j.setTerminAngsuran(121);
    QCOMPARE(in->terminAngsuran(), 120);
    QCOMPARE(j.rowCount(), int(in->jadwal().size()));
    QCOMPARE(j.subjudulTabel(), QString::number(j.rowCount()) + u" termin"_s);
    // Adds up the rows themselves, so the footer is compared with what the table lists and not
    // with another total of the form.
    qint64 total = 0;
    for (const TerminRow &r : in->jadwal())
        total += r.jumlah;
    QCOMPARE(j.totalJumlah(), format::rupiah(total));
    QCOMPARE(j.totalPpn(), format::ribuan(in->nomPpn()));
    QCOMPARE(j.totalHargaJual(), in->totalHargaJual());
}

void TstTab::jadwalKosongDanBookingFee()
{
    TabJadwalController j;
    // Watches the model while the inputs below change its rows, and fails the test when a signal
    // or index breaks the model rules. Declared after the model, so it goes first.
    QAbstractItemModelTester uji(&j, QAbstractItemModelTester::FailureReportingMode::QtTest);
    j.setCtx(ctx());
    PenjualanInput *in = ctx()->input();
    QCOMPARE(j.rowCount(), 0);
    QCOMPARE(j.subjudulTabel(), u"0 termin"_s);
    QCOMPARE(j.totalUm(), 0);
    QCOMPARE(j.totalAngsuran(), 0);
    QCOMPARE(j.totalHargaJual(), 0);
    QVERIFY(!j.terminUmAktif());

    // A down payment of 20 million with an included fee of 5 million gives the fee a row of its
    // own as term 0 and leaves 15 million for the terms after it.
    in->hargaStandar()->setText(u"100.000.000"_s);
    in->uangMuka()->setText(u"20.000.000"_s);
    in->bookingFee()->setText(u"5.000.000"_s);
    in->setBookingFeeTermasuk(true);
    QVERIFY(j.rowCount() > 1);
    QCOMPARE(j.data(j.index(0), TabJadwalController::TerminRole).toInt(), 0);
    QCOMPARE(j.data(j.index(0), TabJadwalController::JenisRole).toString(), u"Booking Fee"_s);
    QCOMPARE(j.data(j.index(0), TabJadwalController::WarnaRole).toString(), u"warning"_s);
    QCOMPARE(j.data(j.index(1), TabJadwalController::TerminRole).toInt(), 1);
    QCOMPARE(j.data(j.index(1), TabJadwalController::WarnaRole).toString(), u"accentText"_s);
    QVERIFY(j.terminUmAktif());
    // With three terms the down payment fills rows 1 to 3 behind the booking fee, so row 3 is its
    // last.
    j.setTerminUm(3);
    QCOMPARE(in->terminUm(), 3);
    QCOMPARE(j.data(j.index(3), TabJadwalController::JenisRole).toString(), u"Uang Muka"_s);
    QCOMPARE(TabJadwalController::teksPersen(12.5), u"12.50%"_s);

    // No due date before the booking date.
    j.setJatuhTempo(in->tanggal().addDays(-3));
    QCOMPARE(in->jatuhTempo(), in->tanggal());
    j.setJatuhTempo(in->tanggal().addMonths(1));
    // The booking fee is due on the booking date; the first term on the chosen date.
    QCOMPARE(j.data(j.index(1), TabJadwalController::JatuhTempoRole).toString(),
             format::dmy(in->tanggal().addMonths(1)));

    // A fully discounted down payment leaves nothing to spread over terms.
    in->bookingFee()->setText(QString());
    // 20 million less a discount of 20 million is zero, with the booking fee cleared first so that
    // it does not push the rest below zero. The number of terms can then not be changed.
    in->diskonUm()->setText(u"20.000.000"_s);
    QCOMPARE(in->sisaUm(), 0);
    QVERIFY(!j.terminUmAktif());
}

// A sent sale can be read but not changed through any of the three tabs, and a failed one opens
// again for correction.
void TstTab::terkunci()
{
    pilihProyek(ctx());
    TabKonsumenController k;
    k.setCtx(ctx());
    TabPenjualanController p;
    p.setCtx(ctx());
    TabJadwalController j;
    j.setCtx(ctx());
    PenjualanInput *in = ctx()->input();
    in->hargaStandar()->setText(u"100.000.000"_s);
    // Without a down payment the number of terms would be disabled anyway, and its lock could not
    // be seen.
    in->uangMuka()->setText(u"20.000.000"_s);
    QTRY_VERIFY_WITH_TIMEOUT(p.caraBayarAktif(), 10000);
    // Everything is open beforehand, so the refusals below come from the lock and not from missing
    // data.
    QVERIFY(k.bisaPilih() && p.bisaPilihUnit() && j.tanggalAktif() && j.terminUmAktif());

    in->setStatus(KirimStatus::success);
    // Announces the new status to the attached tabs.
    ctx()->berubah();
    QVERIFY(ctx()->locked());
    QVERIFY(!k.bisaPilih());
    QVERIFY(!p.bisaPilihUnit());
    QVERIFY(!p.caraBayarAktif());
    QVERIFY(!j.tanggalAktif());
    QVERIFY(!j.terminUmAktif());
    QVERIFY(!j.terminAngsuranAktif());
    QCOMPARE(k.pickerMarketing(), nullptr);
    // The input itself still takes text set from code. The tab's copy action is what the lock
    // stops, so the mailing address stays empty.
    in->alamat()->setText(u"baru"_s);
    k.samaAlamat();
    QCOMPARE(in->alamatSurat()->text(), QString());
    // The schedule stays visible.
    QVERIFY(j.rowCount() > 0);

    in->setStatus(KirimStatus::failed);
    ctx()->berubah();
    QVERIFY(k.bisaPilih() && p.bisaPilihUnit() && j.tanggalAktif());
}

void TstTab::unitDipakaiLainnya()
{
    // The second sale holds a unit; the first sale's picker shows it taken by "Penjualan 2".
    FormCtx *kedua = m_form->ctxDi(1);
    // Both sales need the same project, or the first one's picker would not list the unit at all.
    pilihProyek(kedua);
    pilihProyek(ctx());
    const QList<Unit> units = tunggu(m_form->master()->unit());
    const Unit u = *std::find_if(units.cbegin(), units.cend(), [&](const Unit &x) { return x.prj_id == m_proyek.id; });
    kedua->pilihUnit(u);
    TabPenjualanController t;
    t.setCtx(ctx());
    std::unique_ptr<PickerUnit> p(t.pickerUnit());
    QTRY_VERIFY_WITH_TIMEOUT(p->termuat(), 10000);
    // Block and cluster narrow the list but need not name one unit, so the row is then found by
    // its id.
    p->setQuery(u.sprop_blok + u' ' + u.sprop_cluster);
    int baris = -1;
    for (int i = 0; i < p->jumlah(); ++i)
        if (p->unitTampil(i).sprop_id == u.sprop_id)
            baris = i;
    QVERIFY(baris >= 0);
    QCOMPARE(p->data(p->index(baris), PickerUnit::DipakaiDiRole).toInt(), 2);
    // The refusal must also leave no trace: the first sale still has no unit afterwards.
    QVERIFY(!p->pilih(baris));
    QVERIFY(!ctx()->input()->unit());
}

QTEST_MAIN(TstTab)
#include "tst_tab.moc"
