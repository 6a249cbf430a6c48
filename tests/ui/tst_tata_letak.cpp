// Every screen and dialog on the windows cashiers have: a 1366 × 768 laptop with its taskbar,
// 1280 × 720, 1366 × 768 at 125 % (1093 × 582 logical), 1920 × 1080 and 1280 × 720 at 150 %, with
// the default and the largest text size, light and dark. A screen fails on a control outside the
// window, a text wider than its box where it is not meant to elide, and any amount that is cut.
#include "aplikasi.h"
#include "auth_service.h"
#include "bantu.h"
#include "booking_list_controller.h"
#include "config.h"
#include "draf_controller.h"
#include "draft_store.h"
#include "errors.h"
#include "local_store.h"
#include "navigator.h"
#include "nexorasim.h"
#include "penjualan_form_controller.h"

#include <QFile>
#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTimer>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One window size of the layar() rows. The display scaling of a running process is fixed, so a row
// whose skalaLayar differs from the window's ratio is skipped; covering all rows takes one run at
// 1.0 and one at 1.5.
struct Ukuran
{
    const char *nama;
    // In device-independent pixels, as QWindow::resize() takes them. For 1920x1080 at 150 % that
    // is 1920 / 1.5 = 1280 wide and (1080 - 40) / 1.5 = 693 high.
    QSize logis;
    double skalaLayar; ///< the display scaling the row needs (QT_SCALE_FACTOR of the run)
};

// Logical sizes of the area without the taskbar (40 px high at 100 %).
constexpr Ukuran semuaUkuran[] = {
    {"1366x728", {1366, 728}, 1.0},
    {"1280x720", {1280, 720}, 1.0},
    {"1093x582", {1093, 582}, 1.0},
    {"1920x1080@150%", {1280, 693}, 1.5},
    {"1280x720@150%", {853, 480}, 1.5},
};

// Decides which texts fall under the stricter rules for money. Without "Rp" a number needs two
// groups of thousands: "1.500.000" counts as an amount, "1.500" and "GHR/2701/0031" do not.
const QRegularExpression &polaUang()
{
    // "Rp 1.234", "-Rp 5", or digits in thousands groups as amounts are written.
    static const QRegularExpression p(u"Rp\\s?-?\\d|\\d{1,3}(\\.\\d{3}){2,}"_s);
    return p;
}

// isVisible() already takes the ancestors into account, while opacity() is the item's own. The
// walk in periksa() stops at an item that fails this, which covers the children of a transparent
// parent.
bool tampak(const QQuickItem *i)
{
    return i->isVisible() && i->opacity() > 0.01;
}

// What is wrong with what the window draws now; `kasus` names the case in each line.
QStringList periksa(QQuickWindow *w, const QString &kasus)
{
    // Problems are collected instead of asserted, so that one run reports everything wrong with a
    // screen. The walk follows the visual tree from the content item and hands down two facts:
    // whether an ancestor scrolls, and the frame that clips.
    QStringList masalah;
    const QRectF jendela(0, 0, w->width(), w->height());
    // Builds the name used in the messages, for example: QQuickText "Rp 5" di barisDraf. The text
    // is cut to 60 characters, and the type check passes over items without a text property or
    // with one that is not a string.
    auto nama = [](const QQuickItem *i) {
        QString n = i->objectName();
        if (n.isEmpty())
            n = QString::fromLatin1(i->metaObject()->className());
        const QVariant t = i->property("text");
        if (t.typeId() == QMetaType::QString && !t.toString().isEmpty())
            n += u" \""_s + t.toString().left(60) + u'"';
        // An item without a name of its own is told by the nearest one that has a name.
        if (i->objectName().isEmpty())
            for (const QQuickItem *a = i->parentItem(); a; a = a->parentItem())
                if (!a->objectName().isEmpty()) {
                    n += u" di "_s + a->objectName();
                    break;
                }
        return n;
    };
    // A std::function, because the lambda has to call itself. digulir and klip are passed by
    // value, so what one branch changes does not reach its siblings.
    std::function<void(QQuickItem *, bool, QRectF)> jalan = [&](QQuickItem *i, bool digulir, QRectF klip) {
        if (!tampak(i))
            return;
        // The scene's origin is the window's top left corner, so this rectangle can be compared
        // directly with jendela.
        const QRectF r = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        // A popup's item is itself a control. It is set apart here because it must fit the window
        // but is not held to the clip of a frame or to the rule for side edges.
        const bool kontrol = i->inherits("QQuickControl") && !i->inherits("QQuickPopupItem");
        const bool teks = i->inherits("QQuickText");
        const bool masukan = i->inherits("QQuickTextInput");
        // One pixel of tolerance on each side absorbs fractional positions and rounding.
        auto luar = [&](const QRectF &batas) {
            return r.left() < batas.left() - 1 || r.top() < batas.top() - 1 || r.right() > batas.right() + 1
                || r.bottom() > batas.bottom() + 1;
        };
        // Scrolled content may lie below the window's edge and is left out here. For the rest,
        // being outside the window is reported before being cut by a frame, so an item gets one of
        // the two messages.
        if ((kontrol || i->inherits("QQuickPopupItem")) && !digulir && r.width() > 0 && r.height() > 0) {
            if (luar(jendela))
                masalah << u"%1: %2 di luar jendela (%3,%4 %5×%6)"_s.arg(kasus, nama(i))
                               .arg(r.x())
                               .arg(r.y())
                               .arg(r.width())
                               .arg(r.height());
            else if (kontrol && luar(klip))
                masalah << u"%1: %2 terpotong bingkainya"_s.arg(kasus, nama(i));
        }
        // The pages scroll up and down only: a control past a side edge is never reached.
        if (kontrol && digulir && r.width() > 0 && (r.left() < jendela.left() - 1 || r.right() > jendela.right() + 1))
            masalah << u"%1: %2 melewati tepi samping jendela (%3,%4 %5×%6)"_s.arg(kasus, nama(i))
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height());
        if (teks && !i->property("text").toString().isEmpty() && i->width() > 0) {
            const QString t = i->property("text").toString();
            const bool uang = polaUang().match(t).hasMatch();
            const bool terpotong = i->property("truncated").toBool();
            const bool elide = i->property("elide").toInt() != Qt::ElideNone;
            // The width of the laid-out text, which can exceed the item's. Without elision such a
            // text paints outside its box. fontSizeMode 0 is the fixed size; texts that shrink to
            // fit are exempt from that comparison.
            const qreal lebarIsi = i->property("contentWidth").toReal();
            // Amounts come first because elision excuses any other text but not these: "Rp
            // 25.000…" would read as a different sum.
            if (terpotong && uang)
                masalah << u"%1: uang terpotong: %2"_s.arg(kasus, nama(i));
            else if (terpotong && !elide)
                masalah << u"%1: teks terpotong tanpa tanda: %2"_s.arg(kasus, nama(i));
            else if (!elide && lebarIsi > i->width() + 1 && i->property("fontSizeMode").toInt() == 0)
                masalah << u"%1: teks %2 lebih lebar (%3) dari kotaknya (%4)"_s.arg(kasus, nama(i))
                               .arg(lebarIsi)
                               .arg(i->width());
            // Reports a text that crosses the window's edge. One lying entirely outside does not
            // intersect the window and is passed over.
            if (!digulir && luar(jendela) && r.intersects(jendela))
                masalah << u"%1: teks %2 melewati tepi jendela"_s.arg(kasus, nama(i));
            // A wrapped amount keeps its digits on one line: a line may end only at the ordinary
            // space after "Rp" (a no-break space keeps "Rp" with them), never inside the number.
            if (uang && i->property("lineCount").toInt() > 1) {
                // Matches the whole amount with its sign and "Rp", where polaUang() merely
                // recognises that there is one. Both the ordinary and the no-break space are
                // accepted after "Rp".
                static const QRegularExpression jumlah(u"-?Rp[ \\x{00A0}]?-?[\\d.]+|\\d{1,3}(\\.\\d{3}){2,}"_s);
                Q_ASSERT(jumlah.isValid());
                const QFontMetricsF fm(i->property("font").value<QFont>());
                for (const auto &m : jumlah.globalMatch(t)) {
                    const QString utuh = m.captured().section(u' ', -1);
                    // A piece wider than the box cannot stand on one line, so in a wrapped text
                    // the break must have fallen inside it.
                    if (fm.horizontalAdvance(utuh) > i->width() + 0.5)
                        masalah << u"%1: uang terbelah di baris: %2"_s.arg(kasus, nama(i));
                }
            }
        }
        if (masukan && i->width() > 0) {
            const QString t = i->property("text").toString();
            const qreal lebarIsi = i->property("contentWidth").toReal();
            const bool baca = i->property("readOnly").toBool();
            // An input scrolls sideways, so long text that can be edited is acceptable. A
            // read-only value or an amount must be readable at once and has to fit.
            if ((baca || polaUang().match(t).hasMatch()) && lebarIsi > i->width() + 1)
                masalah << u"%1: isi %2 tidak muat di medannya (%3 > %4)"_s.arg(kasus, nama(i))
                               .arg(lebarIsi)
                               .arg(i->width());
        }
        // A box that moves with a list (`ikutGulir`) counts as scrolled content too.
        const bool gulir = digulir || i->inherits("QQuickFlickable") || i->property("ikutGulir").toBool();
        // The clips of nested frames add up, so the children are held to the intersection. A
        // Flickable is left out: what its frame hides can be scrolled into view.
        if (i->clip() && !i->inherits("QQuickFlickable"))
            klip = klip.intersected(r);
        for (QQuickItem *c : i->childItems())
            jalan(c, gulir, klip);
    };
    jalan(w->contentItem(), false, jendela);
    return masalah;
}

// Searches depth first below akar and does not test akar itself. Hidden matches are passed over,
// so a field on a tab that is not showing gives null; callers have to select the tab first.
QQuickItem *cariItem(QQuickItem *akar, const QString &nama)
{
    for (QQuickItem *c : akar->childItems()) {
        if (c->objectName() == nama && c->isVisible())
            return c;
        if (QQuickItem *d = cariItem(c, nama))
            return d;
    }
    return nullptr;
}

// Waits until the window has laid out and drawn a change of size, text size or theme; what is
// opened waits once for its animations (at most 420 ms) to end.
void tenang(int ms = 120)
{
    QTest::qWait(ms);
}

// Makes a loader that ignores its three arguments and delivers the same list. It holds its own
// copy of the list, and without a co_await it runs to its end within the call.
BookingListController::FungsiMuat muatTetap(QList<BookingRingkas> daftar)
{
    return [daftar](QString, std::optional<QDate>, std::optional<QDate>) -> QCoro::Task<QList<BookingRingkas>> {
        co_return daftar;
    };
}

// Long names and the largest amounts a back office holds.
QList<BookingRingkas> bookingBesar()
{
    QList<BookingRingkas> l;
    const char *nama[] = {"Raden Ajeng Siti Nurhaliza Kusumawardhani Prameswari", "Budi", "Ni Luh Putu Ayu Lestari"};
    // Names repeat every three rows, totals every two. Row 0 joins the longest name with the
    // larger total, 987654321000, and the label "Peralihan", which puts the widest values side by
    // side.
    for (int i = 0; i < 12; ++i) {
        Json j;
        j["book_id"] = std::to_string(i + 1);
        j["book_no"] = "GHR/2701/" + std::to_string(1000 + i);
        j["book_tgl"] = "2027-01-03";
        j["cus_nm"] = nama[i % 3];
        j["cus_hp"] = "081234567890";
        j["sprop_blok"] = "Ruko Niaga Utama Blok " + std::to_string(i);
        j["sprop_cluster"] = "Cluster Bougenville Permai";
        j["prj_nm"] = "Grand Harmoni Residence Tahap Kedua Sektor Timur";
        j["kry_nm"] = "Ayu Kartika Sari Dewi";
        j["cons_nm"] = "KPR Syariah (BSI)";
        j["book_total"] = i % 2 ? "25000000000" : "987654321000";
        j["book_cancel"] = "0";
        j["status_label"] = i % 3 ? "Booking" : "Peralihan";
        l.append(BookingRingkas::fromJson(j));
    }
    return l;
}

} // namespace

// All slots share one Aplikasi, its window and one simulated server, and their order matters.
// initTestCase() registers how each screen is opened and closed, and splash() needs the window
// still in its first state. The last row of splash() moves it on to the application, over which
// the later slots lay their screens. Text size, theme and font are shared settings, so a slot that
// changes the text size or font puts it back for the next one.
class TstTataLetak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void splash_data();
    void splash();
    void layar_data();
    void layar();
    void barisBooking_data();
    void barisBooking();
    void barisDraf_data();
    void barisDraf();
    void teksPanjangUtuh_data();
    void teksPanjangUtuh();
    void kisiIkutUkuran_data();
    void kisiIkutUkuran();

private:
    using Buka = std::function<bool()>;
    // Registers a screen without opening it. buka returns whether the screen is really there,
    // tutup undoes it, and nama is both the key and the start of the row's tag. Names must be
    // unique: a repeated one would replace the functions and still be listed twice.
    void tambah(const char *nama, Buka buka, std::function<void()> tutup);
    [[nodiscard]] QStringList semuaKasus(const QString &layar);
    // With false the second sale is marked as refused, with a long message. The returned pointer
    // belongs to m_form and is valid until tutupForm() or the next bukaForm().
    PenjualanFormController *bukaForm(bool semuaLengkap);
    void tutupForm();
    [[nodiscard]] QQuickItem *cari(const char *nama) const
    {
        return cariItem(m_app->window()->contentItem(), QString::fromLatin1(nama));
    }
    // True when a dialog or picker has opened after the click, not merely when the field was
    // found.
    bool klik(const char *nama);
    Draf draf(const QString &id, const QString &namaKonsumen) const;
    // Takes over ctrl whatever the result: on success the page owns it, on failure it is deleted
    // before false is returned.
    bool bukaHalaman(const QString &nama, Layar *ctrl);
    void tutupHalaman();

    NexoraSim m_sim;
    // Registered by its address in initTestCase(), so cleanupTestCase() has to withdraw it before
    // this member is destroyed.
    KredensialMemori m_kunci;
    QTemporaryDir m_data;
    QTcpServer m_diam; // an update server that never answers keeps the splash on its lines
    // The cashier's session serves the home screen, the sales forms and the drafts, the admin's
    // the booking lists.
    UserSession m_kasir;
    UserSession m_admin;
    std::unique_ptr<Aplikasi> m_app;
    // Declared before m_layarForm, so the view goes first if both are destroyed with the class:
    // its bindings read this controller.
    std::unique_ptr<PenjualanFormController> m_form;
    std::unique_ptr<QQuickItem> m_layarForm;
    std::unique_ptr<QQuickItem> m_halaman;
    // The opening and closing functions by screen name. A QHash keeps no order, so m_urutan beside
    // it remembers the order of registration for the rows.
    QHash<QString, std::pair<Buka, std::function<void()>>> m_layar;
    QStringList m_urutan;
};

// The addresses, the credential store and the data directory are set before the first login and
// before the application is created, so that both already work with the simulator and the
// temporary directory.
void TstTataLetak::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    QVERIFY(m_diam.listen(QHostAddress::LocalHost));
    config::setUpdateUrl(QUrl(u"http://127.0.0.1:%1/version.json"_s.arg(m_diam.serverPort())));
    CredentialStore::setInstance(&m_kunci);
    localstore::setDirektoriData(m_data.path());
    // waitFor() runs an event loop until the login coroutine has finished, so the session is
    // complete when it is copied.
    m_kasir = QCoro::waitFor(AuthService().login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;
    m_admin = QCoro::waitFor(AuthService().login(u"QTN"_s, u"admin"_s, u"admin123"_s)).session;

    Aplikasi::siapkanProses();
    auto pref = std::make_unique<PreferensiMemori>();
    // Mode 1 is the light theme, stored before the application reads its preferences.
    pref->isi.insert(u"set.mode"_s, 1);
    m_app = std::make_unique<Aplikasi>(std::move(pref));
    QVERIFY(m_app->muat());
    // Reports that there is no stored session, so the start does not depend on anything left from
    // an earlier login.
    m_app->bootstrap().setPemuatSesi([]() -> QCoro::Task<std::optional<UserSession>> { co_return std::nullopt; });
    Bootstrap::siapkanSplash(m_app->window());
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));

    tambah(
        "login dengan galat",
        [this] {
            // Shows the login page with a user name filled in and a long error, the tallest state
            // it is measured in here. The settings button serves as the sign that the page is up.
            m_app->bootstrap().keLogin(u"QTN"_s, u"kasir"_s,
                                       u"Username atau password salah. Periksa kembali data login Anda."_s);
            QTest::qWait(300);
            return cari("tombolPengaturan") != nullptr;
        },
        [] {});
    tambah(
        "pengaturan",
        [this] {
            m_app->bootstrap().keLogin();
            QTest::qWait(300);
            QQuickItem *t = cari("tombolPengaturan");
            // Each step depends on the one before: the button must exist, accept the click, and
            // the dialog must show its mode segment within three seconds.
            return t && QMetaObject::invokeMethod(t, "clicked")
                && QTest::qWaitFor([this] { return cari("segMode") != nullptr; }, 3000);
        },
        [this] {
            // The dialog closes on Escape, and the pause lets its closing animation finish before
            // another screen is opened.
            QTest::keyClick(m_app->window(), Qt::Key_Escape);
            QTest::qWait(400);
        });
    tambah(
        "beranda dengan prompt",
        [this] {
            m_app->bootstrap().keBeranda(m_kasir);
            return QTest::qWaitFor([this] { return cari("judulPrompt") != nullptr; }, 5000);
        },
        [this] { m_app->bootstrap().keLogin(); });
    // The three tabs of the form are registered as separate screens. tab is captured by value
    // because the functions run long after this loop has ended.
    for (int tab = 0; tab < 3; ++tab) {
        static const char *nama[] = {"form: data konsumen", "form: penjualan", "form: jadwal bayar"};
        tambah(
            nama[tab],
            [this, tab] {
                PenjualanFormController *c = bukaForm(false);
                // The refused sale, with Nexora's message over its header.
                c->pilihPenjualan(1);
                c->pilihTab(tab);
                return true;
            },
            [this] { tutupForm(); });
    }
    tambah(
        "form: penjualan terkirim",
        [this] {
            // The widest status beside a sale of a trillion in the sidebar.
            PenjualanFormController *c = bukaForm(true);
            for (PenjualanInput *p : c->items()) {
                p->biayaLain()->setText(u"972.250.000.000"_s);
                p->setStatus(KirimStatus::success);
            }
            c->ctx()->berubah();
            QTest::qWait(200);
            return true;
        },
        [this] { tutupForm(); });
    tambah(
        "kirim semua: konfirmasi",
        [this] {
            PenjualanFormController *c = bukaForm(true);
            c->kirimSemua();
            // The question is left open on purpose of measuring it; kirimSemua() goes no further
            // until jawabKonfirmasi() is called.
            return QTest::qWaitFor([c] { return c->konfirmasiTerbuka(); }, 3000);
        },
        [this] {
            // Declines the open question before the form is closed, so no sending is still waiting
            // for an answer when the controller is destroyed.
            m_form->jawabKonfirmasi(false);
            tutupForm();
        });
    tambah(
        "kirim semua: ringkasan",
        [this] {
            PenjualanFormController *c = bukaForm(true);
            c->kirimSemua();
            if (!QTest::qWaitFor([c] { return c->konfirmasiTerbuka(); }, 3000))
                return false;
            c->jawabKonfirmasi(true);
            // The sales are really sent, to the simulator. The wait ends when the summary opens or
            // when sending has stopped, whichever is seen first within 15 seconds.
            return QTest::qWaitFor([c] { return c->selesaiTerbuka() || !c->mengirim(); }, 15000);
        },
        [this] { tutupForm(); });
    tambah(
        "pemilih marketing",
        [this] {
            PenjualanFormController *c = bukaForm(false);
            // The field can be found only while its tab is showing, since cari() passes over
            // hidden items.
            c->pilihTab(0);
            QTest::qWait(300);
            return klik("fieldMarketing");
        },
        [this] {
            QTest::keyClick(m_app->window(), Qt::Key_Escape);
            tutupForm();
        });
    tambah(
        "pemilih unit",
        [this] {
            PenjualanFormController *c = bukaForm(false);
            c->pilihTab(1);
            QTest::qWait(300);
            return klik("fieldUnit");
        },
        [this] {
            // The picker is closed first and the form under it afterwards, so no popup outlives
            // the field that opened it.
            QTest::keyClick(m_app->window(), Qt::Key_Escape);
            tutupForm();
        });
    tambah(
        "pemilih tanggal",
        [this] {
            bukaForm(false);
            return klik("medanTanggal");
        },
        [this] {
            QTest::keyClick(m_app->window(), Qt::Key_Escape);
            tutupForm();
        });
    tambah(
        "draf",
        [this] {
            // Starts from an empty store; otherwise drafts saved by an earlier row would still be
            // in the list.
            QFile::remove(QDir(m_data.path()).filePath(u"drafts.json"_s));
            const DraftStore store(m_kasir);
            QList<Draf> semua {draf(u"a"_s, u"Raden Ajeng Siti Nurhaliza Kusumawardhani"_s), draf(u"b"_s, u"Budi"_s)};
            semua[1].data["gagal"] = "Unit A-12 sudah dibooking oleh konsumen lain (GHR/2701/0031). Pilih unit lain, "
                                     "lalu kirim ulang penjualan ini.";
            QList<std::pair<std::string, Json>> tulis;
            for (const Draf &d : semua)
                tulis.append({d.id.toStdString(), d.data});
            // Waits until the drafts are written. The controller created on the next line has to
            // find them when it loads.
            tunggu(store.simpanData({}, tulis));
            return bukaHalaman(u"DraftScreen"_s, new DrafController(m_kasir));
        },
        [this] { tutupHalaman(); });
    tambah(
        "data booking",
        [this] {
            auto *c = new BookingListController(m_admin);
            // Must come before mulai(), which starts the first load; that load then takes the
            // twelve fixed bookings instead of asking the server.
            c->setFungsiMuat(muatTetap(bookingBesar()));
            c->mulai();
            return bukaHalaman(u"BookingListScreen"_s, c);
        },
        [this] { tutupHalaman(); });
    tambah(
        "data booking dengan detail",
        [this] {
            auto *c = new BookingListController(m_admin);
            // The loader is not replaced here, so the list comes from the simulator and buka(0)
            // has a booking the server knows. The list must have arrived before its first row can
            // be opened.
            c->mulai();
            if (!bukaHalaman(u"BookingListScreen"_s, c))
                return false;
            if (!QTest::qWaitFor([c] { return c->adaDaftar(); }, 5000))
                return false;
            c->buka(0);
            QTest::qWait(800);
            return true;
        },
        [this] {
            QTest::keyClick(m_app->window(), Qt::Key_Escape);
            QTest::qWait(300);
            tutupHalaman();
        });
}

// A binding that feeds on itself redraws a screen over and over, or settles on a wrong value.
void TstTataLetak::init()
{
    // Qt Test drops this setting at the end of a test function, so it is renewed here, where it
    // applies to each data row.
    QTest::failOnWarning(QRegularExpression(u"Binding loop detected"_s));
}

void TstTataLetak::cleanupTestCase()
{
    // Pages and form are items of the application's engine and must go before m_app. After that
    // the global pointers to this object's members are withdrawn.
    tutupHalaman();
    tutupForm();
    m_app.reset();
    CredentialStore::setInstance(nullptr);
    localstore::setDirektoriData(QString());
}

void TstTataLetak::tambah(const char *nama, Buka buka, std::function<void()> tutup)
{
    m_layar.insert(QString::fromUtf8(nama), {std::move(buka), std::move(tutup)});
    m_urutan << QString::fromUtf8(nama);
}

bool TstTataLetak::klik(const char *nama)
{
    QQuickItem *i = cari(nama);
    if (!i)
        return false;
    // The page scrolls to the field with the focus, as it does for a user's Tab.
    i->forceActiveFocus(Qt::TabFocusReason);
    // Taking the focus may scroll the page, so the position to click is worked out after this
    // pause.
    QTest::qWait(200);
    // Clicks the middle of the width but at most 28 pixels down: a field 40 high is hit at 20, one
    // 90 high at 28 instead of 45, which keeps the click in its upper part.
    const QPointF p = i->mapToScene(QPointF(i->width() / 2, qMin(i->height() / 2, 28.0)));
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, p.toPoint());
    // Every field this clicks opens a dialog or a picker.
    return QTest::qWaitFor(
        [this] {
            // Through the item tree: a popup's item is not a QObject child of the window's items.
            QList<QQuickItem *> semua{m_app->window()->contentItem()};
            for (qsizetype i = 0; i < semua.size(); ++i) {
                semua += semua[i]->childItems();
                // More than half opaque counts as open, so a popup still at the start of its fade
                // is waited for.
                if (semua[i]->inherits("QQuickPopupItem") && semua[i]->isVisible() && semua[i]->opacity() > 0.5)
                    return true;
            }
            return false;
        },
        3000);
}

// Starts from the complete draft in the test data and overwrites the parts that have to be long or
// distinct, so each draft made here is a valid sale with oversized texts.
Draf TstTataLetak::draf(const QString &id, const QString &namaKonsumen) const
{
    QFile f(QStringLiteral(SALVARO_DATA_UJI "/draft-lengkap.json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("draft-lengkap.json tidak terbaca");
    Draf d;
    d.id = id;
    d.dibuat = QDateTime::currentDateTime();
    d.diubah = d.dibuat;
    d.data = Json::parse(f.readAll().toStdString());
    // The id is held twice, in the struct and in the stored data; both must name the same draft.
    d.data["id"] = id.toStdString();
    d.data["nama"] = namaKonsumen.toStdString();
    // The largest price a unit carries, so every total of the sale runs long.
    d.data["hargaStandar"] = "27.750.000.000";
    d.data["proyek"]["nama"] = "Grand Harmoni Residence Tahap Kedua Sektor Timur Kawasan Terpadu";
    return d;
}

PenjualanFormController *TstTataLetak::bukaForm(bool semuaLengkap)
{
    // Takes down an earlier form before m_form is replaced, because its view still reads the old
    // controller.
    tutupForm();
    QList<Draf> d {draf(u"f1"_s, u"Raden Ajeng Siti Nurhaliza Kusumawardhani"_s), draf(u"f2"_s, u"Budi"_s)};
    m_form = std::make_unique<PenjualanFormController>(m_kasir, 0, std::move(d), false,
                                                       std::make_unique<PreferensiMemori>());
    // Makes the second sale a refused one, so that the form has an error message to lay out.
    if (!semuaLengkap) {
        PenjualanInput *p = m_form->items()[1];
        p->setStatus(KirimStatus::failed);
        p->setGagal(
            u"Unit A-12 sudah dibooking oleh konsumen lain (GHR/2701/0031). Pilih unit lain, lalu kirim ulang."_s);
    }
    QQmlComponent k(&m_app->engine(), Navigator::halaman(u"PenjualanFormScreen"_s));
    m_layarForm.reset(
        qobject_cast<QQuickItem *>(k.createWithInitialProperties({{u"ctrl"_s, QVariant::fromValue(m_form.get())}})));
    // The controller is returned even when the view could not be created; the log then has the
    // errors. A caller that measures the view has to check m_layarForm itself.
    if (!m_layarForm) {
        qWarning().noquote() << k.errorString();
        return m_form.get();
    }
    QQuickItem *akar = m_app->window()->contentItem();
    m_layarForm->setParentItem(akar);
    // Lays the form over the page the application is showing, which stays alive underneath.
    m_layarForm->setZ(100);
    m_layarForm->setSize(akar->size());
    // The item has no anchors, so its size is copied when the window changes, in both directions.
    // With the item as the context object the connections end together with it.
    connect(m_app->window(), &QQuickWindow::widthChanged, m_layarForm.get(),
            [this] { m_layarForm->setSize(m_app->window()->contentItem()->size()); });
    connect(m_app->window(), &QQuickWindow::heightChanged, m_layarForm.get(),
            [this] { m_layarForm->setSize(m_app->window()->contentItem()->size()); });
    QTest::qWait(200);
    return m_form.get();
}

void TstTataLetak::tutupForm()
{
    // The controller is told about the closing while the view still exists; then the view goes,
    // then the controller. With no form open the call does nothing.
    if (m_form)
        m_form->ditutup();
    m_layarForm.reset();
    m_form.reset();
}

bool TstTataLetak::bukaHalaman(const QString &nama, Layar *ctrl)
{
    QQmlComponent k(&m_app->engine(), Navigator::halaman(nama));
    QObject *o = k.createWithInitialProperties({{u"ctrl"_s, QVariant::fromValue(ctrl)}});
    auto *item = qobject_cast<QQuickItem *>(o);
    // createWithInitialProperties() may give null or an object that is no item. Both end here, and
    // deleting a null pointer has no effect.
    if (!item) {
        qWarning().noquote() << k.errorString();
        delete o;
        delete ctrl;
        return false;
    }
    // From now on the page owns the controller, so resetting m_halaman ends both.
    ctrl->setParent(item);
    m_halaman.reset(item);
    QQuickItem *akar = m_app->window()->contentItem();
    item->setParentItem(akar);
    item->setZ(100);
    item->setSize(akar->size());
    connect(m_app->window(), &QQuickWindow::widthChanged, item, [item, akar] { item->setSize(akar->size()); });
    connect(m_app->window(), &QQuickWindow::heightChanged, item, [item, akar] { item->setSize(akar->size()); });
    // The page needs the focus for the keys sent to the window, such as Escape or the arrow keys
    // in a list, to reach it.
    item->forceActiveFocus();
    QTest::qWait(200);
    return true;
}

void TstTataLetak::tutupHalaman()
{
    m_halaman.reset();
}

// The order of the rows matters: after the last one splash() leaves the splash for good, and no
// row could follow it.
void TstTataLetak::splash_data()
{
    QTest::addColumn<QString>("alasan");
    QTest::newRow("checksum") << u"Berkas pembaruan rusak (checksum tidak cocok)."_s;
    // A reason as long as a server's or a system's message can make it.
    QTest::newRow("alasan sangat panjang")
        << u"Tidak dapat terhubung ke server pembaruan: "_s.repeated(12) + u"coba lagi nanti."_s;
}

// The splash is a fixed window of its own; its update line is the longest it shows.
void TstTataLetak::splash()
{
    QFETCH(QString, alasan);
    QQuickWindow *w = m_app->window();
    QTest::qWait(300);
    // The status line, by what it shows while the check waits for the server.
    QQuickItem *pesan = nullptr;
    // Searches the visual tree level by level and stops at the first match. The line still shows
    // this text because the update server accepts the connection and sends nothing.
    QList<QQuickItem *> semua{w->contentItem()};
    for (qsizetype i = 0; i < semua.size() && !pesan; ++i) {
        semua += semua[i]->childItems();
        if (semua[i]->property("text").toString().startsWith(u"Memeriksa pembaruan"_s))
            pesan = semua[i];
    }
    QVERIFY(pesan);
    // Kept so the original wording can be put back: the next row finds the line by how it starts.
    const QString asli = pesan->property("text").toString();
    pesan->setProperty("text", u"Pembaruan gagal: "_s + alasan);
    QQuickItem *versi = cariItem(w->contentItem(), u"versi"_s);
    QVERIFY(versi);
    QStringList m;
    for (const double teks : {1.0, 1.2}) {
        m_app->settings().setSkala(teks);
        // Longer than the longest animation of 420 ms, so the measurement sees the splash at rest.
        tenang(450);
        const QString kasus = u"splash, teks %1"_s.arg(teks);
        m += periksa(w, kasus);
        // The line stays above the version at the foot of the splash.
        if (pesan->mapRectToScene(QRectF(0, 0, pesan->width(), pesan->height())).bottom()
            > versi->mapToScene({0, 0}).y())
            m << kasus + u": baris status menimpa versi"_s;
    }
    // Restored before the assertion, because a failing QVERIFY2 returns at once and would leave
    // the large text to the tests after it.
    m_app->settings().setSkala(1.0);
    pesan->setProperty("text", asli);
    QVERIFY2(m.isEmpty(), qPrintable(m.join(u'\n')));

    // Only after the last row does the application move on from the splash. The window is then set
    // fully opaque for the screens that follow.
    if (QTest::currentDataTag() == QByteArray("alasan sangat panjang")) {
        QCoro::waitFor(m_app->bootstrap()._keAplikasi());
        w->setOpacity(1);
    }
}

// Crosses every registered screen with the five sizes, in order of registration. initTestCase()
// has already run when Qt Test asks for the rows, so m_urutan is filled. A tag reads like "draf
// 1366x728".
void TstTataLetak::layar_data()
{
    QTest::addColumn<QString>("layar");
    QTest::addColumn<QSize>("ukuran");
    QTest::addColumn<double>("skalaLayar");
    for (const QString &l : std::as_const(m_urutan))
        for (const Ukuran &u : semuaUkuran)
            QTest::addRow("%s %s", qPrintable(l), u.nama) << l << u.logis << u.skalaLayar;
}

// A screen at one window size, in both text sizes and both themes.
void TstTataLetak::layar()
{
    QFETCH(QString, layar);
    QFETCH(QSize, ukuran);
    QFETCH(double, skalaLayar);
    QQuickWindow *w = m_app->window();
    // The device pixel ratio is set when the process starts and cannot be changed by the test.
    if (!qFuzzyCompare(w->devicePixelRatio(), skalaLayar))
        QSKIP("another display scaling: run with QT_SCALE_FACTOR");
    w->showNormal();
    // Lower than the smallest size tested, 853 × 480. The window's own minimum could otherwise
    // hold resize() back.
    w->setMinimumSize(QSize(600, 400));
    w->resize(ukuran);
    // value() returns a copy; binding it to a const reference keeps that copy, and with it both
    // functions, alive until the end of the slot.
    const auto &[buka, tutup] = m_layar.value(layar);
    QVERIFY2(buka(), "layar tidak terbuka");
    tenang(450);
    QStringList masalah;
    // The screen is opened once and stays open through all four combinations, so the changes must
    // also reach what is already drawn.
    for (const double teks : {1.0, 1.2}) {
        for (const int mode : {1, 2}) {
            m_app->settings().setSkala(teks);
            m_app->settings().setMode(mode);
            tenang();
            // A window system may grant another size than the one asked for, and the findings
            // would then belong to a different case.
            QCOMPARE(w->size(), ukuran);
            masalah += periksa(w, u"teks %1, %2"_s.arg(teks).arg(mode == 1 ? u"terang"_s : u"gelap"_s));
        }
    }
    // Text size and screen are put back before the findings are asserted, so a row that fails does
    // not spoil the next one.
    m_app->settings().setSkala(1.0);
    tutup();
    // Items of the same name with the same problem give identical lines; one of them is enough.
    masalah.removeDuplicates();
    QVERIFY2(masalah.isEmpty(), qPrintable(masalah.join(u'\n')));
}

void TstTataLetak::barisBooking_data()
{
    QTest::addColumn<QSize>("ukuran");
    QTest::addColumn<double>("teks");
    // The least number of rows that must be visible in full at that size.
    QTest::addColumn<int>("minimum");
    // A 1366 x 768 laptop without its taskbar: a page of bookings, not a page of filters.
    QTest::addRow("1366x728") << QSize(1366, 728) << 1.0 << 8;
    QTest::addRow("1280x800") << QSize(1280, 800) << 1.0 << 4;
}

// Rows drawn whole in the list's view when the page is at its top.
void TstTataLetak::barisBooking()
{
    QFETCH(QSize, ukuran);
    QFETCH(double, teks);
    QFETCH(int, minimum);
    QQuickWindow *w = m_app->window();
    w->showNormal();
    w->setMinimumSize(QSize(600, 400));
    w->resize(ukuran);
    m_app->settings().setSkala(teks);
    // Uses the opener registered for layar(), with its twelve bookings, so there are more rows
    // available than either minimum asks for.
    QVERIFY(m_layar.value(u"data booking"_s).first());
    tenang(450);
    QQuickItem *daftar = cari("daftarBooking");
    QVERIFY(daftar);
    int utuh = 0;
    const QList<QQuickItem *> isi = daftar->property("contentItem").value<QQuickItem *>()->childItems();
    for (QQuickItem *b : isi) {
        // A list's content item can hold other children besides its rows. A row is recognised by
        // its nomor property.
        if (!b->isVisible() || !b->property("nomor").isValid())
            continue;
        // In the list's own coordinates, where 0 to height() is the visible part. In a list 400
        // high, a row from 350 to 410 is not counted.
        const QRectF r = b->mapRectToItem(daftar, QRectF(0, 0, b->width(), b->height()));
        utuh += r.top() >= 0 && r.bottom() <= daftar->height() + 0.5;
    }
    m_app->settings().setSkala(1.0);
    tutupHalaman();
    QVERIFY2(utuh >= minimum, qPrintable(u"%1 baris tampak utuh"_s.arg(utuh)));
}

void TstTataLetak::barisDraf_data()
{
    QTest::addColumn<QSize>("ukuran");
    QTest::addColumn<int>("font");
    QTest::addColumn<bool>("panjangSekali");
    // Two sizes, three fonts and two lengths of the reason give twelve rows.
    for (const QSize u : {QSize(1366, 728), QSize(1093, 582)})
        for (int f = 0; f < 3; ++f)
            for (const bool panjang : {false, true})
                QTest::addRow("%dx%d font %d%s", u.width(), u.height(), f, panjang ? " alasan panjang sekali" : "")
                    << u << f << panjang;
}

// A draft whose send failed with a long reason, between two others, at the largest text size:
// every text of a row lies inside it, a reason of a few lines is shown whole, and a longer one is
// shortened with "…" and shown in full over its row, under the pointer and on the row with the keys.
void TstTataLetak::barisDraf()
{
    QFETCH(QSize, ukuran);
    QFETCH(int, font);
    QFETCH(bool, panjangSekali);
    QString alasan = u"Unit A-12 sudah dibooking oleh konsumen lain (GHR/2701/0031) sejak 02/01/2027. Harga unit "
                     u"juga berubah sejak draf ini disimpan, dan cara bayar KPR Syariah (BSI) tidak lagi tersedia "
                     u"untuk proyek ini. Pilih unit dan cara bayar lain, lalu kirim ulang."_s;
    // Four copies are more than the row has room for; trimmed() removes the space left after the
    // last one. The same flag is later the expected value of truncated.
    if (panjangSekali)
        alasan = (alasan + u' ').repeated(4).trimmed();
    QQuickWindow *w = m_app->window();
    w->showNormal();
    w->setMinimumSize(QSize(600, 400));
    w->resize(ukuran);
    m_app->settings().setFont(font);
    m_app->settings().setSkala(1.2);
    // The checks below return from the slot as soon as one fails. The guard restores the settings
    // and closes the page on each of those ways out.
    auto pulihkan = qScopeGuard([this] {
        m_app->settings().setSkala(1.0);
        m_app->settings().setFont(0);
        tutupHalaman();
    });
    QFile::remove(QDir(m_data.path()).filePath(u"drafts.json"_s));
    QList<Draf> semua {draf(u"a"_s, u"Ani"_s), draf(u"b"_s, u"Budi"_s), draf(u"c"_s, u"Cici"_s)};
    semua[1].data["gagal"] = alasan.toStdString();
    QList<std::pair<std::string, Json>> tulis;
    for (const Draf &d : semua)
        tulis.append({d.id.toStdString(), d.data});
    // The drafts must be on disk before the controller created next reads them.
    tunggu(DraftStore(m_kasir).simpanData({}, tulis));
    QVERIFY(bukaHalaman(u"DraftScreen"_s, new DrafController(m_kasir)));
    tenang(450);

    QQuickItem *gagal = nullptr;
    QRectF sebelumnya;
    QList<QQuickItem *> antre {w->contentItem()};
    // Walks the whole scene for the rows, and the inner loop walks each row for its texts. gagal
    // ends up as the reason of the one draft that has one, since empty and hidden texts are
    // skipped.
    for (qsizetype i = 0; i < antre.size(); ++i) {
        QQuickItem *b = antre[i];
        antre += b->childItems();
        if (b->objectName() != u"barisDraf"_s || !b->isVisible())
            continue;
        const QRectF kotak = b->mapRectToScene(QRectF(0, 0, b->width(), b->height()));
        // The rows follow one another down the card; a row that grew after it was placed must
        // push the next one down instead of lying under it.
        QVERIFY2(sebelumnya.isNull() || kotak.top() >= sebelumnya.bottom() - 0.5,
                 qPrintable(u"baris %1..%2 menutupi baris di atasnya (..%3)"_s.arg(kotak.top())
                                .arg(kotak.bottom())
                                .arg(sebelumnya.bottom())));
        sebelumnya = kotak;
        QList<QQuickItem *> isi {b};
        for (qsizetype j = 0; j < isi.size(); ++j) {
            isi += isi[j]->childItems();
            QQuickItem *t = isi[j];
            if (!t->inherits("QQuickText") || !tampak(t) || t->property("text").toString().isEmpty())
                continue;
            const QRectF r = t->mapRectToScene(QRectF(0, 0, t->width(), t->height()));
            QVERIFY2(r.top() >= kotak.top() - 0.5 && r.bottom() <= kotak.bottom() + 0.5,
                     qPrintable(u"%1 keluar dari barisnya"_s.arg(t->objectName())));
            if (t->objectName() == u"galatDraf"_s)
                gagal = t;
        }
    }
    QVERIFY(gagal);
    // The property keeps the full string even when the drawing is shortened; truncated tells
    // whether the "…" is there.
    QCOMPARE(gagal->property("text").toString(), alasan);
    QCOMPARE(gagal->property("truncated").toBool(), panjangSekali);
    if (!panjangSekali)
        return;

    // The full reason, over the row and inside the window.
    QQuickItem *baris = gagal;
    while (baris && baris->objectName() != u"barisDraf"_s)
        baris = baris->parentItem();
    QVERIFY(baris);
    // A popup is a QObject and not an item, so it is looked up among the row's QObject children
    // instead of in the item tree.
    QObject *tip = baris->findChild<QObject *>(u"tipGalatDraf"_s);
    QVERIFY(tip);
    // Holds when the tip is visible, carries the full reason, and lies entirely inside the window.
    auto tipTampak = [tip, w, &alasan] {
        auto *p = tip->property("contentItem").value<QQuickItem *>();
        if (!tip->property("visible").toBool() || !p || tip->property("text").toString() != alasan)
            return false;
        const QRectF r = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
        return QRectF(0, 0, w->width(), w->height()).contains(r);
    };
    QQuickItem *daftar = cari("daftarDraf");
    QVERIFY(daftar && daftar->hasActiveFocus());
    const int indeks = baris->parentItem()->property("index").toInt();
    // A neighbouring row to move to and from: the one above, or the one below when the failed
    // draft is first. With three drafts there is such a row in both cases.
    const int lain = indeks == 0 ? 1 : indeks - 1;
    // The keys on another row: the pointer alone brings the reason up.
    daftar->setProperty("currentIndex", lain);
    // With the current row elsewhere the tip must be gone; otherwise the next check could not tell
    // the pointer's effect from that of the keys.
    QTRY_VERIFY(!tip->property("visible").toBool());
    QTest::mouseMove(w, baris->mapToScene(QPointF(baris->width() / 2, baris->height() / 2)).toPoint());
    QTRY_VERIFY_WITH_TIMEOUT(tipTampak(), 2000);
    // A point at the foot of the window, away from the row, so the pointer no longer holds the tip
    // open when the keys are tested.
    QTest::mouseMove(w, QPoint(w->width() / 2, w->height() - 4));
    QTRY_VERIFY(!tip->property("visible").toBool());
    // The keys move onto the row and off it again.
    QTest::keyClick(w, lain < indeks ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(daftar->property("currentIndex").toInt(), indeks);
    QTRY_VERIFY_WITH_TIMEOUT(tipTampak(), 2000);
    QTest::keyClick(w, lain < indeks ? Qt::Key_Up : Qt::Key_Down);
    QTRY_VERIFY(!tip->property("visible").toBool());
}

void TstTataLetak::teksPanjangUtuh_data()
{
    QTest::addColumn<QSize>("ukuran");
    QTest::addColumn<double>("teks");
    QTest::addColumn<int>("font");
    QTest::addColumn<bool>("ringkas");
    // With the sidebar narrowed the header takes one row, the project a third of it.
    QTest::newRow("1280x800 sidebar ringkas") << QSize(1280, 800) << 1.0 << 0 << true;
    QTest::newRow("1366x728 sidebar ringkas") << QSize(1366, 728) << 1.0 << 0 << true;
    QTest::newRow("1366x728 Poppins sangat besar") << QSize(1366, 728) << 1.2 << 1 << false;
    QTest::newRow("1366x728 Poppins sangat besar, ringkas") << QSize(1366, 728) << 1.2 << 1 << true;
    QTest::newRow("1093x582 Poppins sangat besar") << QSize(1093, 582) << 1.2 << 1 << false;
    // 1280 x 720 at 150 %: the sidebar open leaves the project field narrower than the name.
    QTest::newRow("853x480") << QSize(853, 480) << 1.0 << 0 << false;
    QTest::newRow("853x480 Poppins sangat besar") << QSize(853, 480) << 1.2 << 1 << false;
}

// Texts that must be read whole: beside a 50-character project name its unit count stays whole
// (in the field and in its list) while the name shortens with "…"; the schedule's stepper labels
// are never cut.
void TstTataLetak::teksPanjangUtuh()
{
    QFETCH(QSize, ukuran);
    QFETCH(double, teks);
    QFETCH(int, font);
    QFETCH(bool, ringkas);
    QQuickWindow *w = m_app->window();
    // The sizes are logical, so one run without display scaling is enough for these rows.
    if (!qFuzzyCompare(w->devicePixelRatio(), 1.0))
        QSKIP("sekali saja, tanpa skala layar");
    w->showNormal();
    w->setMinimumSize(QSize(600, 400));
    w->resize(ukuran);
    m_app->settings().setSkala(teks);
    m_app->settings().setFont(font);
    // Runs on each way out of the slot, including a failed check; the form is closed before text
    // size and font are put back.
    const auto pulihkan = qScopeGuard([this] {
        tutupForm();
        m_app->settings().setSkala(1.0);
        m_app->settings().setFont(0);
    });
    PenjualanFormController *c = bukaForm(true);
    QVERIFY(m_layarForm);
    // The projects arrive from the simulator some time after the form has opened, and the lines
    // below change the first of them.
    QTRY_VERIFY(c->daftarProyek()->count() > 0);
    if (ringkas)
        c->toggleSidebar();
    // A copy of the model's list. p refers into this copy, which is not resized later, so it stays
    // valid; the model sees the new name when setDaftar() hands the copy back.
    QList<Proyek> daftar = c->daftarProyek()->proyek();
    Proyek &p = daftar[0];
    p.nama = u"Perumahan Griya Asri Sejahtera Permai Tahap Ketiga"_s;
    // The rows are tuned to a name of this length, so a change to the text above is caught here.
    QCOMPARE(p.nama.size(), 50);
    const QString unit = u"%1 unit"_s.arg(p.unit);
    c->daftarProyek()->setDaftar(daftar);
    c->ctx()->pilihProyek(p.id);
    QTRY_COMPARE(c->ctx()->proyekIndeks(), 0);
    tenang(450);

    const auto semuaTeks = [](QQuickItem *akar) {
        QList<QQuickItem *> hasil{akar};
        for (qsizetype i = 0; i < hasil.size(); ++i)
            for (QQuickItem *anak : hasil[i]->childItems())
                if (anak->isVisible())
                    hasil.append(anak);
        // Containers are removed after the walk and not during it, because the texts are reached
        // through them.
        hasil.removeIf([](QQuickItem *i) { return !i->inherits("QQuickText"); });
        return hasil;
    };
    // The count drawn whole inside the box; the name is what gives way, with "…".
    const auto periksaProyek = [&](QQuickItem *akar) {
        const QRectF kotak = akar->mapRectToScene(QRectF(0, 0, akar->width(), akar->height()));
        bool adaUnit = false;
        for (QQuickItem *t : semuaTeks(akar)) {
            const QString isi = t->property("text").toString();
            const QRectF r = t->mapRectToScene(QRectF(0, 0, t->width(), t->height()));
            if (isi.contains(unit)) {
                adaUnit = true;
                // The count may be cut by its own elision or pushed past the right edge by the
                // long name; either is a fault, as is its absence.
                if (t->property("truncated").toBool() || r.right() > kotak.right() + 0.5)
                    return u"jumlah unit terpotong: \"%1\""_s.arg(isi);
            }
        }
        return adaUnit ? QString() : u"jumlah unit tidak tampak"_s;
    };
    QQuickItem *medan = cari("medanProyek");
    QVERIFY(medan);
    QString galat = periksaProyek(medan);
    QVERIFY2(galat.isEmpty(), qPrintable(galat));

    QVERIFY(klik("medanProyek"));
    QQuickItem *baris = nullptr;
    QList<QQuickItem *> semua{w->contentItem()};
    for (qsizetype i = 0; i < semua.size() && !baris; ++i) {
        semua += semua[i]->childItems();
        if (semua[i]->inherits("QQuickItemDelegate") && semua[i]->isVisible()
            && semua[i]->property("text").toString().startsWith(p.nama))
            baris = semua[i];
    }
    QVERIFY(baris);
    galat = periksaProyek(baris);
    QVERIFY2(galat.isEmpty(), qPrintable(galat));
    // Closes the list before the tab is changed, so its popup does not cover the schedule.
    QTest::keyClick(w, Qt::Key_Escape);

    c->pilihTab(2);
    tenang(450);
    for (const char *nama : {"terminUm", "terminAngsuran"}) {
        QQuickItem *stepper = cari(nama);
        QVERIFY(stepper);
        const QString label = stepper->property("label").toString();
        QQuickItem *t = nullptr;
        for (QQuickItem *i : semuaTeks(stepper))
            if (i->property("text").toString() == label)
                t = i;
        QVERIFY2(t, nama);
        QVERIFY2(!t->property("truncated").toBool(), qPrintable(u"\"%1\" terpotong"_s.arg(label)));
        // Measures with contentHeight instead of the item's height, so lines that run out of the
        // label's own box count too.
        const QRectF r = t->mapRectToItem(stepper, QRectF(0, 0, t->width(), t->property("contentHeight").toReal()));
        QVERIFY2(r.top() >= 0 && r.bottom() <= stepper->height(), qPrintable(u"\"%1\" keluar kotaknya"_s.arg(label)));
    }
}

void TstTataLetak::kisiIkutUkuran_data()
{
    QTest::addColumn<QList<QSize>>("ukuran");
    QTest::addColumn<QList<double>>("teks");
    QTest::addColumn<bool>("sebaris");
    // The last step decides: a header and a schedule wide enough for one row show one row, and
    // too narrow they break, whatever they showed before.
    QTest::newRow("sempit lalu lebar") << QList<QSize> {{1093, 582}, {1366, 728}} << QList<double> {1.0} << true;
    QTest::newRow("teks besar lalu biasa") << QList<QSize> {{1366, 728}} << QList<double> {1.2, 1.0} << true;
    QTest::newRow("lebar lalu sempit") << QList<QSize> {{1600, 800}, {1093, 582}} << QList<double> {1.0} << false;
}

// A grid whose columns follow its width places its fields again when only the columns change.
void TstTataLetak::kisiIkutUkuran()
{
    QFETCH(QList<QSize>, ukuran);
    QFETCH(QList<double>, teks);
    QFETCH(bool, sebaris);
    QQuickWindow *w = m_app->window();
    w->showNormal();
    w->setMinimumSize(QSize(600, 400));
    w->resize(ukuran.first());
    // Opened at the first size and kept open while size and text change, so the test sees a grid
    // that is rearranged and not one built anew.
    PenjualanFormController *c = bukaForm(true);
    auto pulihkan = qScopeGuard([this] {
        m_app->settings().setSkala(1.0);
        tutupForm();
    });
    // Every size passes through every text size, and only the last layout is judged. "sempit lalu
    // lebar" ends at 1366 × 728 and must show one row although it began with several.
    for (const QSize &u : std::as_const(ukuran)) {
        w->resize(u);
        for (const double t : std::as_const(teks)) {
            m_app->settings().setSkala(t);
            tenang(300);
        }
    }
    // Gives 1 for one row, 0 for different rows and -1 when a field is not found, which fails
    // against either expectation. With heights of 56, tops at 100 and 110 differ by 10, less than
    // 28, and give 1; tops at 100 and 170 give 0.
    auto satuBaris = [this](const char *a, const char *b) {
        QQuickItem *x = cari(a);
        QQuickItem *y = cari(b);
        if (!x || !y)
            return -1;
        // Side by side when their tops are closer than half the lower one's height.
        return int(qAbs(x->mapToScene({0, 0}).y() - y->mapToScene({0, 0}).y()) < qMin(x->height(), y->height()) / 2);
    };
    QCOMPARE(satuBaris("medanProyek", "medanTanggal"), int(sebaris));
    // The header is judged before this; the schedule is a second grid, which can be found only
    // once its tab is showing.
    c->pilihTab(2);
    tenang(450);
    QCOMPARE(satuBaris("jatuhTempo", "terminUm"), int(sebaris));
}

QTEST_MAIN(TstTataLetak)
#include "tst_tata_letak.moc"
