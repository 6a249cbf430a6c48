// The fast reader of the big lists (customers, units, marketing) against the reference reader:
// the same records, top-level object and faults; and the sort by a text.
#include "master.h"
#include "pembaca_daftar.h"

#include <QTest>
#include <QThread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// How a reading ends, comparable across readers: the records, or the kind of failure.
template<typename T>
struct Bacaan
{
    // Holds the records converted up to the end of the reading; emptied when the text does not
    // parse.
    QList<T> daftar;
    // The top-level object as the reader returns it, used to check "status", "message" and other
    // members outside the list.
    Json kepala;
    QString akhir; // "", a noted fault, or the kind of error thrown
    bool operator==(const Bacaan &) const = default;
};

// Produces the expected result: every element becomes a Json value and then a record through
// T::fromJson, in the order received.
template<typename T>
Bacaan<T> lewatRujukan(const QByteArray &teks, const char *kunci)
{
    Bacaan<T> b;
    std::string cacat;
    try {
        // A fault in the list does not throw but is written to cacat, so kepala is still filled
        // and a refusal can be read from it.
        b.kepala = uraiDaftar(teks, kunci, [&](const Json &e) { b.daftar.append(T::fromJson(e)); }, &cacat);
        b.akhir = QString::fromStdString(cacat);
    } catch (const Json::parse_error &) {
        // Elements may have been appended before the error was met. They are dropped, so that both
        // readers compare equal whenever both fail to parse.
        b = {{}, {}, u"parse_error"_s};
    }
    return b;
}

// Brings the fast reader's result into the same form; besirIris sets where it cuts the list into
// slices and must not affect the outcome.
template<typename T>
Bacaan<T> lewatCepat(const QByteArray &teks, const char *kunci, size_t besarIris)
{
    Bacaan<T> b;
    try {
        UraiJawaban u = uraiDaftarCepat<T>(teks, kunci, besarIris);
        b.kepala = u.kepala;
        // No fault becomes an empty text, the same as an untouched cacat in the reference reading.
        b.akhir = QString::fromStdString(u.cacat.value_or(std::string()));
        // Comes last because ambilDaftar takes the records out of u; the object and the fault were
        // copied before.
        b.daftar = ambilDaftar<T>(u);
    } catch (const Json::parse_error &) {
        b = {{}, {}, u"parse_error"_s};
    }
    return b;
}

// The list is read in slices: each answer is also read in slices of one byte (cut after every
// element, and inside texts and nested lists wherever "}," or "}]" stands there) and of a few.
template<typename T>
void bandingkan(const QByteArray &teks, const char *kunci)
{
    const Bacaan<T> rujukan = lewatRujukan<T>(teks, kunci);
    // 256 << 10 is 262144 bytes, which takes the short texts here in one slice. The small sizes
    // then force cuts in the middle of them.
    for (const size_t besarIris : {size_t(256) << 10, size_t(1), size_t(7), size_t(60)}) {
        const Bacaan<T> cepat = lewatCepat<T>(teks, kunci, besarIris);
        const QByteArray iris = "irisan " + QByteArray::number(qulonglong(besarIris)) + ": ";
        // Compared first, since a different ending explains differences in the records. QVERIFY2
        // leaves only this helper, so the caller has to ask whether the test failed.
        QVERIFY2(cepat.akhir == rujukan.akhir, iris + cepat.akhir.toUtf8() + " / " + rujukan.akhir.toUtf8());
        QVERIFY2(cepat.daftar.size() == rujukan.daftar.size(), iris + QByteArray::number(cepat.daftar.size()));
        // The sizes are known to be equal by now, so one index serves both lists.
        for (qsizetype i = 0; i < rujukan.daftar.size(); ++i)
            QVERIFY2(cepat.daftar[i] == rujukan.daftar[i], iris + "rekaman " + QByteArray::number(i));
        QVERIFY2(cepat.kepala == rujukan.kepala, iris + QByteArray::fromStdString(cepat.kepala.dump()));
    }
}

// Runs `f` with this thread on one processor, where the reader maps each block itself instead of
// handing it to helper threads; false where a thread cannot be pinned.
template<typename F>
bool diSatuProsesor(F &&f)
{
#ifdef Q_OS_LINUX
    cpu_set_t semula, satu;
    // Without the present set of processors it could not be restored afterwards, so nothing is
    // changed and f does not run.
    if (sched_getaffinity(0, sizeof semula, &semula) != 0)
        return false;
    CPU_ZERO(&satu);
    // Picks the first processor this thread may already use: from an allowed set of 2 and 3 it
    // takes 2. A fixed number could name one that is not allowed.
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &semula)) {
            CPU_SET(i, &satu);
            break;
        }
    sched_setaffinity(0, sizeof satu, &satu);
    // Asked while the thread is pinned, this tells whether Qt now sees one processor. It is read
    // before f runs, and f runs either way.
    const bool satuInti = QThread::idealThreadCount() == 1;
    f();
    // Restored so that the following tests use several threads again.
    sched_setaffinity(0, sizeof semula, &semula);
    return satuInti;
#else
    // On other systems f is not run at all, and the false result lets the caller say so.
    Q_UNUSED(f);
    return false;
#endif
}

// Long lists are converted block by block on several threads.
QByteArray panjang(const char *kunci, const QString &elemen, int n)
{
    // Builds an answer with n elements made from one pattern, where %1 becomes the index and %2
    // the index modulo 7. Small repeating values give many equal texts, while the index keeps each
    // record distinct.
    QByteArray t = QByteArray(R"({"status":true,")") + kunci + R"(":[)";
    for (int i = 0; i < n; ++i)
        t += (i ? u","_s : QString()).toUtf8() + elemen.arg(i).arg(i % 7).toUtf8();
    return t + "]}";
}

} // namespace

class TstPembacaDaftar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sama_data();
    void sama();
    void teksRekamanBerdiriSendiri();
    void urutTeks_data();
    void urutTeks();
};

// A row holds only the list's key and the raw answer. No expected records are written down,
// because the reference reader supplies them.
void TstPembacaDaftar::sama_data()
{
    QTest::addColumn<QString>("kunci");
    QTest::addColumn<QByteArray>("teks");
    const QString k = u"daftarcustomer"_s, u = u"daftarView"_s, m = u"daftarMarketing"_s;
    QTest::newRow("konsumen: hp dari telepon, angka, null, spasi") << k << QByteArray(R"({"status":true,"daftarcustomer":[
        {"cus_id":"1","cus_nm":" Budi ","cus_hp":"","cus_telp":"022","cus_profesi":"PNS","lain":[1]},
        {"cus_id":2,"cus_nm":"A\"n\u00e9","cus_hp":null,"cus_telp":812,"cus_npwp":1.5e3,"cus_alm":true}],"jumlah":2})");
    QTest::newRow("konsumen: ASCII dan bukan ASCII bercampur, kendali di tepi") << k << QByteArray(R"({"daftarcustomer":[
        {"cus_id":"1","cus_kd":"\tK1\n","cus_nm":"Zoë","cus_hp":" ","cus_mail":"a@b","cus_alm":"\r\n","cus_npwp":"\f12\/3 ",
         "cus_identitas":"\bX\b","cus_profesi_desc":"\u000bY","cus_alm_surat":" Jl. Émile "},
        {"cus_id":"2"},{"cus_id":"","cus_kd":" "},{"cus_id":" 3\t","cus_kd":"Ü"}]})");
    // Repeated names are shared through a table that keeps only the first bytes of each.
    QTest::newRow("konsumen: nama berulang, panjang, awalan sama") << k << QByteArray(R"({"daftarcustomer":[
        {"cus_id":"1","cus_nm":"Raden Mas Bagus Hadikusumo Wijaya","cus_profesi":"Raden Mas Bagus Hadikusumo Wijaya"},
        {"cus_id":"2","cus_nm":"Raden Mas Bagus Hadikusumo Wijoyo","cus_profesi":"PNS"},
        {"cus_id":"3","cus_nm":"Raden Mas Bagus Hadikusumo Wijaya","cus_profesi":"PNS "},
        {"cus_id":"4","cus_nm":"Ani","cus_profesi":"Ana"},{"cus_id":"5","cus_nm":"Ana","cus_profesi":"Ani"},
        {"cus_id":"6","cus_nm":"Raden Mas Bagus Hadikusumo Wijoyo","cus_profesi":""}]})");
    // A member that occurs twice must be resolved as the reference does, and the members may come
    // in another order from one element to the next.
    QTest::newRow("konsumen: kunci ganda, urutan berganti") << k << QByteArray(R"({"daftarcustomer":[
        {"cus_nm":"A","cus_nm":"B","cus_id":"1"},{"cus_id":"2","cus_nm":"C"}],"status":true})");
    QTest::newRow("konsumen: banyak, beberapa thread")
        << k << panjang("daftarcustomer", uR"({"cus_id":"%1","cus_nm":"Nama %1","cus_profesi":"P%2","cus_hp":"08%1"})"_s, 9001);
    // The same price is given once as the text "485000000.50" and once as the number 485000000.5,
    // and the last element repeats its whole tag list.
    QTest::newRow("unit: tag bersarang, harga angka dan teks") << u << QByteArray(R"({"status":true,"daftarView":[
        {"sprop_id":"1","prop_hrg_std":"485000000.50","subkategori_nama":" - ",
         "tags_list":[{"tag_id":"3","tag_title":"Hook","tag_color":"#F80"},{"tag_id":"0","tag_title":"-"}]},
        {"sprop_id":"2","prop_hrg_std":485000000.5,"tags_list":null},
        {"sprop_id":"3","tags_list":[]},
        {"sprop_id":"4","tags_list":[{"tag_id":"1"}],"tags_list":[{"tag_id":"2","tag_title":"Dua"}]}]})");
    QTest::newRow("unit: tag dengan escape dan spasi") << u << QByteArray(R"({"daftarView":[
        {"sprop_id":"1","tags_list": [ {"tag_id" : "5", "tag_title":"Sudut \u00e9\/x"} ] }]})");
    QTest::newRow("unit: nilai tag bukan teks, spasi lebar di tepi") << u << QByteArray(R"({"daftarView":[
        {"sprop_id":"1","sprop_blok":" A-1 ","tags_list":[{"tag_id":3,"tag_title":null,"tag_color":true,"x":"y"},
         {"tag_id":" 4 ","tag_title":" Sudut ","tag_color":"#000","x":[]}]},
        {"sprop_id":"2","tags_list":[{"tag_id":"5","tag_title":"Émile ","tag_color":1.5e1}]}]})");
    // Repeats a member with a value of another type, and a tag list with null before or after it,
    // so it shows which of the two each reader keeps.
    QTest::newRow("unit: anggota tag ganda, daftar tag ganda") << u << QByteArray(R"({"daftarView":[
        {"sprop_id":"1","tags_list":[{"tag_id":"1","tag_id":"2","tag_title":"X","tag_title":5}]},
        {"sprop_id":"2","tags_list":[{"tag_id":"1","tag_title":"A"}],"tags_list":null},
        {"sprop_id":"3","tags_list":null,"tags_list":[{"tag_id":"9","tag_title":"B"}]}]})");
    // The escaped key in the second element spells "tag_id", so keys have to be compared after
    // unescaping. The first has an extra member that is an object.
    QTest::newRow("unit: tag dengan anggota objek, kunci ber-escape") << u << QByteArray(R"({"daftarView":[
        {"sprop_id":"1","tags_list":[{"tag_id":"1","tag_title":"A","meta":{"a":[1]}}]},
        {"sprop_id":"2","tags_list":[{"tag_\u0069d":"7","tag_title":"\"Q\""}]}]})");
    QTest::newRow("unit: banyak, beberapa thread")
        << u << panjang("daftarView", uR"({"sprop_id":"%1","sprop_cluster":"C%2","tags_list":[{"tag_id":"%2","tag_title":"T%2"}]})"_s, 5000);
    QTest::newRow("marketing: atasan null dan nol") << m << QByteArray(R"({"status":true,"daftarMarketing":[
        {"kry_id":"9","kry_nm":" Andi ","kry_group":"A","kry_atasan":null,"atasan_nm":null,"kry_hp":"08"},
        {"kry_id":10,"kry_nm":"Budi","kry_atasan":"9","atasan_nm":"Andi","kry_atasan":"0"}]})");
    // Faults are noted as the reference reader notes them, and a refusal stays readable.
    QTest::newRow("unit: tag berupa teks") << u << QByteArray(R"({"status":true,"daftarView":[{"sprop_id":"1","tags_list":"semua"}]})");
    QTest::newRow("unit: tag bukan objek") << u << QByteArray(R"({"daftarView":[{"sprop_id":"1","tags_list":[1]}]})");
    QTest::newRow("unit: tag terlalu dalam") << u << QByteArray(R"({"daftarView":[{"tags_list":[{"a":[[[[[[[[[1]]]]]]]]]}]}]})");
    // The text ends inside a tag, with every bracket around it still open.
    QTest::newRow("unit: tag terpotong") << u << QByteArray(R"({"daftarView":[{"tags_list":[{"tag_id":"1"})");
    // The list's fault and the refusal are both present, and both must survive the reading.
    QTest::newRow("konsumen: daftar berupa teks, ditolak") << k << QByteArray(R"({"status":false,"message":"X","daftarcustomer":""})");
    QTest::newRow("konsumen: elemen bukan objek") << k << QByteArray(R"({"daftarcustomer":[{"cus_id":"1"},2]})");
    QTest::newRow("konsumen: anggota objek") << k << QByteArray(R"({"daftarcustomer":[{"cus_id":"1","cus_nm":{"a":1}}]})");
    // Not JSON from its first character, as when a proxy or web server answers with a page of its
    // own.
    QTest::newRow("marketing: bukan JSON") << m << QByteArray("<html>500</html>");
    // Where a slice may end, and where it only seems to.
    QTest::newRow("konsumen: \"},\" dan \"}]\" di dalam teks") << k << QByteArray(R"({"status":true,"daftarcustomer":[
        {"cus_id":"1","cus_nm":"a},{\"b\":\"c\"}]"} , {"cus_id":"2","cus_nm":"x\\"},{"cus_id":"3","cus_nm":"}]}"} ]
        ,"message":"ok}]"})");
    QTest::newRow("konsumen: daftar kosong, anggota sesudah daftar")
        << k << QByteArray(R"( { "daftarcustomer" : [ ] , "status" : true , "n" : -1.5e2 , "x" : null } )");
    // Here the key is present with null as its value, and in the next row it is absent altogether.
    QTest::newRow("konsumen: daftar null, tanpa anggota lain") << k << QByteArray(R"({"daftarcustomer":null})");
    QTest::newRow("konsumen: objek kosong") << k << QByteArray(R"({})");
    // JSON allows no comma after the last element, and a reader that cuts the list at commas could
    // easily overlook it.
    QTest::newRow("konsumen: koma sesudah elemen terakhir") << k << QByteArray(R"({"daftarcustomer":[{"cus_id":"1"},]})");
    QTest::newRow("konsumen: sampah sesudah daftar") << k << QByteArray(R"({"daftarcustomer":[{"cus_id":"1"}]x})");
    QTest::newRow("konsumen: sampah sesudah jawaban") << k << QByteArray(R"({"daftarcustomer":[{"cus_id":"1"}]} x)");
    QTest::newRow("konsumen: elemen terakhir terpotong") << k << QByteArray(R"({"daftarcustomer":[{"cus_id":"1"},{"cus_id":"2")");
    // C3 opens a two-byte character in UTF-8, but a quotation mark follows. The bad byte stands
    // outside the list, so the top-level object must be checked too.
    QTest::newRow("konsumen: teks kepala tidak utuh UTF-8") << k << QByteArray("{\"message\":\"\xC3\",\"daftarcustomer\":[]}");
    // The fault lies between two good elements and the refusal comes after the list, so reading
    // has to go on past the fault.
    QTest::newRow("konsumen: elemen kedua cacat, lalu penolakan") << k << QByteArray(R"({"daftarcustomer":[{"cus_id":"1"},{"cus_nm":[1]},{"cus_id":"3"}],"status":false})");
    // Each element has several tags, and one title holds the same characters that separate
    // elements, so small slices meet false ends again and again.
    QTest::newRow("unit: tag berganda di tiap elemen")
        << u << panjang("daftarView", uR"({"sprop_id":"%1","tags_list":[{"tag_id":"%2"},{"tag_id":"9","tag_title":"},{"},{"tag_id":"8"}]})"_s, 40);
}

void TstPembacaDaftar::sama()
{
    QFETCH(QString, kunci);
    QFETCH(QByteArray, teks);
    const std::string k = kunci.toStdString();
    // The key decides the record type. The comparison is kept in a lambda because it runs twice,
    // with and without helper threads.
    const auto baca = [&] {
        if (kunci == u"daftarcustomer")
            bandingkan<Konsumen>(teks, k.c_str());
        else if (kunci == u"daftarView")
            bandingkan<Unit>(teks, k.c_str());
        else
            bandingkan<MarketingItem>(teks, k.c_str());
    };
    baca();
    // A failed check in bandingkan has only returned from that helper. Stopping here avoids a
    // second run that would report the same difference again.
    if (QTest::currentTestFailed())
        return;
    // With one processor the reader maps as it reads, in small blocks.
    if (!diSatuProsesor(baca))
        qInfo("satu prosesor tidak dapat dicoba di sini");
}

void TstPembacaDaftar::teksRekamanBerdiriSendiri()
{
    // A record's texts may share their memory; changing one leaves the others as they were, and
    // each ends in a zero as any QString does.
    UraiJawaban u = uraiDaftarCepat<Konsumen>(
        R"({"daftarcustomer":[{"cus_id":"11","cus_kd":"K-1","cus_hp":"0812","cus_alm":" Jl. A "}]})", "daftarcustomer");
    // Takes the records out of u, so the texts have to stay valid by themselves from here on.
    QList<Konsumen> l = ambilDaftar<Konsumen>(u);
    QCOMPARE(l.size(), 1);
    Konsumen k = l.takeFirst();
    // Reads the position just after the last character, which utf16() promises to be zero.
    for (const QString *t : {&k.cus_id, &k.cus_kd, &k.cus_hp, &k.cus_alm})
        QCOMPARE(t->utf16()[t->size()], u'\0');
    // Three kinds of change: growing at the end, overwriting in place and growing at the front. In
    // shared memory, each could damage a neighbour.
    k.cus_kd.append(u"-ubah"_s);
    k.cus_id[0] = u'9';
    k.cus_alm.prepend(u"Di "_s);
    // "11" with its first character replaced gives "91"; the four results show that each change
    // stayed within its own text.
    QCOMPARE(k.cus_id, u"91"_s);
    QCOMPARE(k.cus_kd, u"K-1-ubah"_s);
    QCOMPARE(k.cus_hp, u"0812"_s);
    // The spaces around " Jl. A " were trimmed by the reader, so the prefix joins directly.
    QCOMPARE(k.cus_alm, u"Di Jl. A"_s);
    // The last holder of the shared memory may write past its own text without harm.
    QString hp = std::move(k.cus_hp);
    // Drops the other texts of the record, so that hp alone may still hold the shared memory when
    // it is appended to.
    k = Konsumen{};
    hp.append(u"99"_s);
    QCOMPARE(hp, u"081299"_s);
}

void TstPembacaDaftar::urutTeks_data()
{
    QTest::addColumn<QStringList>("nama");
    QTest::newRow("awalan sama, lebih pendek dulu")
        << QStringList{u"Sri Wahyuni"_s, u"Sri"_s, u"Sri Wahyu"_s, u"Sr"_s, u""_s, u"Sri Wahyuni"_s, u"Sri W"_s};
    QTest::newRow("huruf besar, spasi, angka")
        << QStringList{u"budi"_s, u"Budi"_s, u" Budi"_s, u"Budi2"_s, u"Budi10"_s, u"BUDI"_s};
    // A zero character counts as part of the text: "ab" comes first, then "ab" with a zero, then
    // the one with "c" after it. Treating the zero as the end would make all three equal.
    QTest::newRow("U+0000 dan akhir teks") << QStringList{u"ab"_s, u"ab"_s + QChar(0), u"ab"_s + QChar(0) + u"c"_s, u"a"_s};
    // QString compares UTF-16 units. The character U+1F600 starts with the unit D83D, so it sorts
    // before U+FFFF although its code point is larger.
    QTest::newRow("di luar BMP dan aksen")
        << QStringList{u"Zoë"_s, u"Zoe"_s, QString::fromUtf8("\xF0\x9F\x98\x80x"), u"\uFFFFa"_s, u"Émile"_s, u"Emile"_s};
    QStringList banyak;
    // 37 and 60 share no factor, so all 60 names occur in mixed order, starting 0, 37, 14, and
    // each comes eight or nine times.
    for (int i = 0; i < 500; ++i)
        banyak << u"Nama %1"_s.arg((i * 37) % 60);
    QTest::newRow("banyak kembar: tetap stabil") << banyak;
    // Repeated texts, most of them one shared text each and some equal copies of their own: the
    // copies must still keep their places among the shared ones.
    QStringList berbagi;
    QStringList dasar;
    for (int i = 0; i < 40; ++i)
        dasar << u"Pelanggan Bernama Panjang %1"_s.arg((i * 13) % 40);
    // Every 50th entry is built from the characters and so owns a copy; the others share the
    // memory of their entry in dasar. Each name occurs 15 times.
    for (int i = 0; i < 600; ++i)
        berbagi << (i % 50 == 0 ? QString(dasar[(i * 11) % 40].constData(), dasar[(i * 11) % 40].size())
                               : dasar[(i * 11) % 40]);
    QTest::newRow("kembar berbagi teks, sebagian salinan sendiri") << berbagi;
    QStringList beda;
    // 37 and 400 share no factor, so the 400 names are all different; they have their first 26
    // characters in common, and only the digits after them decide.
    for (int i = 0; i < 400; ++i)
        beda << u"Pelanggan Bernama Panjang %1"_s.arg((i * 37) % 400);
    QTest::newRow("hampir tanpa kembar, awalan panjang sama") << beda;
}

void TstPembacaDaftar::urutTeks()
{
    QFETCH(QStringList, nama);
    // The id keeps the received order, so a stable order is told from one that is not.
    QList<MarketingItem> l;
    // The record's first two members are the id and the name; the rest stay empty, so only the
    // name can decide the order.
    for (qsizetype i = 0; i < nama.size(); ++i)
        l.append(MarketingItem{QString::number(i), nama[i], {}, {}, {}});
    QList<MarketingItem> harap = l;
    // The standard library's stable sort gives the expected order. The function under test is
    // called with a leading :: because this method has the same name and would hide it.
    std::stable_sort(harap.begin(), harap.end(), [](const auto &a, const auto &b) { return a.kry_nm < b.kry_nm; });
    ::urutTeks(l, &MarketingItem::kry_nm);
    // Compares whole records, ids included, so two equal names that changed places are noticed.
    QCOMPARE(l, harap);
}

QTEST_GUILESS_MAIN(TstPembacaDaftar)
#include "tst_pembaca_daftar.moc"
