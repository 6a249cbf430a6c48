// The booking list page where the view decides: which body block shows, the buttons' states and
// the pinned table header, in an offscreen window.
#include "aplikasi.h"
#include "bootstrap.h"
#include "bantu.h"
#include "lingkungan.h"
#include "booking_list_controller.h"
#include "errors.h"
#include "navigator.h"
#include "plugin_qml.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <QCoroTimer>

using namespace Qt::StringLiterals;

namespace {

// Rows without a date or payment method, named Konsumen 0, Konsumen 1 and so on. None of them
// matches a search for a name such as Budi.
QList<BookingRingkas> banyak(int n)
{
    QList<BookingRingkas> l;
    for (int i = 0; i < n; ++i) {
        Json j;
        j["book_id"] = std::to_string(i);
        j["book_no"] = "BK-" + std::to_string(i);
        j["cus_nm"] = "Konsumen " + std::to_string(i);
        j["book_cancel"] = "0";
        j["status_label"] = "Booking";
        l.append(BookingRingkas::fromJson(j));
    }
    return l;
}

// A list after `tundaMs`, or a failure when there is none.
BookingListController::FungsiMuat muat(std::optional<QList<BookingRingkas>> l, int tundaMs = 0)
{
    // The list lives in the closure and not in the coroutine's own frame, and it is read after the
    // wait. Whoever holds this function therefore has to keep it until the task is done.
    return [l, tundaMs](QString, std::optional<QDate>, std::optional<QDate>) -> QCoro::Task<QList<BookingRingkas>> {
        // Even a delay of 0 goes through the event loop, so the page passes through its loading
        // state before the answer or the failure arrives.
        co_await QCoro::sleepFor(std::chrono::milliseconds(tundaMs));
        if (!l)
            throw ApiException(u"Respon server tidak valid (HTTP 500)."_s);
        co_return *l;
    };
}

} // namespace

class TstBookingTampilan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void memuat();
    void gagal();
    void tidakCocok();
    void eksporMembukaDialog();
    void cariMenyimpanSpasi();
    void judulTersemat();
    void muatUlangMenyimpanFokus();
    void ubinDuaBanding1();
    void diamTanpaBingkai();
    void cariMenyimpanBaris();
    void cariLagiSetelahDetail_data();
    void cariLagiSetelahDetail();
    void turunKeHasilPertama();
    void detailDigulirKeyboard_data();
    void detailDigulirKeyboard();
    void detailDibukaLagi();

private:
    QQuickItem *halaman(BookingListController *c);
    // A list of Budis and Anis, the window active and the keys in the query.
    BookingListController *daftarCari();
    QQuickItem *fokus() const { return m_window->activeFocusItem(); }
    // Through the item tree: the list's header and footer are items of the list, not its QObject children.
    QQuickItem *cari(const char *nama) const
    {
        static const QQuickItem kosong;
        QQuickItem *i = cariDi(m_window->contentItem(), QString::fromLatin1(nama));
        return i ? i : const_cast<QQuickItem *>(&kosong);
    }
    static QQuickItem *cariDi(QQuickItem *akar, const QString &nama)
    {
        for (QQuickItem *c : akar->childItems()) {
            if (c->objectName() == nama)
                return c;
            if (QQuickItem *d = cariDi(c, nama))
                return d;
        }
        return nullptr;
    }
    int hitung(const QString &nama) const
    {
        int n = 0;
        std::function<void(QQuickItem *)> jalan = [&](QQuickItem *a) {
            for (QQuickItem *c : a->childItems()) {
                n += c->objectName() == nama;
                jalan(c);
            }
        };
        jalan(m_window->contentItem());
        return n;
    }
    void ketik(const QString &teks)
    {
        for (const QChar c : teks)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    // The texts the window draws: of every item shown, with all its parents shown.
    QStringList teksTampil() const
    {
        QStringList t;
        std::function<void(QQuickItem *)> jalan = [&](QQuickItem *a) {
            for (QQuickItem *c : a->childItems()) {
                if (!c->isVisible() || c->opacity() == 0)
                    continue;
                const QVariant v = c->property("text");
                if (v.typeId() == QMetaType::QString && !v.toString().isEmpty())
                    t.append(v.toString());
                jalan(c);
            }
        };
        jalan(m_window->contentItem());
        return t;
    }

    std::unique_ptr<LingkunganTampilan> m_env;
    std::unique_ptr<QQuickWindow> m_window;
    // The page uses the controller, but the controller is declared later and would be destroyed
    // first. This is why halaman() and cleanupTestCase() reset both by hand, the page before the
    // controller.
    std::unique_ptr<QQuickItem> m_halaman;
    std::unique_ptr<BookingListController> m_ctrl;
    UserSession m_sesi;
};

void TstBookingTampilan::initTestCase()
{
    m_env = std::make_unique<LingkunganTampilan>();
    // The application's kind of window: its popups hand the keys back to its content when they close.
    QQmlComponent jendela(m_env->engine.get());
    jendela.setData("import QtQuick.Controls\nApplicationWindow { width: 1280; height: 800 }",
                    QUrl(u"qrc:/uji-jendela.qml"_s));
    m_window.reset(qobject_cast<QQuickWindow *>(jendela.create()));
    QVERIFY2(m_window, qPrintable(jendela.errorString()));
    m_window->show();
    m_sesi.company = u"QTN"_s;
}

// Takes things down in the reverse order of their use: the page, its controller, the window they
// were shown in, and last the environment with the engine.
void TstBookingTampilan::cleanupTestCase()
{
    m_halaman.reset();
    m_ctrl.reset();
    m_window.reset();
    m_env.reset();
}

QQuickItem *TstBookingTampilan::halaman(BookingListController *c)
{
    m_halaman.reset();
    m_ctrl.reset(c);
    c->setFungsiProyek([]() -> QCoro::Task<QList<Proyek>> { co_return QList<Proyek>(); });
    QQmlComponent komponen(m_env->engine.get(), Navigator::halaman(u"BookingListScreen"_s));
    QObject *o = komponen.beginCreate(m_env->engine->rootContext());
    if (!o) {
        qWarning().noquote() << komponen.errorString();
        return nullptr;
    }
    o->setProperty("ctrl", QVariant::fromValue(c));
    komponen.completeCreate();
    m_halaman.reset(qobject_cast<QQuickItem *>(o));
    m_halaman->setParentItem(m_window->property("contentItem").value<QQuickItem *>());
    m_halaman->setSize(QSizeF(1280, 800));
    c->mulai();
    return m_halaman.get();
}

void TstBookingTampilan::memuat()
{
    auto *c = new BookingListController(m_sesi);
    // A minute is far longer than the test takes, so the page stays in its loading state for all
    // the checks. The next page simply drops this controller while it waits.
    c->setFungsiMuat(muat(QList<BookingRingkas>(), 60000));
    QVERIFY(halaman(c));
    // Eight placeholder rows stand in for the list. The empty block must stay hidden meanwhile, as
    // nothing is known yet about the result.
    QTRY_COMPARE(hitung(u"barisMemuat"_s), 8);
    auto *muatUlang = cari("tombolMuatUlang");
    QCOMPARE(muatUlang->property("text").toString(), u"Memuat…"_s);
    QVERIFY(!cari("tombolEkspor")->isEnabled());
    QVERIFY(!cari("blokKosong")->isVisible());
}

void TstBookingTampilan::gagal()
{
    auto *c = new BookingListController(m_sesi);
    c->setFungsiMuat(muat(std::nullopt));
    QVERIFY(halaman(c));
    QTRY_VERIFY(cari("blokKosong")->isVisible());
    QCOMPARE(cari("judulKosong")->property("text").toString(), u"Gagal memuat data booking"_s);
    QCOMPARE(cari("pesanKosong")->property("text").toString(), u"Respon server tidak valid (HTTP 500)."_s);
    QVERIFY(cari("tombolCobaLagi")->isVisible());
    // The placeholders have to be gone and the reload button has to read as usual again, so that a
    // failed page does not look as if it were still loading.
    QCOMPARE(hitung(u"barisMemuat"_s), 0);
    QCOMPARE(cari("tombolMuatUlang")->property("text").toString(), u"Muat Ulang"_s);
}

void TstBookingTampilan::tidakCocok()
{
    auto *c = new BookingListController(m_sesi);
    c->setFungsiMuat(muat(banyak(3)));
    QVERIFY(halaman(c));
    // The export button is enabled once there are rows to write, so several tests wait for it as
    // the sign that the list has arrived.
    QTRY_VERIFY(cari("tombolEkspor")->isEnabled());
    QVERIFY(!cari("blokKosong")->isVisible());
    c->setCari(u"tidak ada"_s);
    QTRY_VERIFY(cari("blokKosong")->isVisible());
    QCOMPARE(cari("judulKosong")->property("text").toString(), u"Tidak ada yang cocok"_s);
    QCOMPARE(cari("pesanKosong")->property("text").toString(), u"Ubah kata kunci atau filter status."_s);
    // The same block serves failure and no match. Trying again would not help here, so the retry
    // button is hidden.
    QVERIFY(!cari("tombolCobaLagi")->isVisible());
    QVERIFY(!cari("tombolEkspor")->isEnabled());
}

void TstBookingTampilan::eksporMembukaDialog()
{
    // Without a native dialog, Qt's own QML file dialog must load (it needs the folder model module).
    auto *c = new BookingListController(m_sesi);
    c->setFungsiMuat(muat(banyak(3)));
    QVERIFY(halaman(c));
    QTRY_VERIFY(cari("tombolEkspor")->isEnabled());
    // The dialog is a QObject child of the page and not an item in the tree, so cari() would not
    // find it.
    auto *dialog = m_halaman->findChild<QObject *>(u"dialogEkspor"_s);
    QVERIFY(dialog);
    // The page was made before it was placed in the window, so the dialog learns its window here.
    dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow *>(m_window.get())));
    // Emits the button's signal directly, so the test does not depend on where the button lies or
    // on how mouse events arrive.
    QMetaObject::invokeMethod(cari("tombolEkspor"), "clicked");
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(dialog->property("currentFile").toUrl().fileName().endsWith(u".csv"_s));
    // Qt's own texts in the dialog are Indonesian, and the button that saves says so.
    QTRY_VERIFY(teksTampil().contains(u"Nama file"_s));
    const QStringList teks = teksTampil();
    for (const QString &t : {u"Ekspor data booking"_s, u"Nama file"_s, u"Jenis file"_s, u"Simpan"_s, u"Batal"_s})
        QVERIFY2(teks.contains(t), qPrintable(t + u" not in "_s + teks.join(u" | "_s)));
    // "Buka" is on this list because the accept button of a file dialog can also read "Open"; here
    // it has to say "Simpan".
    for (const QString &t : {u"File name"_s, u"Filter"_s, u"Open"_s, u"Save"_s, u"Cancel"_s, u"Buka"_s})
        QVERIFY2(!teks.contains(t), qPrintable(t + u" in "_s + teks.join(u" | "_s)));
    // The window is shared with the tests that follow, so the dialog is closed before this one
    // ends.
    QMetaObject::invokeMethod(dialog, "reject");
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

void TstBookingTampilan::cariMenyimpanSpasi()
{
    auto *c = new BookingListController(m_sesi);
    QList<BookingRingkas> l = banyak(3);
    // The one row that a search for "budi a" can find: the three others are called Konsumen.
    Json j;
    j["book_id"] = "x";
    j["book_no"] = "BK-X";
    j["cus_nm"] = "Budi Anto";
    l.append(BookingRingkas::fromJson(j));
    c->setFungsiMuat(muat(l));
    QVERIFY(halaman(c));
    QTRY_VERIFY(cari("tombolEkspor")->isEnabled());
    auto *medan = cari("medanCari");
    m_window->requestActivate();
    medan->forceActiveFocus();
    QVERIFY(medan->hasActiveFocus());
    // A space typed, taken back and typed again stays where it was typed.
    ketik(u" budi a"_s);
    // The query's leading space stays in the field although the search ignores it. If the
    // controller's cleaned text were written back, the trailing space would vanish after the
    // backspace below and the next letter would join "budi".
    QCOMPARE(medan->property("text").toString(), u" budi a"_s);
    QCOMPARE(c->model()->rowCount(), 1);
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    QCOMPARE(medan->property("text").toString(), u" budi "_s);
    ketik(u"z"_s);
    QCOMPARE(medan->property("text").toString(), u" budi z"_s);
    QCOMPARE(c->cari(), u" budi z"_s);
    // No row matches now, so the list gives up its rows. When they return after the two
    // backspaces, a new current row could draw the focus to itself, which is what the focus check
    // guards against.
    QCOMPARE(c->model()->rowCount(), 0);
    // The rows that come back do not take the keys from the query.
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    QCOMPARE(medan->property("text").toString(), u" budi"_s);
    QCOMPARE(c->model()->rowCount(), 1);
    QVERIFY(medan->hasActiveFocus());
    ketik(u" a"_s);
    QCOMPARE(medan->property("text").toString(), u" budi a"_s);
    // Down still goes into the rows.
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QVERIFY(!medan->hasActiveFocus());
    QCOMPARE(cari("daftarBooking")->property("currentIndex").toInt(), 0);
}

void TstBookingTampilan::judulTersemat()
{
    auto *c = new BookingListController(m_sesi);
    // 200 rows are far more than fit in 800 pixels, so the list's own header can scroll out of
    // sight.
    c->setFungsiMuat(muat(banyak(200)));
    QVERIFY(halaman(c));
    auto *daftar = cari("daftarBooking");
    QTRY_COMPARE(daftar->property("count").toInt(), 200);
    auto *semat = cari("judulSemat");
    QVERIFY(!semat->isVisible());
    QMetaObject::invokeMethod(daftar, "positionViewAtEnd");
    QTRY_VERIFY(semat->isVisible());
    // The top is originY and not 0, because a ListView may move its origin as rows and header are
    // laid out.
    daftar->setProperty("contentY", daftar->property("originY"));
    QTRY_VERIFY(!semat->isVisible());
}

// "Muat Ulang" by keyboard: the keys stay on the button through the reload (a disabled button would
// hand them to the list), and a second press while loading asks for nothing.
void TstBookingTampilan::muatUlangMenyimpanFokus()
{
    auto *c = new BookingListController(m_sesi);
    int dimuat = 0;
    // The counter is raised before the wait, so a load counts as soon as it is asked for. The 300
    // ms keep the load open long enough for the second key press to fall into it.
    c->setFungsiMuat([&dimuat](QString, std::optional<QDate>, std::optional<QDate>) -> QCoro::Task<QList<BookingRingkas>> {
        ++dimuat;
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        co_return banyak(5);
    });
    QVERIFY(halaman(c));
    m_window->requestActivate();
    // Focus and key presses count only in an active window, so the test waits for that before it
    // gives the button the focus.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY(!c->memuat());
    QCOMPARE(dimuat, 1);
    auto *tombol = cari("tombolMuatUlang");
    tombol->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(tombol->hasActiveFocus());

    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY(c->memuat());
    QCOMPARE(m_window->activeFocusItem(), tombol);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY(!c->memuat());
    // One load from opening the page and one from the first press. If the second press had started
    // or queued another, there would be three.
    QCOMPARE(dimuat, 2);
    QCOMPARE(m_window->activeFocusItem(), tombol);
}

// The tiles share the row side by side, the total twice as wide as each count tile.
void TstBookingTampilan::ubinDuaBanding1()
{
    auto *c = new BookingListController(m_sesi);
    c->setFungsiMuat(muat(banyak(3)));
    QVERIFY(halaman(c));
    QTRY_VERIFY(cari("tombolEkspor")->isEnabled());
    QQuickItem *baris = cari("ubinRingkasan");
    QList<QQuickItem *> ubin = baris->childItems();
    QCOMPARE(ubin.size(), 4);
    // Rules out tiles that were never laid out: with all widths at 0 the ratio below would hold as
    // well.
    QVERIFY(ubin[0]->width() > 100);
    // Tile 1 is the total and the other three are counts. One pixel of difference is allowed for
    // rounding.
    for (int i : {0, 2, 3})
        QVERIFY2(qAbs(ubin[1]->width() - 2 * ubin[i]->width()) <= 1,
                 qPrintable(u"%1 banding %2"_s.arg(ubin[1]->width()).arg(ubin[i]->width())));
    for (int i = 1; i < 4; ++i)
        QVERIFY2(ubin[i]->x() >= ubin[i - 1]->x() + ubin[i - 1]->width(),
                 qPrintable(u"ubin %1 menimpa ubin sebelumnya"_s.arg(i)));
    // The last tile has to end at the row's right edge, so the widths and gaps together fill the
    // row.
    QVERIFY(qAbs(ubin[3]->x() + ubin[3]->width() - baris->width()) <= 1);
}

void TstBookingTampilan::diamTanpaBingkai()
{
    // A loaded list, the keys in the query, the window made narrower: once the page has been laid
    // out again nothing moves, so nothing may be drawn (the view's own highlight, which nobody
    // sees, must not keep resizing towards the rows).
    auto *c = new BookingListController(m_sesi);
    c->setFungsiMuat(muat(banyak(2000)));
    QVERIFY(halaman(c));
    QTRY_VERIFY(cari("tombolEkspor")->isEnabled());
    m_window->requestActivate();
    cari("medanCari")->forceActiveFocus();
    const int kedip = QGuiApplication::styleHints()->cursorFlashTime();
    // A blinking text cursor draws a frame at each change, which would spoil the count. The
    // setting is global, so the old value is put back before the final comparison, which could
    // leave the test early.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QTest::qWait(600);
    auto *daftar = cari("daftarBooking");
    // A current row gives the list both a current item and a highlight, the two whose widths are
    // compared below.
    daftar->setProperty("currentIndex", 3);
    QTest::qWait(300);
    m_halaman->setWidth(1000);
    auto *sorot = daftar->property("highlightItem").value<QQuickItem *>();
    auto *kini = daftar->property("currentItem").value<QQuickItem *>();
    QVERIFY(sorot && kini);
    // 1000 - 2 × 32 = 936: at this width the page has its small side margin.
    QTRY_COMPARE(kini->width(), 936.0);
    QTest::qWait(50);
    // The highlight must have the new width already. If it were still growing or shrinking towards
    // the row, frames would go on being drawn.
    QCOMPARE(sorot->width(), kini->width());
    // Counts the frames shown from here on. Any animation still running would leave at least one
    // within the 400 ms.
    QSignalSpy bingkai(m_window.get(), &QQuickWindow::frameSwapped);
    QTest::qWait(400);
    QGuiApplication::styleHints()->setCursorFlashTime(kedip);
    QCOMPARE(bingkai.size(), 0);
}

void TstBookingTampilan::cariMenyimpanBaris()
{
    // Every other booking matches: far more separate runs than are sent one by one.
    QList<BookingRingkas> l;
    // The even rows are Budi and the odd rows Ani, so a search for "ani" keeps 200 rows with a gap
    // between each two.
    for (int i = 0; i < 400; ++i) {
        Json j;
        j["book_id"] = std::to_string(i);
        j["book_no"] = "BK-" + std::to_string(i);
        j["cus_nm"] = (i % 2 ? "Ani " : "Budi ") + std::to_string(i);
        l.append(BookingRingkas::fromJson(j));
    }
    auto *c = new BookingListController(m_sesi);
    c->setFungsiMuat(muat(l));
    QVERIFY(halaman(c));
    QTRY_VERIFY(cari("tombolEkspor")->isEnabled());
    auto *daftar = qobject_cast<QQuickItem *>(cari("daftarBooking"));
    QQuickItem *pertama = nullptr;
    QMetaObject::invokeMethod(daftar, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, pertama), Q_ARG(int, 0));
    // A QPointer turns null when its object is destroyed, so checking it after the search tells
    // whether the very same row item is still there.
    const QPointer<QQuickItem> baris0 = pertama;
    QVERIFY(baris0);
    const QPointer<QQuickItem> chip = cari("chipStatus0");
    const auto nomor = [c](int i) { return c->model()->data(c->model()->index(i), BookingListModel::NomorRole).toString(); };
    QStringList awal;
    for (int i = 0; i < 400; ++i)
        awal.append(nomor(i));
    // A model reset would make the view throw away its rows and build them anew, so none may
    // happen while typing or deleting.
    QSignalSpy reset(c->model(), &QAbstractItemModel::modelReset);
    auto *medan = cari("medanCari");
    m_window->requestActivate();
    medan->forceActiveFocus();
    ketik(u"ani"_s);
    QCOMPARE(c->model()->rowCount(), 200);
    QTRY_COMPARE(daftar->property("count").toInt(), 200);
    QCOMPARE(reset.size(), 0);
    // The rows and chips on screen stay; they show the rows found.
    QVERIFY(baris0);
    QVERIFY(chip);
    // Drops the "BK-" and looks at the number: the Anis have the odd ones.
    for (int i = 0; i < 200; ++i)
        QVERIFY2(nomor(i).mid(3).toInt() % 2 == 1, qPrintable(nomor(i)));
    // The item was kept, so it has to take over the data of the row that is now first.
    QTRY_COMPARE(baris0->property("nomor").toString(), nomor(0));
    QCOMPARE(chip->property("jumlah").toString(), u"200"_s);
    QVERIFY(medan->hasActiveFocus());
    // And back to every row, in the list's own order.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    QTRY_COMPARE(daftar->property("count").toInt(), 400);
    QCOMPARE(reset.size(), 0);
    // Rows put back in the wrong place would still give the right count, so each position is
    // compared with the order noted before the search.
    for (int i = 0; i < 400; ++i)
        QCOMPARE(nomor(i), awal[i]);
    QTRY_COMPARE(baris0->property("nomor").toString(), nomor(0));
}

BookingListController *TstBookingTampilan::daftarCari()
{
    QList<BookingRingkas> l;
    for (int i = 0; i < 40; ++i) {
        Json j;
        j["book_id"] = std::to_string(i);
        j["book_no"] = "BK-" + std::to_string(i);
        j["cus_nm"] = (i % 2 ? "Ani " : "Budi ") + std::to_string(i);
        l.append(BookingRingkas::fromJson(j));
    }
    auto *c = new BookingListController(m_sesi);
    c->setFungsiMuat(muat(l));
    // A detail with many sections, longer than the drawer.
    c->detail()->setFungsiDetail([](QString id) -> QCoro::Task<BookingDetail> {
        Json j;
        j["book_id"] = id.toStdString();
        j["cus_nm"] = "Konsumen";
        for (int i = 1; i <= 30; ++i)
            j["jadwal_pembayaran_cicilan"].push_back(
                {{"bookd_termin", std::to_string(i)}, {"bookd_jenis", "Cicilan"}, {"bookd_subtotal", "1000000"}});
        co_return BookingDetail::fromJson(j);
    });
    if (!halaman(c))
        return nullptr;
    m_window->requestActivate();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return nullptr;
    if (!QTest::qWaitFor([this] { return cari("tombolEkspor")->isEnabled(); }))
        return nullptr;
    cari("medanCari")->forceActiveFocus();
    return c;
}

// Open a booking found by a query, close it, go back to the query and type a new one: every key
// lands in the query, and Enter after Down opens the first booking the new query found.
void TstBookingTampilan::cariLagiSetelahDetail_data()
{
    QTest::addColumn<QString>("pertama");
    QTest::addColumn<QString>("kedua");
    QTest::addColumn<bool>("tungguTutup");
    // "b" finds every booking (their numbers start with BK), the opened one among them.
    QTest::newRow("hasil bertambah") << u"ani"_s << u"budi 1"_s << true;
    QTest::newRow("hasil berganti") << u"budi"_s << u"ani 1"_s << true;
    QTest::newRow("laci masih menutup") << u"ani"_s << u"budi 1"_s << false;
}

// Open a booking found by a query, close it, go back to the query and type a new one: every key
// lands in the query, and Enter after Down opens the first booking the new query found.
void TstBookingTampilan::cariLagiSetelahDetail()
{
    QFETCH(QString, pertama);
    QFETCH(QString, kedua);
    QFETCH(bool, tungguTutup);
    BookingListController *c = daftarCari();
    QVERIFY(c);
    auto *medan = cari("medanCari");
    auto *drawer = m_halaman->findChild<QObject *>(u"drawerDetail"_s);
    QVERIFY(drawer);
    const auto nomor
        = [c](int i) { return c->model()->data(c->model()->index(i), BookingListModel::NomorRole).toString(); };
    ketik(pertama);
    QTRY_COMPARE(cari("daftarBooking")->property("count").toInt(), 20);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY(drawer->property("opened").toBool());
    QCOMPARE(c->detail()->property("nomor").toString(), nomor(2));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    if (tungguTutup)
        QTRY_VERIFY(!drawer->property("visible").toBool());
    // Past the column titles, back to the query.
    for (int i = 0; i < 20 && !medan->hasActiveFocus(); ++i)
        QTest::keyClick(m_window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(medan->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    ketik(kedua.left(1));
    QTRY_VERIFY(!drawer->property("visible").toBool());
    ketik(kedua.mid(1));
    QCOMPARE(medan->property("text").toString(), kedua);
    QVERIFY(medan->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY(drawer->property("opened").toBool());
    QCOMPARE(c->detail()->property("nomor").toString(), nomor(0));
}

// Down from the query goes to the first booking found, wherever the list's row was before.
void TstBookingTampilan::turunKeHasilPertama()
{
    BookingListController *c = daftarCari();
    QVERIFY(c);
    auto *daftar = cari("daftarBooking");
    daftar->setProperty("currentIndex", 7);
    ketik(u"ani"_s);
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QCOMPARE(daftar->property("currentIndex").toInt(), 0);
    QVERIFY(daftar->property("currentItem").value<QQuickItem *>()->hasActiveFocus());
    QCOMPARE(daftar->property("currentItem").value<QQuickItem *>()->property("nomor").toString(),
             c->model()->data(c->model()->index(0), BookingListModel::NomorRole).toString());
}

void TstBookingTampilan::detailDigulirKeyboard_data()
{
    QTest::addColumn<QList<int>>("tombol");
    QTest::addColumn<QString>("arah"); // "turun": further down than before; "akhir": at the end
    QTest::newRow("Down") << QList<int> {Qt::Key_Down} << u"turun"_s;
    QTest::newRow("PageDown") << QList<int> {Qt::Key_PageDown} << u"halaman"_s;
    QTest::newRow("End") << QList<int> {Qt::Key_End} << u"akhir"_s;
    QTest::newRow("End, Home") << QList<int> {Qt::Key_End, Qt::Key_Home} << u"awal"_s;
    QTest::newRow("PageDown, PageUp") << QList<int> {Qt::Key_PageDown, Qt::Key_PageUp} << u"awal"_s;
    QTest::newRow("Down, Up") << QList<int> {Qt::Key_Down, Qt::Key_Up} << u"awal"_s;
}

// The detail drawer reads by keyboard: once it is open the keys scroll its content.
void TstBookingTampilan::detailDigulirKeyboard()
{
    QFETCH(QList<int>, tombol);
    QFETCH(QString, arah);
    BookingListController *c = daftarCari();
    QVERIFY(c);
    auto *drawer = m_halaman->findChild<QObject *>(u"drawerDetail"_s);
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY(drawer->property("opened").toBool());
    auto *isi = qobject_cast<QQuickItem *>(drawer->findChild<QObject *>(u"isiDetail"_s));
    QVERIFY(isi);
    QTRY_VERIFY(isi->isVisible() && isi->property("contentHeight").toDouble() > isi->height() * 2);
    // The keys are in the drawer, not left on the row behind it.
    auto *laci = drawer->property("contentItem").value<QQuickItem *>();
    const auto diLaci = [this, laci] {
        for (QQuickItem *i = fokus(); i; i = i->parentItem())
            if (i == laci)
                return true;
        return false;
    };
    const double awal = isi->property("contentY").toDouble();
    for (const int t : tombol)
        QTest::keyClick(m_window.get(), Qt::Key(t));
    const auto y = [isi] { return isi->property("contentY").toDouble(); };
    // A list view learns its rows' heights as it shows them; the ends are where it puts them now.
    const auto awalIsi = [isi] { return isi->property("originY").toDouble(); };
    const auto akhirIsi = [isi] {
        return isi->property("originY").toDouble() + isi->property("contentHeight").toDouble() - isi->height();
    };
    if (arah == u"turun")
        QVERIFY2(y() > awal + 20 && y() < awal + isi->height() / 2, qPrintable(QString::number(y() - awal)));
    else if (arah == u"halaman")
        QVERIFY2(y() > awal + isi->height() / 2 && y() <= awal + isi->height(),
                 qPrintable(QString::number(y() - awal)));
    else if (arah == u"akhir")
        QTRY_COMPARE(y(), akhirIsi());
    else
        QTRY_COMPARE(y(), awalIsi());
    QVERIFY(diLaci());
    // Escape still closes the drawer from its content.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!drawer->property("visible").toBool());
}

// A second opening starts in the body again, even when the copy button had the keys the first time.
void TstBookingTampilan::detailDibukaLagi()
{
    BookingListController *c = daftarCari();
    QVERIFY(c);
    auto *drawer = m_halaman->findChild<QObject *>(u"drawerDetail"_s);
    auto *isi = qobject_cast<QQuickItem *>(drawer->findChild<QObject *>(u"isiDetail"_s));
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY(drawer->property("opened").toBool());
    for (int i = 0; i < 5 && fokus()->objectName() != u"tombolSalin"_s; ++i)
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QCOMPARE(fokus()->objectName(), u"tombolSalin"_s);
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!drawer->property("visible").toBool());
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY(drawer->property("opened").toBool());
    QTRY_VERIFY(isi->isVisible() && isi->property("contentHeight").toDouble() > isi->height() * 2);
    const double awal = isi->property("contentY").toDouble();
    QTest::keyClick(m_window.get(), Qt::Key_PageDown);
    QVERIFY(isi->property("contentY").toDouble() > awal + isi->height() / 2);
    // The key went to the body, not to the copy button.
    QCOMPARE(c->detail()->property("pesanSalin").toString(), QString());
}

QTEST_MAIN(TstBookingTampilan)
#include "tst_booking_tampilan.moc"
