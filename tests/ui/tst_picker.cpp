/*
 * Exercises the two list models behind the pickers, PickerCariT and PickerUnit, by driving query,
 * group and filter setters and reading the resulting rows back through model roles. Most tests
 * hand a model callbacks that return finished futures, wait with the QTRY_ macros until termuat()
 * turns true, and then compare. Two tests load from the simulator instead, using the session that
 * initTestCase obtains by logging in. The credential store and data directory are process-wide, so
 * a test that repoints one has to put it back for the tests after it.
 */
#include "auth_service.h"
#include "bantu.h"
#include "config.h"
#include "credential_store.h"
#include "local_store.h"
#include "master_data.h"
#include "nexorasim.h"
#include "picker_cari.h"
#include "picker_unit.h"

#include <QAbstractItemModelTester>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace {

// Gives a load callback a result that is finished at once. Tests still wait for termuat() before
// they read rows, so they do not depend on when the model picks the result up.
template<typename T>
QFuture<T> siap(T nilai)
{
    return QtFuture::makeReadyFuture(std::move(nilai));
}

// Builds a future that ends in an ApiException, whose text the models then show through galat().
// The exception goes in between start() and finish(), and finish() comes before p is destroyed,
// because destroying an unfinished promise cancels its future.
template<typename T>
QFuture<T> gagal(const QString &pesan)
{
    QPromise<T> p;
    p.start();
    p.setException(std::make_exception_ptr(ApiException(pesan)));
    p.finish();
    return p.future();
}

// The first field is the lower-cased name, so names that differ only in case would share it. The
// fourth field is "9" only when a superior is given; otherwise both superior fields stay empty.
MarketingItem mk(const QString &nama, const QString &grup, const QString &atasan = {})
{
    return MarketingItem{nama.toLower(), nama, grup, atasan.isEmpty() ? QString() : u"9"_s, atasan};
}

// The default project "7" matches the project handed to the PickerUnit tests; a unit with another
// value is filtered out. The fixed 36 and 72 are what a search for "36/72" finds, independently of
// tipe: a unit of type 45 matches it too.
Unit unit(const QString &id, const QString &cluster, const QString &blok, const QString &tipe = u"36"_s,
          const QString &kategori = {}, QList<UnitTag> tags = {}, const QString &prj = u"7"_s)
{
    Unit u;
    u.sprop_id = id;
    u.prj_id = prj;
    u.sprop_cluster = cluster;
    u.sprop_blok = blok;
    u.sprop_type = tipe;
    u.sprop_luas_b = u"36"_s;
    u.sprop_luas_t = u"72"_s;
    u.subkategori_nama = kategori;
    u.prop_hrg_std = 350000000;
    u.tags = std::move(tags);
    return u;
}

// Takes the PickerCari base, so it serves the marketing and the customer picker alike. Titles come
// in row order, so comparing the list checks order as well as content.
QStringList tampil(const PickerCari &m)
{
    QStringList l;
    for (int i = 0; i < m.rowCount(); ++i)
        l << m.data(m.index(i), PickerCari::JudulRole).toString();
    return l;
}

QStringList blokTampil(const PickerUnit &m)
{
    QStringList l;
    for (int i = 0; i < m.rowCount(); ++i)
        l << m.data(m.index(i), PickerUnit::BlokRole).toString();
    return l;
}

using PickerMarketing = PickerCariT<MarketingItem>;

// Passing std::nullopt leaves loadGroups unset, which is a different case from a group list that
// is empty. The lambdas hold copies of the lists, so they stay usable after this function returns
// and when a reload calls them again.
PickerMarketing::Pengaturan aturMarketing(QList<MarketingItem> items, std::optional<QStringList> grup)
{
    PickerMarketing::Pengaturan p;
    p.title = u"Pilih Marketing"_s;
    p.subtitle = u"Green Hill"_s;
    p.hint = u"Cari nama marketing atau grup…"_s;
    p.load = [items] { return siap(items); };
    // The spaces between the fields keep one query word from matching across two of them. Because
    // the group is part of the text, typing "beta" finds members of that group without choosing a
    // chip.
    p.searchText = [](const MarketingItem &m) { return m.kry_nm + u' ' + m.kry_group + u' ' + m.atasan_nm; };
    p.itemBuilder = [](const MarketingItem &m) { return BarisPicker{m.kry_nm, {}, {}, m.kry_group}; };
    p.groupOf = [](const MarketingItem &m) { return m.kry_group; };
    if (grup)
        p.loadGroups = [g = *grup] { return siap(g); };
    return p;
}

} // namespace

class TstPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cocok_data();
    void cocok();
    void cariDanGrup();
    void chipGrup_data();
    void chipGrup();
    void barisBerubahTanpaReset();
    void muatGagalLaluCobaLagi();
    void konsumenDariSim();
    void urutUnit();
    void opsiLot();
    void filterUnit();
    void unitDipakai();
    void unitMemuatDanGagal();

private:
    NexoraSim m_sim;
    // CredentialStore is given this object's address, so it has to live until cleanupTestCase
    // takes it out again.
    KredensialMemori m_kunci;
    QTemporaryDir m_data;
    UserSession m_sesi;
};

// The simulator must be running before its address is passed to config, and the in-memory keys and
// temporary directory are installed before the login so that nothing from there on uses the user's
// own. If a check here fails, Qt Test runs none of the test functions.
void TstPicker::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    CredentialStore::setInstance(&m_kunci);
    localstore::setDirektoriData(m_data.path());
    m_sesi = QCoro::waitFor(AuthService().login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;
    QVERIFY(!m_sesi.token.isEmpty());
}

// Detaches the globals from m_kunci and m_data, which are destroyed together with the test object.
void TstPicker::cleanupTestCase()
{
    CredentialStore::setInstance(nullptr);
    localstore::setDirektoriData(QString());
}

// The rows pin down the matching rule: the query is split at whitespace, and each piece must occur
// somewhere in the text, in whatever order and case. "ang gre" matches because both pieces lie
// inside "Anggrek"; "budisan" fails because the text has a space after "Budi". A query of spaces
// has no pieces and so matches everything.
void TstPicker::cocok_data()
{
    QTest::addColumn<QString>("teks");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("hasil");
    QTest::newRow("urutan bebas") << u"A1 Tulip 36 36/72"_s << u"tulip a1"_s << true;
    QTest::newRow("huruf tidak ada") << u"A1 Tulip 36 36/72"_s << u"tulip b"_s << false;
    QTest::newRow("huruf besar kecil") << u"Budi Santoso"_s << u"BUDI"_s << true;
    QTest::newRow("potongan bertumpuk") << u"Anggrek"_s << u"ang gre"_s << true;
    QTest::newRow("spasi ganda dan tab") << u"Budi Santoso"_s << u"  santoso \t budi "_s << true;
    QTest::newRow("hanya spasi") << u"apa saja"_s << u"   "_s << true;
    QTest::newRow("tidak melintasi kata") << u"Budi Santoso"_s << u"budisan"_s << false;
}

void TstPicker::cocok()
{
    QFETCH(QString, teks);
    QFETCH(QString, query);
    QFETCH(bool, hasil);
    QCOMPARE(picker::_cocok(teks, query), hasil);
}

void TstPicker::cariDanGrup()
{
    const QList<MarketingItem> items{mk(u"Ani"_s, u"Alpha"_s, u"Cici"_s), mk(u"Budi"_s, u"Beta"_s),
                                     mk(u"Citra"_s, u"Alpha"_s), mk(u"Dedi"_s, u"Alphabet"_s)};
    MarketingItem dipilih;
    auto p = aturMarketing(items, QStringList{u"Alpha"_s, u"Beta"_s});
    p.saatPilih = [&](const MarketingItem &m) { dipilih = m; };
    PickerMarketing m(p);
    // Attached before the load has been awaited, so the tester also checks the signals that bring
    // the first rows in. It is declared after the model and is therefore destroyed first.
    QAbstractItemModelTester uji(&m);
    QTRY_VERIFY(m.termuat());
    QCOMPARE(m.teksJumlah(), u"4 data"_s);

    // A group is matched exactly: "Alphabet" is not in "Alpha".
    m.setGrupDipilih(u"Alpha"_s);
    QCOMPARE(tampil(m), (QStringList{u"Ani"_s, u"Citra"_s}));
    QCOMPARE(m.teksJumlah(), u"2 data"_s);

    // The superior's name is searched too; spaces around the query do not count.
    m.setQuery(u"  cici  "_s);
    QCOMPARE(m.query(), u"cici"_s);
    QCOMPARE(tampil(m), QStringList{u"Ani"_s});
    // An empty group means no group filter, and a query of spaces trims to empty, so both limits
    // are gone and the four items return.
    m.setGrupDipilih(QString());
    m.setQuery(u"   "_s);
    QCOMPARE(m.jumlah(), 4);

    m.setQuery(u"xyz"_s);
    QCOMPARE(m.jumlah(), 0);
    QCOMPARE(m.teksJumlah(), u"0 data"_s);
    // With no rows left, row 0 does not exist, and pilih() must report false rather than call
    // saatPilih.
    QVERIFY(!m.pilih(0));

    // pilih() takes a row of the filtered list, not a position in items: Budi is items[1] but is
    // now row 0. "Alphabet" contains "bet" but not "beta", so Dedi does not get in the way.
    m.setQuery(u"beta"_s);
    QVERIFY(m.pilih(0));
    QCOMPARE(dipilih.kry_nm, u"Budi"_s);
}

// Chips are the groups found on items, without duplicates and without the empty name. The known
// list only sets their order: "Delta" is known but has no item, so it gets no chip, while "Zeta"
// is unknown and follows the known ones.
void TstPicker::chipGrup_data()
{
    QTest::addColumn<QStringList>("grupItem");
    QTest::addColumn<std::optional<QStringList>>("dikenal");
    QTest::addColumn<QStringList>("chip");
    QTest::newRow("urutan daftar grup, yang tak dikenal sesudahnya")
        << QStringList{u"Gamma"_s, u"Beta"_s, u""_s, u"Zeta"_s, u"Beta"_s, u"Alpha"_s}
        << std::optional(QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Delta"_s})
        << QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Zeta"_s};
    QTest::newRow("tanpa daftar grup: urutan kemunculan")
        << QStringList{u"Gamma"_s, u"Beta"_s, u"Gamma"_s} << std::optional<QStringList>()
        << QStringList{u"Gamma"_s, u"Beta"_s};
    QTest::newRow("tak ada grup sama sekali: tanpa baris")
        << QStringList{u""_s, u""_s} << std::optional(QStringList{u"Alpha"_s}) << QStringList{};
}

void TstPicker::chipGrup()
{
    QFETCH(QStringList, grupItem);
    QFETCH(std::optional<QStringList>, dikenal);
    QFETCH(QStringList, chip);
    QList<MarketingItem> items;
    // size() is read before the append, which gives the distinct names M0, M1 and so on.
    for (const QString &g : grupItem)
        items << mk(u"M"_s + QString::number(items.size()), g);
    PickerMarketing m(aturMarketing(items, dikenal));
    QTRY_VERIFY(m.termuat());
    // The group list comes from its own future, so the chips may reach their final order only
    // after termuat() is already true; hence the second wait.
    QTRY_COMPARE(m.grup(), chip);
}

void TstPicker::barisBerubahTanpaReset()
{
    QList<MarketingItem> items;
    // Every third item from 0 to 297 goes into group A, which makes the 100 rows expected at the
    // end.
    for (int i = 0; i < 300; ++i)
        items << mk(u"Nama %1"_s.arg(i), i % 3 == 0 ? u"A"_s : u"B"_s);
    PickerMarketing m(aturMarketing(items, std::nullopt));
    QAbstractItemModelTester uji(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_VERIFY(m.termuat());
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    // Created after the load, so it counts only removals caused by the searches and the group
    // choice below.
    QSignalSpy hapus(&m, &QAbstractItemModel::rowsRemoved);

    // Typing narrows with row removals; every state must equal a fresh filter of the whole list.
    const QStringList ketik{u"n"_s, u"na"_s, u"nama 1"_s, u"nama 12"_s, u"nama 1"_s, u"nama"_s, u"12 nama"_s, u""_s};
    // The steps both narrow and widen the list. "nama 12" leaves 13 rows (12, 112, 120 to 129 and
    // 212), going back to "nama 1" must restore the dropped rows in their old places, and "12
    // nama" must give the same 13 again.
    for (const QString &q : ketik) {
        m.setQuery(q);
        QStringList harap;
        // Rebuilds the searched text by hand; the trailing space stands where searchText puts the
        // superior's name, which is empty for these items.
        for (const MarketingItem &it : items)
            if (q.trimmed().isEmpty() || picker::_cocok(it.kry_nm + u' ' + it.kry_group + u' ', q))
                harap << it.kry_nm;
        QCOMPARE(tampil(m), harap);
    }
    // Narrowing through a model reset alone would send no rowsRemoved and fail here.
    QVERIFY(hapus.size() > 0);
    m.setGrupDipilih(u"A"_s);
    QCOMPARE(m.jumlah(), 100);
}

void TstPicker::muatGagalLaluCobaLagi()
{
    int panggil = 0;
    auto p = aturMarketing({}, std::nullopt);
    // The first call fails and later ones succeed. The counter is captured by reference, so it
    // also shows that muatUlang() called load exactly once more.
    p.load = [&panggil]() -> QFuture<QList<MarketingItem>> {
        if (++panggil == 1)
            return gagal<QList<MarketingItem>>(u"Tidak dapat terhubung ke server."_s);
        return siap(QList<MarketingItem>{mk(u"Ani"_s, u"A"_s)});
    };
    PickerMarketing m(p);
    m.setQuery(u"ani"_s);
    // Waits on loading() because a failed load never makes termuat() true.
    QTRY_VERIFY(!m.loading());
    QVERIFY(!m.termuat());
    QCOMPARE(m.galat(), u"Tidak dapat terhubung ke server."_s);
    // The count text is empty after a failure, which keeps it apart from "0 data", the text for a
    // search without hits.
    QCOMPARE(m.teksJumlah(), QString());
    QCOMPARE(m.rowCount(), 0);

    // "Coba lagi" asks again; the search typed meanwhile stays.
    m.muatUlang();
    QTRY_VERIFY(m.termuat());
    QCOMPARE(panggil, 2);
    QCOMPARE(m.galat(), QString());
    QCOMPARE(tampil(m), QStringList{u"Ani"_s});
}

void TstPicker::konsumenDariSim()
{
    // The customer search over the simulator's list, as the consumer tab sets it up.
    MasterData md{NexoraApi(m_sesi)};
    // md is declared before the picker because the load callback refers to it and must not outlive
    // it.
    const QList<Proyek> proyek = tunggu(md.proyek());
    QVERIFY(!proyek.isEmpty());
    const QString prj = proyek.first().id;
    PickerCariT<Konsumen>::Pengaturan p;
    p.title = u"Cari Konsumen"_s;
    p.load = [&md, prj] { return md.konsumen(prj); };
    p.searchText = [](const Konsumen &k) {
        return QStringList{k.cus_nm, k.cus_identitas, k.cus_hp, k.cus_kd, k.cus_alm}.join(u' ');
    };
    p.itemBuilder = [](const Konsumen &k) { return BarisPicker{k.cus_nm, k.cus_identitas, k.cus_kd, {}}; };
    PickerCariT<Konsumen> m(p);
    QTRY_VERIFY_WITH_TIMEOUT(m.termuat(), 15000);
    QVERIFY(m.jumlah() > 0);
    // No groupOf was set, so there is nothing to build chips from.
    QVERIFY(m.grup().isEmpty());
    // sumber() turns a visible row into the index that item() expects. The customer is copied, so
    // the searches that follow cannot change it.
    const Konsumen k = m.item(m.sumber(m.jumlah() - 1));
    // Found by identity number, and by two words of the name in reverse order.
    m.setQuery(k.cus_identitas);
    // Checks for presence rather than an exact list, since other customers may match the same
    // text.
    QVERIFY(tampil(m).contains(k.cus_nm));
    const QStringList kata = k.cus_nm.split(u' ', Qt::SkipEmptyParts);
    // A name of one word has no reverse order to test. The query also mixes case and doubles the
    // space, neither of which may matter.
    if (kata.size() >= 2) {
        m.setQuery(kata.last().toUpper() + u"  "_s + kata.first().toLower());
        QVERIFY(tampil(m).contains(k.cus_nm));
    }
}

// Units sort by cluster first and then by block, so "B 1" in Anggrek comes before the Tulip
// blocks. The fifth unit belongs to project "8" and is missing from the rows, the counts and the
// cluster options.
void TstPicker::urutUnit()
{
    const QList<Unit> semua{unit(u"1"_s, u"Tulip"_s, u"A 9"_s), unit(u"2"_s, u"Tulip"_s, u"A 10"_s),
                            unit(u"3"_s, u"Anggrek"_s, u"B 1"_s), unit(u"4"_s, u"Tulip"_s, u"a 1"_s),
                            unit(u"5"_s, u"Anggrek"_s, u"Z 1"_s, u"36"_s, {}, {}, u"8"_s)};
    PickerUnit m({Proyek{u"7"_s, u"Green Hill"_s, 0}, {}, [semua] { return siap(semua); }, {}, {}});
    QTRY_VERIFY(m.termuat());
    // Other projects' units are left out; plain character codes: "A 10" before "A 9", upper case first.
    QCOMPARE(blokTampil(m), (QStringList{u"B 1"_s, u"A 10"_s, u"A 9"_s, u"a 1"_s}));
    QCOMPARE(m.subjudul(), u"Green Hill · 4 unit tersedia"_s);
    QCOMPARE(m.footer(), u"Menampilkan 4 dari 4 unit"_s);
    QCOMPARE(m.opsiCluster(), (QStringList{u"Anggrek"_s, u"Tulip"_s}));
}

void TstPicker::opsiLot()
{
    const UnitTag hook{u"t1"_s, u"Hook"_s, u"#FF0000"_s};
    const UnitTag taman{u"t2"_s, u"Depan Taman"_s, u"#00FF00"_s};
    // Shares its id with taman but has another title, to show which of the two titles is kept.
    const UnitTag tamanLama{u"t2"_s, u"Taman (lama)"_s, u"#00FF00"_s};
    const UnitTag jalan{u"t3"_s, u"Jalan Utama"_s, {}};
    const UnitTag sudut{u"t9"_s, u"Sudut"_s, {}};
    const QList<UnitTag> master{jalan, {u"t5"_s, u"Tidak dipakai"_s, {}}, hook, taman};
    const QList<Unit> units{unit(u"1"_s, u"A"_s, u"1"_s, u"36"_s, {}, {sudut, tamanLama}),
                            unit(u"2"_s, u"A"_s, u"2"_s, u"36"_s, {}, {hook, jalan})};
    // Master order for the ids found on units, then ids the master lacks; the unit's title wins.
    const QList<std::pair<QString, QString>> harap{
        {u"t3"_s, u"Jalan Utama"_s}, {u"t1"_s, u"Hook"_s}, {u"t2"_s, u"Taman (lama)"_s}, {u"t9"_s, u"Sudut"_s}};
    // Traced: the master gives t3, t5, t1, t2; t5 is dropped because no unit carries it, t2 takes
    // the title found on the unit, and t9, absent from the master, goes last.
    QCOMPARE(PickerUnit::_opsiLot(units, master), harap);

    // A failed tag list leaves only the units' own tags, in order of first appearance.
    PickerUnit m({Proyek{u"7"_s, u"P"_s, 0}, {}, [units] { return siap(units); },
                  [] { return gagal<QList<UnitTag>>(u"x"_s); }, {}});
    // The failed tag list does not stop the units from counting as loaded.
    QTRY_VERIFY(m.termuat());
    const QList<std::pair<QString, QString>> tanpaMaster{
        {u"t9"_s, u"Sudut"_s}, {u"t2"_s, u"Taman (lama)"_s}, {u"t1"_s, u"Hook"_s}, {u"t3"_s, u"Jalan Utama"_s}};
    // The tag future settles separately from the units, so the options are waited for on their
    // own.
    QTRY_COMPARE(m.lot(), tanpaMaster);
}

void TstPicker::filterUnit()
{
    const UnitTag hook{u"t1"_s, u"Hook"_s, {}};
    const QList<Unit> units{unit(u"1"_s, u"Tulip"_s, u"A1"_s, u"36"_s, u"Rumah"_s, {hook}),
                            unit(u"2"_s, u"Tulip"_s, u"A2"_s, u"45"_s, u"Rumah"_s),
                            unit(u"3"_s, u"Anggrek"_s, u"B1"_s, u"36"_s, {}, {hook}),
                            unit(u"4"_s, u"Anggrek"_s, u"B2"_s, u"45"_s, u"Ruko"_s)};
    PickerUnit m({Proyek{u"7"_s, u"P"_s, 0}, {}, [units] { return siap(units); },
                  [hook] { return siap(QList<UnitTag>{hook}); }, {}});
    QAbstractItemModelTester uji(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_VERIFY(m.termuat());
    // The unit without a category adds no empty option, and the options are sorted, not listed in
    // order of appearance.
    QCOMPARE(m.opsiKategori(), (QStringList{u"Ruko"_s, u"Rumah"_s}));
    // Row 0 is B1, since Anggrek sorts before Tulip, and it is the unit that has no category.
    QCOMPARE(m.data(m.index(0), PickerUnit::KategoriRole).toString(), QString());

    m.setQuery(u"36/72 tulip"_s);
    QCOMPARE(blokTampil(m), (QStringList{u"A1"_s, u"A2"_s}));
    m.setTipe(u"36"_s);
    QCOMPARE(blokTampil(m), QStringList{u"A1"_s});
    // Category and price are not searched.
    m.setQuery(u"rumah"_s);
    QCOMPARE(m.jumlah(), 0);
    m.setQuery(QString());
    // The type filter "36" is still on, so the tag is combined with it; clearing the query removed
    // only the text.
    m.setTag(u"t1"_s);
    QCOMPARE(blokTampil(m), (QStringList{u"B1"_s, u"A1"_s}));
    m.setKategori(u"Rumah"_s);
    QCOMPARE(blokTampil(m), QStringList{u"A1"_s});
    QCOMPARE(m.footer(), u"Menampilkan 1 dari 4 unit"_s);
    // "Semua" takes away one filter; the others stay.
    m.setKategori(QString());
    QCOMPARE(blokTampil(m), (QStringList{u"B1"_s, u"A1"_s}));
    QCOMPARE(m.tipe(), u"36"_s);
    m.setCluster(u"Tulip"_s);
    QCOMPARE(blokTampil(m), QStringList{u"A1"_s});
}

// The map says unit "1" is used in 2 places. Such a unit stays visible with its count but cannot
// be picked, and the callback does not run; a unit missing from the map reports 0 and can be
// picked.
void TstPicker::unitDipakai()
{
    const QList<Unit> units{unit(u"1"_s, u"Tulip"_s, u"A1"_s), unit(u"2"_s, u"Tulip"_s, u"A2"_s)};
    QString dipilih;
    PickerUnit m({Proyek{u"7"_s, u"P"_s, 0}, {{u"1"_s, 2}}, [units] { return siap(units); }, {},
                  [&](const Unit &u) { dipilih = u.sprop_id; }});
    QTRY_VERIFY(m.termuat());
    QCOMPARE(m.data(m.index(0), PickerUnit::DipakaiDiRole).toInt(), 2);
    QCOMPARE(m.data(m.index(1), PickerUnit::DipakaiDiRole).toInt(), 0);
    QVERIFY(!m.pilih(0));
    QVERIFY(dipilih.isEmpty());
    QVERIFY(m.pilih(1));
    QCOMPARE(dipilih, u"2"_s);
}

void TstPicker::unitMemuatDanGagal()
{
    // Units from the simulator, with the first request refused and no stored answer to fall back on.
    MasterData md2{NexoraApi(m_sesi)};
    const QList<Proyek> daftar = tunggu(md2.proyek());
    QVERIFY(!daftar.isEmpty());
    const Proyek prj = daftar.first();
    QTemporaryDir kosong;
    localstore::setDirektoriData(kosong.path());
    // A count of 1 makes only the first unit request fail, which lets the reload further down
    // succeed.
    QVERIFY(m_sim.addFault({{"path", "Ctrl_11800_list/list_unit_persediaan_tersedia"}, {"kind", "status_false"},
                            {"message", "Data unit tidak tersedia"}, {"count", 1}}));
    MasterData md3{NexoraApi(m_sesi)};
    PickerUnit m({prj, {}, [&md3] { return md3.unit(); }, [&md3] { return md3.tagUnit(); }, {}});
    // Before the units arrive the subtitle is the project name alone and the footer is empty, so
    // no count is shown that is not yet known.
    QCOMPARE(m.subjudul(), prj.nama);
    QVERIFY(m.loading());
    QCOMPARE(m.footer(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!m.loading(), 15000);
    QCOMPARE(m.galat(), u"Data unit tidak tersedia"_s);
    // Set while no units are loaded, so the choice can be checked against real clusters only once
    // the reload has finished.
    m.setCluster(u"tidak ada"_s);

    m.muatUlang();
    QTRY_VERIFY_WITH_TIMEOUT(m.termuat(), 15000);
    // The project's own unit number must agree with the units the picker loaded for it.
    QCOMPARE(m.total(), int(prj.unit));
    QVERIFY(m.subjudul().endsWith(u" unit tersedia"_s));
    // A choice that no longer exists after the reload falls back to "Semua".
    QCOMPARE(m.cluster(), QString());
    QCOMPARE(m.jumlah(), m.total());
    // kosong is deleted when this function ends, so the shared directory has to be put back first.
    localstore::setDirektoriData(m_data.path());
}

// Runs on a QCoreApplication: the models need an event loop for their futures but no display. The
// moc include is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstPicker)
#include "tst_picker.moc"
