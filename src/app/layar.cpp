// salvaro-layar: renders the entry screens to PNG files for looking at them (scripts/screenshots).
#include "kredensial_memori.h"
#include "preferensi_memori.h"
#include "aplikasi.h"
#include "auth_service.h"
#include "booking_detail_controller.h"
#include "booking_list_controller.h"
#include "navigator.h"
#include "config.h"
#include "errors.h"
#include "credential_store.h"
#include "draf_controller.h"
#include "draft_store.h"
#include "local_store.h"
#include "master_data.h"
#include "penjualan_form_controller.h"
#include "navigator.h"
#include "penjualan.h"
#include "plugin_qml.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <QCoroTask>
#include <QCoroTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Dialogs live in the window's overlay, which is not below the content item.
QObject *cari(QQuickWindow *w, const char *nama)
{
    // The search follows QObject parentage down from the window and compares exact object names.
    // The first match wins. A null result means no such object exists at that moment, so callers
    // test it before invoking anything.
    const QString n = QString::fromLatin1(nama);
    for (QObject *o : w->findChildren<QObject *>())
        if (o->objectName() == n)
            return o;
    return nullptr;
}

// Returns true only when the window could be grabbed and the file written. Callers add the negated
// result to a failure count, so one missing picture does not stop the run but still reaches the
// exit status.
bool simpan(QQuickWindow *w, const QString &path)
{
    // qWait runs the event loop, so property changes made just before the call get a chance to be
    // painted before the grab.
    QTest::qWait(50);
    const QImage g = w->grabWindow();
    const bool ok = !g.isNull() && g.save(path);
    std::printf("%s %s\n", ok ? "ditulis" : "GAGAL", qPrintable(path));
    return ok;
}

// Blocks the caller while a nested event loop drives the login coroutine. A standard exception is
// printed and becomes nullopt; main then counts one failure and skips that user's screens.
std::optional<UserSession> masuk(const QString &user, const QString &sandi)
{
    try {
        const AuthService auth;
        return QCoro::waitFor(auth.login(u"QTN"_s, user, sandi)).session;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "login %s gagal: %s\n", qPrintable(user), e.what());
        return std::nullopt;
    }
}


// Builds a loader with a fixed outcome that ignores the period it is asked for: after `tundaMs` it
// returns `daftar`, or throws when `daftar` is nullopt. An empty list and nullopt are therefore
// different cases, "no bookings" and "could not load".
BookingListController::FungsiMuat muatTetap(std::optional<QList<BookingRingkas>> daftar, int tundaMs)
{
    // The captures are copies held by the lambda object, not by the coroutine frame, so that
    // object has to stay alive until the delay has ended and `daftar` has been read.
    return [daftar, tundaMs](QString, std::optional<QDate>, std::optional<QDate>) -> QCoro::Task<QList<BookingRingkas>> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(tundaMs));
        if (!daftar)
            throw ApiException(u"Tidak dapat terhubung ke server. Periksa koneksi internet Anda."_s);
        co_return *daftar;
    };
}

// Returns how many pictures failed. The first three controllers get a fixed loader for the
// loading, empty and error states; the fourth keeps its own loader and provides the list, detail,
// date range and offline pictures.
int layarBooking(Aplikasi &aplikasi, const UserSession &sesi, const QDir &dir, const QString &akhiran)
{
    QQuickWindow *w = aplikasi.window();
    int gagal = 0;
    // Opened and closed through the navigator, as the home screen's card does it.
    auto tembak = [&](BookingListController *c, const QString &nama, int tunggu) {
        (void)Navigator::instance()->buka(Navigator::halaman(u"BookingListScreen"_s), c);
        QTest::qWait(tunggu);
        gagal += !simpan(w, dir.filePath(nama + akhiran));
    };
    // The half second lets the closing page leave the window before the next controller is opened
    // over it.
    auto tutup = [](BookingListController *c) {
        c->tutup();
        QTest::qWait(500);
    };

    auto *memuat = new BookingListController(sesi);
    // The loader answers after 60 seconds and the picture is taken after one, so the list is still
    // waiting when it is grabbed. The loader is set before mulai() so that the first load already
    // uses it.
    memuat->setFungsiMuat(muatTetap(QList<BookingRingkas>{}, 60000));
    memuat->mulai();
    tembak(memuat, u"booking-memuat"_s, 1000);
    tutup(memuat);

    auto *kosong = new BookingListController(sesi);
    kosong->setFungsiMuat(muatTetap(QList<BookingRingkas>{}, 0));
    kosong->mulai();
    tembak(kosong, u"booking-kosong"_s, 1200);
    tutup(kosong);

    auto *gagalMuat = new BookingListController(sesi);
    // nullopt makes the loader throw its ApiException, which puts the screen in its error state
    // without touching the server address.
    gagalMuat->setFungsiMuat(muatTetap(std::nullopt, 0));
    gagalMuat->mulai();
    tembak(gagalMuat, u"booking-gagal"_s, 1200);
    tutup(gagalMuat);

    auto *dimuat = new BookingListController(sesi);
    dimuat->mulai();
    tembak(dimuat, u"booking"_s, 2500);
    dimuat->buka(0);
    QTest::qWait(1500);
    gagal += !simpan(w, dir.filePath(u"booking-detail"_s + akhiran));
    // The detail is dismissed before the period is changed, so that the next picture shows the
    // date range over the list.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::qWait(600);
    dimuat->pilihPeriode(int(Periode::kustom));
    QTest::qWait(700);
    gagal += !simpan(w, dir.filePath(u"booking-rentang"_s + akhiran));
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::qWait(400);

    // Nexora unreachable: the stored answer with the offline line.
    const QUrl asli = config::apiUrl();
    config::setApiUrl(QUrl(u"http://127.0.0.1:9/api"_s));
    // Refreshed only after a successful load from the real address, since the offline picture
    // needs an earlier answer to fall back on.
    dimuat->segarkan();
    QTest::qWait(1500);
    gagal += !simpan(w, dir.filePath(u"booking-offline"_s + akhiran));
    // The address is shared configuration, and main logs in the cashier after this function
    // returns, so it has to be put back here.
    config::setApiUrl(asli);
    tutup(dimuat);
    return gagal;
}

// Waits by pumping events instead of blocking, because a future whose work needs this thread's
// event loop would otherwise never finish. The 5 is the most milliseconds one round spends on
// events.
template<typename T>
T tungguHasil(QFuture<T> f)
{
    while (!f.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // An exception stored in the future is thrown again here, so it reaches the caller.
    return f.result();
}

// Fills sale `i` of the form as a cashier would, with the first free unit of the first project.
void isiPenjualan(PenjualanFormController *c, int i, const QString &nama)
{
    // Done before anything is written: the steps below go through ctx->input(), which carries no
    // index of its own.
    c->pilihPenjualan(i);
    FormCtx *ctx = c->ctx();
    const QList<Proyek> proyek = tungguHasil(c->master()->proyek());
    // The first project that offers a payment method the form can compute.
    const Proyek *pilihan = nullptr;
    // Declared outside the loop because after the break it still holds the payment methods of the
    // chosen project, which are searched again further down. `pilihan` likewise points into
    // `proyek`, which stays unchanged until the function ends.
    QList<CaraBayar> cara;
    for (const Proyek &q : proyek) {
        cara = tungguHasil(c->master()->caraBayar(q.id));
        if (std::any_of(cara.begin(), cara.end(), [](const CaraBayar &cb) { return cb.didukung(); })) {
            pilihan = &q;
            break;
        }
    }
    // With no computable payment method in any project, the sale is left unfilled and nothing is
    // reported from here.
    if (!pilihan)
        return;
    const Proyek &p = *pilihan;
    if (ctx->input()->proyekData().value(u"id"_s).toString() != p.id)
        ctx->pilihProyek(p.id);
    // Units found in this map are passed over. If the first sale of a batch holds the project's
    // first unit and the map lists it, the second sale takes the next one.
    const QHash<QString, int> dipakai = ctx->unitDipakaiPeta();
    for (const Unit &u : tungguHasil(c->master()->unit())) {
        if (u.prj_id == p.id && !dipakai.contains(u.sprop_id)) {
            ctx->pilihUnit(u);
            break;
        }
    }
    // An earlier step may already have set a payment method; it is kept, and a supported one is
    // picked only when there is none.
    if (ctx->input()->caraBayarData().isEmpty()) {
        auto it = std::find_if(cara.begin(), cara.end(), [](const CaraBayar &cb) { return cb.didukung(); });
        if (it != cara.end())
            ctx->pilihCaraBayar(*it);
    }
    const QList<MarketingItem> marketing = tungguHasil(c->master()->marketing(p.id));
    if (!marketing.isEmpty())
        ctx->input()->pilihMarketing(marketing.first());
    const QList<Koordinator> koordinator = tungguHasil(c->master()->koordinator(p.id));
    if (!koordinator.isEmpty())
        ctx->input()->setKoordinator(koordinator.first());
    ctx->input()->nama()->setText(nama);
    ctx->input()->nik()->setText(u"3174012304900001"_s);
    ctx->input()->hp()->setText(u"081234567890"_s);
    ctx->input()->profesi()->setText(u"Karyawan Swasta"_s);
    // The amount is given as text with dots between the thousands, the way it is typed into the
    // field.
    ctx->input()->uangMuka()->setText(u"20.000.000"_s);
    QTest::qWait(700);
}

// The sales form on top of whatever the window shows, bound to its controller.
std::unique_ptr<QQuickItem> bukaForm(Aplikasi &a, PenjualanFormController *c)
{
    QQmlComponent k(&a.engine(), QUrl(u"qrc:/qt/qml/Salvaro/qml/screens/PenjualanFormScreen.qml"_s));
    if (k.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(k.errorString()));
        return {};
    }
    // `ctrl` is handed over as an initial property, so it is set before the screen's bindings are
    // first evaluated. The cast gives null when the root object is not an item.
    std::unique_ptr<QQuickItem> item(
        qobject_cast<QQuickItem *>(k.createWithInitialProperties({{u"ctrl"_s, QVariant::fromValue(c)}})));
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(k.errorString()));
        return item;
    }
    QQuickItem *akar = a.window()->contentItem();
    // This sets the visual parent only. Ownership stays with the returned unique_ptr, so the
    // caller decides when the screen goes away.
    item->setParentItem(akar);
    item->setZ(100);
    item->setSize(akar->size());
    // fotoForm resizes the window while the form is open, so the form follows the content item.
    // With the item as context object, both connections end when it is destroyed.
    QObject::connect(akar, &QQuickItem::widthChanged, item.get(), [i = item.get(), akar] { i->setSize(akar->size()); });
    QObject::connect(akar, &QQuickItem::heightChanged, item.get(), [i = item.get(), akar] { i->setSize(akar->size()); });
    return item;
}

// `ukuran`: the window size asked for, or none for the usual 1280 × 800 and 1080 × 640 pair.
int fotoForm(Aplikasi &a, const UserSession &sesi, const QDir &dir, const QString &akhiran, std::optional<QSize> ukuran)
{
    // Returns the number of failures and uses two controllers in turn: a batch of three for layout
    // and missing-field pictures, then a batch of two for the sending flow.
    QQuickWindow *w = a.window();
    int gagal = 0;
    auto foto = [&](const QString &nama) { gagal += !simpan(w, dir.filePath(nama + akhiran)); };

    // A batch of three: two filled in, the third still empty.
    auto *c = new PenjualanFormController(sesi, 3, {}, false, std::make_unique<PreferensiMemori>());
    auto layar = bukaForm(a, c);
    if (!layar)
        return 1;
    QTest::qWait(800);
    isiPenjualan(c, 0, u"Budi Santoso"_s);
    isiPenjualan(c, 1, u"Maria Ulfa"_s);
    c->pilihPenjualan(1);
    c->pilihTab(1);
    QTest::qWait(900);
    // A requested size is kept and gives two pictures. Without one there are four, ordered so that
    // one thing changes at a time: full at 1280, compact at 1280, compact at 1080, full at 1080.
    // Both branches toggle the sidebar twice, which leaves it as it was.
    if (ukuran) {
        foto(u"form-penuh"_s);
        c->toggleSidebar();
        QTest::qWait(900);
        foto(u"form-ringkas"_s);
        c->toggleSidebar();
        QTest::qWait(900);
    } else {
        foto(u"form-1280-penuh"_s);
        c->toggleSidebar();
        QTest::qWait(900);
        foto(u"form-1280-ringkas"_s);
        w->resize(1080, 640);
        QTest::qWait(600);
        foto(u"form-1080-ringkas"_s);
        c->toggleSidebar();
        QTest::qWait(900);
        foto(u"form-1080-penuh"_s);
        // Back to the usual size, because the pictures that follow share this window.
        w->resize(1280, 800);
    }
    // The first send attempt shows what is missing on the empty sale.
    c->kirimSemua();
    QTest::qWait(900);
    foto(u"form-masalah"_s);
    c->ditutup();
    // The screen is destroyed before its controller, since its bindings still refer to `ctrl`.
    layar.reset();
    delete c;

    // Two complete sales: confirmation, sending, and the summary at the end.
    c = new PenjualanFormController(sesi, 2, {}, false, std::make_unique<PreferensiMemori>());
    layar = bukaForm(a, c);
    QTest::qWait(800);
    isiPenjualan(c, 0, u"Dewi Lestari"_s);
    isiPenjualan(c, 1, u"Agus Wijaya"_s);
    c->kirimSemua();
    QTest::qWait(900);
    foto(u"form-konfirmasi"_s);
    if (c->konfirmasiTerbuka()) {
        c->jawabKonfirmasi(true); // "Kirim Sekarang"
        // Polls for at most 100 × 100 ms, about ten seconds, while the event loop keeps the
        // sending going. The state at the end picks the file name.
        for (int i = 0; i < 100 && !c->selesaiTerbuka(); ++i)
            QTest::qWait(100);
        QTest::qWait(700);
        foto(c->selesaiTerbuka() ? u"form-selesai"_s : u"form-gagal"_s);
        if (c->selesaiTerbuka())
            c->tutupSelesai();
    } else {
        // No confirmation means the batch was not accepted for sending, so the pictures after it
        // cannot be taken and one failure is counted.
        ++gagal;
    }
    QTest::qWait(400);
    c->ditutup();
    layar.reset();
    delete c;
    return gagal;
}

// A page shown over the window as the navigator would push it, with its controller.
QQuickItem *tampilkanHalaman(QQmlEngine &engine, QQuickWindow *w, const QString &nama, Layar *ctrl)
{
    QQmlComponent k(&engine, Navigator::halaman(nama));
    QObject *o = k.createWithInitialProperties({{u"ctrl"_s, QVariant::fromValue(ctrl)}});
    auto *item = qobject_cast<QQuickItem *>(o);
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(k.errorString()));
        delete o;
        return nullptr;
    }
    // The controller becomes a child of the page, so deleting the returned item deletes both. The
    // item itself gets just a visual parent, which leaves that deletion to the caller.
    ctrl->setParent(item);
    item->setParentItem(w->contentItem());
    item->setSize(w->contentItem()->size());
    item->setZ(10);
    // Key presses sent to the window, such as the Escape in main, go to the item with active
    // focus.
    item->forceActiveFocus();
    return item;
}

// Drafts of every kind the screen shows: ready, failed, half-filled, hardly begun.
void simpanContohDraf(const UserSession &sesi)
{
    // Owns the inputs through pointers, so the raw pointers `baru` returns stay valid while the
    // vector grows.
    std::vector<std::unique_ptr<PenjualanInput>> sales;
    auto baru = [&](const QString &nama) {
        sales.push_back(std::make_unique<PenjualanInput>(QDate::currentDate()));
        sales.back()->nama()->setText(nama);
        return sales.back().get();
    };
    auto isiLengkap = [](PenjualanInput *p, const QString &blok, qint64 harga) {
        // The project id here and the unit's prj_id below have to agree, as the form matches units
        // to projects by that id. The unit id is built from the block, so B-07 becomes 2B-07 and
        // the samples stay distinct.
        p->gantiProyek(Proyek{u"7"_s, u"Grand Harmoni Residence"_s, 0});
        p->nik()->setText(u"3201123456780001"_s);
        p->hp()->setText(u"081234567890"_s);
        p->profesi()->setText(u"Wiraswasta"_s);
        p->pilihMarketing(MarketingItem{u"7"_s, u"Ani Wijaya"_s, u"A"_s, u"3"_s, u"Cici Lestari"_s});
        Unit u;
        u.sprop_id = u"2"_s + blok;
        u.prj_id = u"7"_s;
        u.sprop_blok = blok;
        u.sprop_cluster = u"Cluster Melati"_s;
        u.prop_hrg_std = harga;
        p->pilihUnit(u);
        CaraBayar c;
        c.cons_id = u"43"_s;
        p->setCaraBayar(c);
    };
    const DraftStore store(sesi);
    PenjualanInput *a = baru(u"Dewi Anggraini"_s);
    a->keterangan()->setText(u"Minta dihubungi sore"_s);
    // Each save is waited for before the next begins, so the four drafts reach the store one after
    // another in a known order.
    store.simpan({a}).waitForFinished();
    PenjualanInput *b = baru(u"Rudi Hartono"_s);
    isiLengkap(b, u"B-07"_s, 685000000);
    b->setStatus(KirimStatus::failed);
    b->setGagal(u"Unit B-07 sudah dibooking (GHR/2512/0031). Pilih unit lain."_s);
    store.simpan({b}).waitForFinished();
    PenjualanInput *c = baru(u"Maria Ulfa"_s);
    isiLengkap(c, u"A-12"_s, 512500000);
    // Cleared after isiLengkap, which sets it; the draft then lacks this one field and counts as
    // half-filled.
    c->nik()->setText(QString());
    store.simpan({c}).waitForFinished();
    PenjualanInput *d = baru(u"Yoga Pratama"_s);
    isiLengkap(d, u"C-03"_s, 749000000);
    store.simpan({d}).waitForFinished();
    for (auto &p : sales)
        p->dispose();
}

} // namespace

// Walks one window through splash, login, settings, the admin's screens and the cashier's screens,
// adding up failures. Exits with 0 when there were none, 1 when something failed or the interface
// did not load, and 2 for a malformed size.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    Aplikasi::siapkanProses();

    QCommandLineParser opsi;
    opsi.addHelpOption();
    const QCommandLineOption api(u"api-url"_s, u"API nexora-sim."_s, u"URL"_s);
    const QCommandLineOption mode(u"mode"_s, u"terang atau gelap."_s, u"MODE"_s, u"terang"_s);
    const QCommandLineOption keluar(u"keluar"_s, u"Folder PNG."_s, u"FOLDER"_s, u"docs/screenshots"_s);
    const QCommandLineOption aksen(u"aksen"_s, u"Nomor warna aksen (0-7)."_s, u"N"_s, u"0"_s);
    opsi.addOption(aksen);
    opsi.addOption(api);
    opsi.addOption(mode);
    const QCommandLineOption ukuranOpsi(u"ukuran"_s, u"Ukuran jendela utama, mis. 1366x728."_s, u"LxT"_s);
    const QCommandLineOption skalaOpsi(u"skala"_s, u"Ukuran teks (0.9 sampai 1.2)."_s, u"FAKTOR"_s);
    opsi.addOption(keluar);
    opsi.addOption(ukuranOpsi);
    opsi.addOption(skalaOpsi);
    const QCommandLineOption fontOpsi(u"font"_s, u"Nomor font (0 Inter, 1 Poppins, 2 bawaan)."_s, u"N"_s);
    opsi.addOption(fontOpsi);
    opsi.process(app);

    const bool gelap = opsi.value(mode) == u"gelap"_s;
    std::optional<QSize> ukuran;
    if (opsi.isSet(ukuranOpsi)) {
        const QStringList b = opsi.value(ukuranOpsi).split(u'x');
        // toInt() gives 0 for text that is not a number, so the lower limit of 200 rejects words
        // as well as tiny windows.
        if (b.size() != 2 || b[0].toInt() < 200 || b[1].toInt() < 200) {
            std::fprintf(stderr, "--ukuran: LEBARxTINGGI, mis. 1366x728\n");
            return 2;
        }
        ukuran = QSize(b[0].toInt(), b[1].toInt());
    }
    QString akhiran = gelap ? u"-gelap.png"_s : u"-terang.png"_s;
    // Each part is put in front of the previous one, so the order in the name is the reverse of
    // the order here. Size 1366x728, font 1, scale 1.1 and dark mode give
    // `login-1366x728-font1-teks1.1-gelap.png`.
    if (opsi.isSet(skalaOpsi))
        akhiran.prepend(u"-teks"_s + opsi.value(skalaOpsi));
    if (opsi.isSet(fontOpsi))
        akhiran.prepend(u"-font"_s + opsi.value(fontOpsi));
    if (ukuran)
        akhiran.prepend(u"-%1x%2"_s.arg(ukuran->width()).arg(ukuran->height()));
    const QDir dir(opsi.value(keluar));
    QDir().mkpath(dir.path());
    config::setApiUrl(QUrl(opsi.value(api)));
    // An address nobody answers keeps the splash on its first lines.
    config::setUpdateUrl(QUrl(u"http://127.0.0.1:9/update/version.json"_s));
    // Drafts and other local data go to a folder under the system's temporary directory, away from
    // the user's own. It survives between runs.
    localstore::setDirektoriData(QDir::temp().filePath(u"salvaro-layar"_s));
    KredensialMemori kunci;
    CredentialStore::setInstance(&kunci);

    // Screens are shot in a fixed mode; nothing touches the user's own preferences.
    auto preferensi = std::make_unique<PreferensiMemori>();
    preferensi->isi.insert(u"set.mode"_s, gelap ? 2 : 1);
    preferensi->isi.insert(u"set.aksen"_s, opsi.value(aksen).toInt());
    // Scale and font are stored only when asked for; otherwise the key stays absent and the
    // application uses its own default.
    if (opsi.isSet(skalaOpsi))
        preferensi->isi.insert(u"set.skala"_s, opsi.value(skalaOpsi).toDouble());
    if (opsi.isSet(fontOpsi))
        preferensi->isi.insert(u"set.font"_s, opsi.value(fontOpsi).toInt());
    Aplikasi aplikasi(std::move(preferensi));
    if (!aplikasi.muat())
        return 1;
    // No session is restored, so the start leads to the login screen whatever earlier runs left
    // behind.
    aplikasi.bootstrap().setPemuatSesi([]() -> QCoro::Task<std::optional<UserSession>> { co_return std::nullopt; });
    QQuickWindow *w = aplikasi.window();
    Bootstrap::siapkanSplash(w);
    int gagal = 0;

    QTest::qWait(900);
    gagal += !simpan(w, dir.filePath(u"splash"_s + akhiran));

    QCoro::waitFor(aplikasi.bootstrap()._keAplikasi());
    w->setOpacity(1);
    // Shot at the size the README shows, not fitted to the small offscreen display.
    w->showNormal();
    QTest::qWait(50);
    // The minimum is lowered per dimension before resizing, so that it never exceeds the requested
    // size: 1366x728 gives 1080x640, while 900x700 gives 900x640.
    w->setMinimumSize(ukuran ? ukuran->boundedTo(QSize(1080, 640)) : QSize(1080, 640));
    w->resize(ukuran.value_or(QSize(1280, 800)));
    QTest::qWait(700);
    gagal += !simpan(w, dir.filePath(u"login"_s + akhiran));

    // Invoking the signal by name runs its handlers without needing the button's position on
    // screen.
    if (QObject *t = cari(w, "tombolPengaturan"))
        QMetaObject::invokeMethod(t, "clicked");
    QTest::qWait(700);
    gagal += !simpan(w, dir.filePath(u"pengaturan"_s + akhiran));
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::qWait(500);

    if (auto admin = masuk(u"admin"_s, u"admin123"_s)) {
        aplikasi.bootstrap().keBeranda(*admin);
        QTest::qWait(1500);
        gagal += !simpan(w, dir.filePath(u"beranda"_s + akhiran));
        gagal += layarBooking(aplikasi, *admin, dir, akhiran);
    } else {
        ++gagal;
    }

    if (auto kasir = masuk(u"kasir"_s, u"kasir123"_s)) {
        // Goes back through the login screen so that the admin's home is left before the cashier's
        // is built.
        aplikasi.bootstrap().keLogin();
        QTest::qWait(100);
        aplikasi.bootstrap().keBeranda(*kasir);
        QTest::qWait(1500);
        gagal += !simpan(w, dir.filePath(u"prompt"_s + akhiran));
        if (QObject *t = cari(w, "promptController"))
            QMetaObject::invokeMethod(t, "ada");
        QTest::qWait(600);
        gagal += !simpan(w, dir.filePath(u"prompt-jumlah"_s + akhiran));
        if (QObject *t = cari(w, "promptController"))
            QMetaObject::invokeMethod(t, "tidakAda");
        QTest::qWait(500);
        gagal += fotoForm(aplikasi, *kasir, dir, akhiran, ukuran);


        // The data folder is shared with the form pictures above and with earlier runs, so stored
        // drafts are removed before the controller exists; the first picture has to show an empty
        // list.
        QFile::remove(QDir(localstore::direktoriData()).filePath(u"drafts.json"_s));
        auto *draf = new DrafController(*kasir);
        QQuickItem *halaman = tampilkanHalaman(aplikasi.engine(), w, u"DraftScreen"_s, draf);
        QTest::qWait(700);
        // When the page could not be created the grab is skipped, and exactly one failure is
        // counted either way.
        gagal += !halaman || !simpan(w, dir.filePath(u"draf-kosong"_s + akhiran));
        simpanContohDraf(*kasir);
        QTest::qWait(700);
        gagal += !simpan(w, dir.filePath(u"draf"_s + akhiran));
        // A copy of the rows, so changing the selection cannot alter what is being read. Rows 0
        // and 2 are picked, hence the check for three.
        const auto baris = draf->model()->baris();
        if (baris.size() >= 3) {
            draf->setDipilih(baris.at(0).draf.id, true);
            draf->setDipilih(baris.at(2).draf.id, true);
        }
        QTest::qWait(500);
        gagal += !simpan(w, dir.filePath(u"draf-pilih"_s + akhiran));
        draf->hapus();
        QTest::qWait(700);
        gagal += !simpan(w, dir.filePath(u"draf-hapus"_s + akhiran));
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::qWait(500);
        // `draf` is a child of the page once it was created, so it goes too and must not be used
        // after this.
        delete halaman;
    } else {
        ++gagal;
    }

    // The store holds a pointer to the local `kunci`, so it is cleared before that object goes out
    // of scope.
    CredentialStore::setInstance(nullptr);
    return gagal == 0 ? 0 : 1;
}
