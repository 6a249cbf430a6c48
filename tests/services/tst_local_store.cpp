/*
 * Runs the draft store and the answer cache against real files in a temporary folder that is new
 * for every test. Small helpers build sessions and sales and read files back raw, so a test can
 * compare what the store reports with what is on disk. The data folder is global state set by
 * setDirektoriData; init points it at a new place before each run, so a test may switch it without
 * putting it back. Reads and writes hand back futures, and the tests pass these to tunggu for the
 * result, or for the exception that a failed job raised.
 */
#include "draft_store.h"
#include "folder_kecil.h"
#include "local_store.h"
#include "penjualan.h"
#include "uji.h"

#include <QCoroFuture>
#include <QCoroTask>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace localstore;

namespace {

// Every session has the same employee id, so two sessions differ only in company and username.
// Those two form the owner key in drafts.json, for example "QTN|kasir".
UserSession sesi(const char *company, const char *user)
{
    UserSession s;
    s.company = QString::fromLatin1(company);
    s.username = QString::fromLatin1(user);
    s.idKaryawan = QStringLiteral("1");
    return s;
}

// A file that cannot be opened gives an empty array, just as an empty file does, so a caller that
// needs the difference must check for the file itself.
QByteArray isiFile(const QString &nama)
{
    QFile f(_file(nama));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Goes past DraftStore to the raw file, so a test can look at owner keys, draft ids and stored
// times that the list does not show in this form.
Json bacaJson(const QString &nama)
{
    return Json::parse(isiFile(nama).toStdString());
}

// Only the name is filled in beyond the date, which is enough for simpan to count the sale as
// worth keeping. The caller owns the object and hands simpan a bare pointer, so it has to stay
// alive until the save is over.
std::unique_ptr<PenjualanInput> sale(const char *nama)
{
    auto p = std::make_unique<PenjualanInput>(QDate(2026, 1, 10));
    p->nama()->setText(QString::fromLatin1(nama));
    return p;
}

} // namespace

// Qt Test calls the private slots by name: init before every test function and again for every
// data row, and a slot ending in _data to supply the rows of the test it is named after.
class TstLocalStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void kunciCache_data();
    void kunciCache();
    void direktoriDibuat();
    void antrianBerurutanDanTahanGagal();
    void cacheTulisBaca();
    void cacheKunciPanjangDitimpa();
    void sisaTulisanLamaDihapus();
    void simpanDuaPemilik();
    void simpanMelewatiKosongDanTerkirim();
    void dibuatTetapDiubahBergerak();
    void hapusTidakAda();
    void fileRusakDisisihkan();
    void utf8RusakTetapTerbaca_data();
    void utf8RusakTetapTerbaca();
    void jamMundur_data();
    void jamMundur();
    void diskPenuhFileLamaUtuh();
    void simpanSaatFileSedangDibaca();
    void hakAksesPemilik();
    void ringkas();

private:
    // Assigning a new folder destroys the previous one together with its files, so nothing a test
    // wrote can be seen by the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstLocalStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The two levels below the temporary folder do not exist yet. direktoriDibuat depends on that
    // to see them being created.
    setDirektoriData(m_dir->path() + QStringLiteral("/data/salvaro"));
}

void TstLocalStore::kunciCache_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<FormFields>("params");
    QTest::addColumn<QString>("kunci");
    QTest::addColumn<QString>("nama");
    // The key is the prefix, the path and then name=value pairs sorted by name. In the file name a
    // run such as "= " between tag_id and tag_title shrinks to a single '_', and the final '='
    // leaves the '_' before ".json".
    QTest::newRow("tag") << "Tag/getAll"
                         << FormFields{{"tag_id", ""}, {"tag_title", ""}, {"modul", "unit_stock"}}
                         << "QTN Tag/getAll modul=unit_stock tag_id= tag_title="
                         << "cache_QTN_Tag_getAll_modul_unit_stock_tag_id_tag_title_.json";
    // The space after the path stays even when there are no parameters, which is why other tests
    // write keys such as "QTN Tag/getAll " with a trailing space.
    QTest::newRow("tanpa-param") << "Karyawan/getAll" << FormFields{} << "QTN Karyawan/getAll "
                                 << "cache_QTN_Karyawan_getAll_.json";
    // The same fields as the first row in another order must give the same key and file, or one
    // request would be cached twice.
    QTest::newRow("urutan-lain") << "Tag/getAll"
                                 << FormFields{{"modul", "unit_stock"}, {"tag_title", ""}, {"tag_id", ""}}
                                 << "QTN Tag/getAll modul=unit_stock tag_id= tag_title="
                                 << "cache_QTN_Tag_getAll_modul_unit_stock_tag_id_tag_title_.json";
    // Names are ordered by character code, so "B" comes before "b" although it was given second,
    // and the two count as different fields.
    QTest::newRow("huruf-besar-dulu") << "P" << FormFields{{"b", "1"}, {"B", "2"}} << "QTN P B=2 b=1"
                                      << "cache_QTN_P_B_2_b_1.json";
    // Runs of anything else, underscores and letters beyond ASCII included, become one '_'.
    QTest::newRow("selain-ascii") << QStringLiteral(u"Cari/\u00e9__\U0001F600") << FormFields{{"k", QStringLiteral(u"\u00dcn\u00ef9")}}
                                  << QStringLiteral(u"QTN Cari/\u00e9__\U0001F600 k=\u00dcn\u00ef9") << "cache_QTN_Cari_k_n_9.json";
}

void TstLocalStore::kunciCache()
{
    QFETCH(QString, path);
    QFETCH(FormFields, params);
    QFETCH(QString, kunci);
    QFETCH(QString, nama);
    QCOMPARE(ApiCache::kunci(QStringLiteral("QTN"), path, params), kunci);
    QCOMPARE(ApiCache::_nama(kunci), nama);
}

void TstLocalStore::direktoriDibuat()
{
    // Neither setting the folder nor asking for it creates it; the call to _file below does.
    QVERIFY(!QDir(direktoriData()).exists());
    const QString f = _file(QStringLiteral("x.json"));
    QVERIFY(QDir(direktoriData()).exists());
    QCOMPARE(f, QDir(direktoriData()).filePath(QStringLiteral("x.json")));
}

void TstLocalStore::antrianBerurutanDanTahanGagal()
{
    // Both locals are shared by reference with jobs that run elsewhere, so the test must not
    // return before the jobs are done.
    QList<int> urutan;
    QMutex kunci;
    auto catat = [&](int n) {
        // n is copied because it is a parameter of the outer lambda and is gone by the time the
        // queue runs the job.
        return [&, n] {
            QThread::msleep(n == 1 ? 30 : 0); // the first job is the slowest and still finishes first
            QMutexLocker l(&kunci);
            urutan << n;
            return n;
        };
    };
    auto a = _serial(catat(1));
    // The throwing job sits between two good ones: its exception must stay in its own future and
    // not stop the job queued after it.
    auto gagal = _serial([]() -> int { throw std::runtime_error("disk penuh"); });
    auto c = _serial(catat(3));
    // Waiting for the last job first is deliberate. If the queue keeps its order, job 1 has ended
    // by then too, and the list can be read without the mutex.
    QCOMPARE(tunggu(c), 3);
    QCOMPARE(tunggu(a), 1);
    QCOMPARE(urutan, QList<int>({1, 3}));
    bool dilempar = false;
    try {
        // The exception is kept in the future and thrown again on whichever thread waits for it.
        // The test asks only that something is thrown, not of which type.
        gagal.waitForFinished();
    } catch (...) {
        dilempar = true;
    }
    QVERIFY(dilempar);
}

void TstLocalStore::cacheTulisBaca()
{
    const QString kunci = QStringLiteral("QTN Tag/getAll ");
    // A key that was never written is an ordinary miss, reported as an empty optional and not as
    // an exception.
    QVERIFY(!tunggu(ApiCache::baca(kunci)).has_value());
    tunggu(ApiCache::tulis(kunci, "{\"tag\":[]}"));
    const auto t = tunggu(ApiCache::baca(kunci));
    QVERIFY(t.has_value());
    QCOMPARE(t->teks, QByteArray("{\"tag\":[]}"));
    QVERIFY(qAbs(t->waktu.secsTo(QDateTime::currentDateTime())) < 60);
    QVERIFY(!QFile::exists(_file(ApiCache::_nama(kunci)) + QStringLiteral(".tmp")));

    // A big answer is written in slices; it comes back byte for byte, its odd tail too.
    QByteArray besar;
    // The size is 2,621,443 bytes, five times 512 KiB and three more, so it does not divide evenly
    // into blocks of that size.
    besar.reserve(5 * 512 * 1024 + 3);
    // Counting numbers make the content differ from place to place, so a slice that is lost,
    // repeated or swapped shows up in the comparison.
    for (int i = 0; besar.size() < 5 * 512 * 1024 + 3; ++i)
        besar += QByteArray::number(i) + ',';
    // Each round appends several bytes and may overshoot the wanted length, so the end is cut to
    // the exact size.
    besar.truncate(5 * 512 * 1024 + 3);
    tunggu(ApiCache::tulis(kunci, besar));
    QCOMPARE(tunggu(ApiCache::baca(kunci))->teks, besar);
}

// A run killed in the middle of writing an answer left its temporary file; the next run removes
// it once it is an hour old, and nothing else.
void TstLocalStore::sisaTulisanLamaDihapus()
{
    const QString dir = direktoriData();
    QVERIFY(QDir().mkpath(dir));
    // Gives true only if every step worked. The flush has to come before setFileTime, because
    // bytes written out later, on closing, would set the modification time back to now.
    const auto buat = [&dir](const QString &nama, qint64 umurDetik) {
        QFile f(QDir(dir).filePath(nama));
        return f.open(QIODevice::WriteOnly) && f.write("{}") == 2 && f.flush()
            && f.setFileTime(QDateTime::currentDateTime().addSecs(-umurDetik), QFileDevice::FileModificationTime);
    };
    const QStringList hilang{QStringLiteral("cache_QTN_Booking_getAll_.json.k3j9x2"), QStringLiteral("cache_QTN_Customer_getAll_.json.AbC123")};
    // Each name here misses one condition for removal: the first is a leftover but too young, the
    // second is a finished answer, and the others do not belong to the cache at all.
    const QStringList tetap{QStringLiteral("cache_QTN_Booking_getAll_.json.baru"), QStringLiteral("cache_QTN_Booking_getAll_.json"),
                            QStringLiteral("drafts.json.Xy12Z9"), QStringLiteral("drafts.json"), QStringLiteral("catatan.json.lama")};
    for (const QString &n : hilang)
        QVERIFY(buat(n, 2 * 3600));
    // One minute old, against two hours for the rest, which puts it on the other side of the
    // one-hour limit.
    QVERIFY(buat(tetap.at(0), 60));
    for (const QString &n : tetap.mid(1))
        QVERIFY(buat(n, 2 * 3600));

    // The write uses a key that none of the prepared files belongs to, so their removal cannot be
    // a side effect of replacing the same file.
    tunggu(ApiCache::tulis(QStringLiteral("QTN Tag/getAll "), "{\"tag\":[]}"));
    for (const QString &n : hilang)
        QVERIFY2(!QFile::exists(QDir(dir).filePath(n)), qPrintable(n));
    for (const QString &n : tetap)
        QVERIFY2(QFile::exists(QDir(dir).filePath(n)), qPrintable(n));
}

void TstLocalStore::cacheKunciPanjangDitimpa()
{
    // The booking list's key for a period: its file must be replaceable, not only creatable.
    const QString kunci = ApiCache::kunci(
        QStringLiteral("QTN"), QStringLiteral("Booking/getAll"),
        {{"book_cancel", ""}, {"book_id", ""}, {"book_no", ""}, {"book_va", ""}, {"cr_byr", ""}, {"cus_nm", ""},
         {"cus_sumber_id", ""}, {"isHttpStatus", "true"}, {"is_periode", "1"}, {"mrk_nm", ""}, {"prj_id", ""},
         {"res_no_reff", ""}, {"spjns_id", ""}, {"sprop_blok", ""}, {"sprop_cluster", ""}, {"subkategori_id", ""},
         {"tag", ""}, {"tanggal_akhir", "2026-12-15"}, {"tanggal_awal", "2026-11-16"}});
    // The first write creates the file and the second has to replace it; a name that is too long
    // for the replacing step would fail only there.
    tunggu(ApiCache::tulis(kunci, "{\"satu\":1}"));
    bool gagal = false;
    try {
        tunggu(ApiCache::tulis(kunci, "{\"dua\":2}"));
    } catch (const std::exception &) {
        gagal = true;
    }
    QVERIFY(!gagal);
    QCOMPARE(tunggu(ApiCache::baca(kunci))->teks, QByteArray("{\"dua\":2}"));
    // Readable at its start, distinct for every key.
    const QString nama = ApiCache::_nama(kunci);
    QVERIFY(nama.startsWith(QStringLiteral("cache_QTN_Booking_getAll_")));
    // The two keys differ by one day in their very last parameter, so a name made by simply
    // cutting a long key short would be the same for both.
    QVERIFY(nama != ApiCache::_nama(QString(kunci).replace(QStringLiteral("2026-11-16"), QStringLiteral("2026-11-17"))));
}

void TstLocalStore::simpanDuaPemilik()
{
    // The usernames are equal on purpose: the owner is company and user together, so these two
    // must not share drafts.
    DraftStore a(sesi("QTN", "kasir"));
    DraftStore b(sesi("ABC", "kasir"));
    auto p = sale("Budi");
    auto q = sale("Sari");
    QCOMPARE(tunggu(a.simpan({p.get()})), 1);
    QCOMPARE(tunggu(b.simpan({q.get()})), 1);
    // A copy of the other owner's raw entry, compared again after the next save, because a save
    // rewrites the one file that holds everybody's drafts.
    const Json milikB = bacaJson(QStringLiteral("drafts.json"))["ABC|kasir"];

    p->nama()->setText(QStringLiteral("Budi Santoso"));
    // The same sale keeps its draft id, so this save updates the draft and the list below still
    // has one entry.
    QCOMPARE(tunggu(a.simpan({p.get()})), 1);
    QVERIFY(bacaJson(QStringLiteral("drafts.json"))["ABC|kasir"] == milikB);

    const QList<Draf> daftarA = tunggu(a.list());
    QCOMPARE(daftarA.size(), 1);
    QCOMPARE(daftarA[0].nama(), "Budi Santoso");
    QCOMPARE(daftarA[0].id, p->draftId());
    QCOMPARE(tunggu(b.list()).at(0).nama(), "Sari");
}

void TstLocalStore::simpanMelewatiKosongDanTerkirim()
{
    DraftStore s(sesi("QTN", "kasir"));
    auto terkirim = sale("Lama");
    // Saved while not yet sent, so there is a draft on disk that the later save has to deal with.
    QCOMPARE(tunggu(s.simpan({terkirim.get()})), 1);

    QSignalSpy revisi(DraftRevisi::instance(), &DraftRevisi::revisiChanged);
    const int sebelum = DraftStore::revisi();
    auto kosong = std::make_unique<PenjualanInput>(QDate(2026, 1, 10));
    auto isi = sale("Baru");
    terkirim->setStatus(KirimStatus::success);
    // Only the filled, unsent sale counts. The empty one is passed over, and the one now marked as
    // sent also loses its earlier draft, which is why the list below holds a single entry.
    QCOMPARE(tunggu(s.simpan({kosong.get(), terkirim.get(), isi.get()})), 1);
    // The counter goes up once per save, not once per sale. It is polled because the rise need not
    // be visible the moment the future is done.
    QTRY_COMPARE(DraftStore::revisi(), sebelum + 1);

    const QList<Draf> daftar = tunggu(s.list());
    QCOMPARE(daftar.size(), 1);
    QCOMPARE(daftar[0].id, isi->draftId());

    // A sale emptied after it was saved keeps its last saved version.
    isi->nama()->setText(QString());
    QCOMPARE(tunggu(s.simpan({isi.get()})), 0);
    QCOMPARE(tunggu(s.list()).at(0).nama(), "Baru");
}

void TstLocalStore::dibuatTetapDiubahBergerak()
{
    DraftStore s(sesi("QTN", "kasir"));
    auto lama = sale("Lama");
    auto baru = sale("Baru");
    tunggu(s.simpan({lama.get()}));
    // A few milliseconds between saves keep the two change times apart; with equal times the order
    // of the list would prove nothing.
    QTest::qWait(5);
    tunggu(s.simpan({baru.get()}));
    QCOMPARE(tunggu(s.list()).at(0).id, baru->draftId());

    const Json sebelum = bacaJson(QStringLiteral("drafts.json"))["QTN|kasir"][lama->draftId().toStdString()];
    QTest::qWait(5);
    lama->hp()->setText(QStringLiteral("0812"));
    tunggu(s.simpan({lama.get()}));
    const Json sesudah = bacaJson(QStringLiteral("drafts.json"))["QTN|kasir"][lama->draftId().toStdString()];
    QVERIFY(sesudah["dibuat"] == sebelum["dibuat"]);
    QVERIFY(sesudah["diubah"] != sebelum["diubah"]);
    QCOMPARE(tunggu(s.list()).at(0).id, lama->draftId()); // newest change first
    // Local time without a zone, with three or six digits after the point: 09:00:00.000 and
    // 09:00:00.000999 both fit, four digits do not.
    QVERIFY(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"))
                .match(QString::fromStdString(sesudah["diubah"].get<std::string>()))
                .hasMatch());
}

void TstLocalStore::hapusTidakAda()
{
    DraftStore s(sesi("QTN", "kasir"));
    auto p = sale("Budi");
    tunggu(s.simpan({p.get()}));
    const int sebelum = DraftStore::revisi();
    // Deleting an unknown id is no error and removes nothing, yet it still raises the revision by
    // one like any other write.
    tunggu(s.hapus({QStringLiteral("tidak-ada")}));
    QTRY_COMPARE(DraftStore::revisi(), sebelum + 1);
    QCOMPARE(tunggu(s.list()).size(), 1);
    tunggu(s.hapus({p->draftId()}));
    QVERIFY(tunggu(s.list()).isEmpty());
}

void TstLocalStore::fileRusakDisisihkan()
{
    DraftStore s(sesi("QTN", "kasir"));
    // Deep nesting would overflow the stack wherever the value is copied or written out again.
    const QByteArray dalam = R"({"QTN|kasir":{"d1":{"data":{"hp":)" + QByteArray(5000, '[') + QByteArray(5000, ']')
                             + "}}}}";
    // The number is well-formed JSON but beyond the range of a double, which ends near 1.8e308.
    const QByteArray raksasa = R"({"QTN|kasir":{"d1":{"data":{"terminUm":1e999}}}})";
    // Four kinds of damage: valid JSON that is not an object, text that does not parse, nesting
    // 5000 deep, and a number that does not fit.
    for (const QByteArray &isi : {QByteArray("[1,2,3]"), QByteArray("{rusak"), dalam, raksasa}) {
        QFile f(_file(QStringLiteral("drafts.json")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(isi);
        f.close();
        QVERIFY(tunggu(s.list()).isEmpty());

        auto p = sale("Budi");
        // Reading only reported no drafts; the save that follows must keep the damaged bytes under
        // another name before it writes a new file.
        QCOMPARE(tunggu(s.simpan({p.get()})), 1);
        const QStringList aside = QDir(direktoriData()).entryList({QStringLiteral("drafts.json.rusak-*")});
        QVERIFY(!aside.isEmpty());
        QFile simpan(QDir(direktoriData()).filePath(aside.last()));
        QVERIFY(simpan.open(QIODevice::ReadOnly));
        QCOMPARE(simpan.readAll(), isi);
        QCOMPARE(tunggu(s.list()).size(), 1);
        // Cleared in each round, so that the last name found in the next round belongs to that
        // round's content.
        for (const QString &n : aside)
            QFile::remove(QDir(direktoriData()).filePath(n));
    }
}

void TstLocalStore::utf8RusakTetapTerbaca_data()
{
    QTest::addColumn<QByteArray>("buruk");
    QTest::newRow("dua-byte-asing") << QByteArray("\xff\xfe");
    QTest::newRow("lanjutan-tanpa-awal") << QByteArray("\x80");
    // 0xE2 announces three bytes and only two are there. The "d" that follows must be kept and not
    // taken for the third.
    QTest::newRow("urutan-terpotong") << QByteArray("\xe2\x82");
    // In UTF-8 this byte also announces a sequence of three, so the letters after it are the ones
    // at risk.
    QTest::newRow("latin1") << QByteArray("\xe9");
}

// Bytes that are not UTF-8 in one name cost neither that draft nor any other: every draft of every
// user reads, the bad bytes as U+FFFD, and the file as it was is kept aside when it is written anew.
void TstLocalStore::utf8RusakTetapTerbaca()
{
    QFETCH(QByteArray, buruk);
    const QByteArray jam = R"("dibuat":"2026-01-05T09:00:00.000","diubah":"2026-01-05T09:00:00.000")";
    // Put together as raw bytes, because a QString could not carry the invalid ones into the file.
    const QByteArray isi = R"({"QTN|kasir":{"d1":{)" + jam + R"(,"data":{"nama":"Bu)" + buruk + R"(di"}},)"
                           R"("d2":{"dibuat":"2026-01-05T09:00:00.000","diubah":"2026-01-05T10:00:00.000",)"
                           R"("data":{"nama":"Sari"}}},"ABC|admin":{"d3":{)" + jam + R"(,"data":{"nama":"Tono"}}}})";
    {
        QFile f(_file(QStringLiteral("drafts.json")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(isi);
    }
    DraftStore s(sesi("QTN", "kasir"));
    const QList<Draf> daftar = tunggu(s.list());
    QCOMPARE(daftar.size(), 2);
    // Sari was changed at 10:00 and the damaged draft at 09:00, so the newer one is listed first.
    QCOMPARE(daftar[0].nama(), QStringLiteral("Sari"));
    // How many U+FFFD stand in the middle depends on the bad bytes, so only the start and the end
    // of the name are checked.
    QVERIFY2(daftar[1].nama().startsWith(QStringLiteral("Bu\uFFFD")), qPrintable(daftar[1].nama()));
    QVERIFY(daftar[1].nama().endsWith(QStringLiteral("\uFFFDdi")));
    QCOMPARE(tunggu(DraftStore(sesi("ABC", "admin")).list()).size(), 1);

    auto p = sale("Budi");
    QCOMPARE(tunggu(s.simpan({p.get()})), 1);
    const QStringList aside = QDir(direktoriData()).entryList({QStringLiteral("drafts.json.rusak-*")});
    QCOMPARE(aside.size(), 1);
    {
        QFile simpan(QDir(direktoriData()).filePath(aside.first()));
        QVERIFY(simpan.open(QIODevice::ReadOnly));
        QCOMPARE(simpan.readAll(), isi);
    }
    QVERIFY(QFile::remove(QDir(direktoriData()).filePath(aside.first())));

    // Nothing was lost on the way, and the new file reads as it is.
    QCOMPARE(tunggu(s.list()).size(), 3);
    QCOMPARE(tunggu(DraftStore(sesi("ABC", "admin")).list()).at(0).nama(), QStringLiteral("Tono"));
    QVERIFY(bacaJson(QStringLiteral("drafts.json")).is_object());
    tunggu(s.simpan({p.get()}));
    // The first copy was removed above, so a new one could only come from this save; the file is
    // valid by now and must not be set aside again.
    QVERIFY(QDir(direktoriData()).entryList({QStringLiteral("drafts.json.rusak-*")}).isEmpty());
}

void TstLocalStore::jamMundur_data()
{
    QTest::addColumn<QString>("dibuat");
    QTest::addColumn<QString>("diubahLain");
    // Times ahead of this machine's clock stand for a clock that was set back after they were saved.
    QTest::newRow("draf-sendiri-dibuat-nanti") << QStringLiteral("2099-03-01T08:00:00.000")
                                              << QStringLiteral("2026-01-05T09:00:00.000");
    QTest::newRow("draf-lain-diubah-nanti") << QStringLiteral("2026-01-05T09:00:00.000")
                                           << QStringLiteral("2099-03-01T08:00:00.000");
    // The other draft's time lies 999 microseconds past the millisecond, so a time worked out in
    // whole milliseconds could end up behind it.
    QTest::newRow("keduanya-nanti-mikro") << QStringLiteral("2099-03-01T08:00:00.000")
                                         << QStringLiteral("2099-03-01T08:00:00.000999");
}

// A draft edited after the clock was set back is never changed before it was made, and it still
// comes first as the draft changed last.
void TstLocalStore::jamMundur()
{
    QFETCH(QString, dibuat);
    QFETCH(QString, diubahLain);
    DraftStore s(sesi("QTN", "kasir"));
    auto p = sale("Budi");
    Json all;
    // Stored under the sale's own draft id, so the save below updates this entry and has to cope
    // with its time in 2099.
    all["QTN|kasir"][p->draftId().toStdString()] = Json{{"dibuat", dibuat.toStdString()},
                                                        {"diubah", dibuat.toStdString()},
                                                        {"data", p->toJson()}};
    all["QTN|kasir"]["lain"] = Json{{"dibuat", "2026-01-05T09:00:00.000"},
                                    {"diubah", diubahLain.toStdString()},
                                    {"data", Json{{"nama", "Sari"}}}};
    // Called directly and not through a save, which would stamp its own times. No job of this test
    // is queued yet, so nothing else is writing the file.
    DraftStore::_tulisSemua(all);

    p->hp()->setText(QStringLiteral("0812"));
    QCOMPARE(tunggu(s.simpan({p.get()})), 1);
    const Json e = bacaJson(QStringLiteral("drafts.json"))["QTN|kasir"][p->draftId().toStdString()];
    // The creation time stays as it was even though it lies in the future; it is the change time
    // that has to move up to it or past it.
    QCOMPARE(QString::fromStdString(e["dibuat"].get<std::string>()), dibuat);
    const QList<Draf> daftar = tunggu(s.list());
    QCOMPARE(daftar.size(), 2);
    QCOMPARE(daftar[0].id, p->draftId());
    QVERIFY(daftar[0].diubah >= daftar[0].dibuat);
    QVERIFY(daftar[0].diubah >= daftar[1].diubah);
    QVERIFY(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"))
                .match(QString::fromStdString(e["diubah"].get<std::string>()))
                .hasMatch());
}

void TstLocalStore::simpanSaatFileSedangDibaca()
{
    // Windows will not replace a file someone has open: a reader on another thread or in another
    // program holding the drafts for a moment must not fail the save.
    DraftStore s(sesi("QTN", "kasir"));
    auto p = sale("Budi");
    QCOMPARE(tunggu(s.simpan({p.get()})), 1);
    // Held by pointer so that the file can be closed in the middle of the test, by destroying it,
    // while the save is still pending.
    auto pembaca = std::make_unique<QFile>(_file(QStringLiteral("drafts.json")));
    QVERIFY(pembaca->open(QIODevice::ReadOnly));
    auto q = sale("Sari");
    // The future is kept and not waited for at once, so that the release of the reader can be
    // arranged first.
    QFuture<int> simpan = s.simpan({p.get(), q.get()});
    QTimer::singleShot(150, [&pembaca] { pembaca.reset(); });
    QCOMPARE(tunggu(simpan), 2);
#ifdef Q_OS_WIN
    QVERIFY(!pembaca); // it did have to wait for the reader
#endif
    QCOMPARE(tunggu(s.list()).size(), 2);
}

void TstLocalStore::diskPenuhFileLamaUtuh()
{
    FolderKecil folder(64);
    // Not every machine can provide such a folder; the test is then skipped with the reason and
    // does not fail.
    if (!folder.siap())
        QSKIP(folder.alasan());
    setDirektoriData(folder.path() + QStringLiteral("/salvaro"));
    DraftStore a(sesi("QTN", "kasir"));
    DraftStore b(sesi("QTN", "kasir2"));
    auto p = sale("Budi");
    auto q = sale("Sari");
    QCOMPARE(tunggu(a.simpan({p.get()})), 1);
    QCOMPARE(tunggu(b.simpan({q.get()})), 1);
    const QString kunci = QStringLiteral("QTN Tag/getAll ");
    tunggu(ApiCache::tulis(kunci, "{\"tag\":[1]}"));
    const QByteArray drafSebelum = isiFile(QStringLiteral("drafts.json"));

    // Small writes stay in the file's buffer until the commit: the failure shows only there.
    folder.penuhi();
    auto r = sale("Rina");
    // A long address makes the new content clearly larger than the old, so it cannot fit into
    // whatever little space is left.
    r->alamat()->setText(QString(900, u'a'));
    // Turns the exception that tunggu throws for a failed job into a plain true, so one helper
    // serves both the draft save and the cache write.
    auto gagal = [](auto f) {
        try {
            tunggu(f);
        } catch (const std::exception &) {
            return true;
        }
        return false;
    };
    QVERIFY(gagal(a.simpan({p.get(), r.get()})));
    // Leading spaces are allowed in JSON, so this answer is large and still valid: only the lack
    // of space can make it fail.
    QVERIFY(gagal(ApiCache::tulis(kunci, QByteArray(1000, ' ') + "{\"tag\":[2]}")));
    QCOMPARE(isiFile(QStringLiteral("drafts.json")), drafSebelum);
    QCOMPARE(tunggu(ApiCache::baca(kunci))->teks, QByteArray("{\"tag\":[1]}"));
    // The two files are drafts.json and the one cached answer.
    QCOMPARE(QDir(direktoriData()).entryList(QDir::Files).size(), 2); // no temporary file left either

    // The next save once there is room again keeps every draft, other users' too.
    folder.lepas();
    // The same two sales as in the failed save, which shows that the failure left neither the
    // sales nor the store unusable.
    QCOMPARE(tunggu(a.simpan({p.get(), r.get()})), 2);
    QCOMPARE(tunggu(a.list()).size(), 2);
    QCOMPARE(tunggu(b.list()).size(), 1);
    // A file cut short by the full disk would have been taken for damaged and set aside by this
    // save.
    QVERIFY(QDir(direktoriData()).entryList({QStringLiteral("drafts.json.rusak-*")}).isEmpty());
}

void TstLocalStore::hakAksesPemilik()
{
#ifdef Q_OS_WIN
    QSKIP("the per-user folder of Windows is private already");
#else
    // The mask keeps the permission bits along with setuid, setgid and sticky, so an unexpected
    // special bit fails the test too. A failed stat gives -1, which equals no mode.
    auto mode = [](const QString &path) {
        struct stat st = {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // A folder and a file left with the usual modes (by an earlier version) are closed too.
    const QString lama = m_dir->path() + QStringLiteral("/lama");
    QVERIFY(QDir().mkpath(lama));
    QVERIFY(::chmod(QFile::encodeName(lama).constData(), 0755) == 0);
    QFile f(lama + QStringLiteral("/drafts.json"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{}");
    f.close();
    QVERIFY(::chmod(QFile::encodeName(f.fileName()).constData(), 0644) == 0);

    // First a folder that the store has to create, then one that exists with open modes. The list
    // is built before the loop starts, so changing the data folder inside it does not affect the
    // first entry.
    for (const QString &dir : {direktoriData(), lama}) {
        setDirektoriData(dir);
        const QString kunci = QStringLiteral("QTN Tag/getAll ");
        tunggu(ApiCache::tulis(kunci, "{}"));
        auto p = sale("Budi");
        DraftStore s(sesi("QTN", "kasir"));
        QCOMPARE(tunggu(s.simpan({p.get()})), 1);
        // Owner only: 0700 for the folder, which needs the execute bit to be entered, and 0600 for
        // the files.
        QCOMPARE(mode(dir), 0700);
        QCOMPARE(mode(_file(QStringLiteral("drafts.json"))), 0600);
        QCOMPARE(mode(_file(ApiCache::_nama(kunci))), 0600);
    }
#endif
}

void TstLocalStore::ringkas()
{
    DraftStore s(sesi("QTN", "kasir"));
    auto p = sale("Budi");
    // Amounts are typed with dots between the thousands; the total below is 100,000,000 + 500,000
    // = 100,500,000.
    p->hargaStandar()->setText(QStringLiteral("100.000.000"));
    p->biayaLain()->setText(QStringLiteral("500.000"));
    p->setGagal(QStringLiteral("Unit sudah dibooking"));
    // A failed sale is still kept as a draft, unlike one that was sent, and its reason has to
    // survive the trip through the file.
    p->setStatus(KirimStatus::failed);
    tunggu(s.simpan({p.get()}));
    const Draf d = tunggu(s.list()).at(0);
    QCOMPARE(d.gagal(), std::optional<QString>(QStringLiteral("Unit sudah dibooking")));
    QCOMPARE(d.proyek(), "");
    const DraftStore::Ringkas r = DraftStore::Ringkas::dari(d);
    QVERIFY(!r.lengkap);
    QCOMPARE(r.total, qint64(100500000));
    QCOMPARE(r.jumlahMasalah, 6 + 2 + 0); // no project, NIK, phone, profession, agent, coordinator; unit, payment
}

// Needs no display, since it starts only a core application. The moc file is included below
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TstLocalStore)
#include "tst_local_store.moc"
