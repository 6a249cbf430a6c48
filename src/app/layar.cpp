// salvaro-layar: renders the entry screens to PNG files for looking at them (scripts/screenshots).
#include "aplikasi.h"
#include "auth_service.h"
#include "config.h"
#include "credential_store.h"
#include "draf_controller.h"
#include "draft_store.h"
#include "local_store.h"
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

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Screens are shot in a fixed mode; nothing touches the user's own preferences.
class PreferensiMemori final : public PenyimpanPreferensi
{
public:
    explicit PreferensiMemori(int mode)
        : m_mode(mode)
    {
    }
    std::optional<qint64> bacaInt(const QString &kunci) override
    {
        return kunci == u"set.mode"_s ? std::optional<qint64>(m_mode) : std::nullopt;
    }
    std::optional<double> bacaDouble(const QString &) override { return std::nullopt; }
    QCoro::Task<> tulis(QString, QVariant) override { co_return; }

private:
    int m_mode;
};

class KunciMemori final : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> baca(const QString &nama) override
    {
        co_return m_isi.contains(nama) ? std::optional(m_isi.value(nama)) : std::nullopt;
    }
    QCoro::Task<> tulis(const QString &nama, const QString &teks) override
    {
        m_isi.insert(nama, teks);
        co_return;
    }
    QCoro::Task<> hapus(const QString &nama) override
    {
        m_isi.remove(nama);
        co_return;
    }

private:
    QHash<QString, QString> m_isi;
};

// Dialogs live in the window's overlay, which is not below the content item.
QObject *cari(QQuickWindow *w, const char *nama)
{
    const QString n = QString::fromLatin1(nama);
    for (QObject *o : w->findChildren<QObject *>())
        if (o->objectName() == n)
            return o;
    return nullptr;
}

bool simpan(QQuickWindow *w, const QString &path)
{
    QTest::qWait(50);
    const QImage g = w->grabWindow();
    const bool ok = !g.isNull() && g.save(path);
    std::printf("%s %s\n", ok ? "ditulis" : "GAGAL", qPrintable(path));
    return ok;
}

std::optional<UserSession> masuk(const QString &user, const QString &sandi)
{
    try {
        const AuthService auth;
        return QCoro::waitFor(auth.login(u"QTN"_s, user, sandi)).session;
    } catch (const AuthException &e) {
        std::fprintf(stderr, "login %s gagal: %s\n", qPrintable(user), qPrintable(e.message()));
        return std::nullopt;
    }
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
    ctrl->setParent(item);
    item->setParentItem(w->contentItem());
    item->setSize(w->contentItem()->size());
    item->setZ(10);
    item->forceActiveFocus();
    return item;
}

// Drafts of every kind the screen shows: ready, failed, half-filled, hardly begun.
void simpanContohDraf(const UserSession &sesi)
{
    std::vector<std::unique_ptr<PenjualanInput>> sales;
    auto baru = [&](const QString &nama) {
        sales.push_back(std::make_unique<PenjualanInput>(QDate::currentDate()));
        sales.back()->nama()->setText(nama);
        return sales.back().get();
    };
    auto isiLengkap = [](PenjualanInput *p, const QString &blok, qint64 harga) {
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
    store.simpan({a}).waitForFinished();
    PenjualanInput *b = baru(u"Rudi Hartono"_s);
    isiLengkap(b, u"B-07"_s, 685000000);
    b->setStatus(KirimStatus::failed);
    b->setGagal(u"Unit B-07 sudah dibooking (GHR/2512/0031). Pilih unit lain."_s);
    store.simpan({b}).waitForFinished();
    PenjualanInput *c = baru(u"Maria Ulfa"_s);
    isiLengkap(c, u"A-12"_s, 512500000);
    c->nik()->setText(QString());
    store.simpan({c}).waitForFinished();
    PenjualanInput *d = baru(u"Yoga Pratama"_s);
    isiLengkap(d, u"C-03"_s, 749000000);
    store.simpan({d}).waitForFinished();
    for (auto &p : sales)
        p->dispose();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    Aplikasi::siapkanProses();

    QCommandLineParser opsi;
    opsi.addHelpOption();
    const QCommandLineOption api(u"api-url"_s, u"API nexora-sim."_s, u"URL"_s);
    const QCommandLineOption mode(u"mode"_s, u"terang atau gelap."_s, u"MODE"_s, u"terang"_s);
    const QCommandLineOption keluar(u"keluar"_s, u"Folder PNG."_s, u"FOLDER"_s, u"docs/screenshots"_s);
    opsi.addOption(api);
    opsi.addOption(mode);
    opsi.addOption(keluar);
    opsi.process(app);

    const bool gelap = opsi.value(mode) == u"gelap"_s;
    const QString akhiran = gelap ? u"-gelap.png"_s : u"-terang.png"_s;
    const QDir dir(opsi.value(keluar));
    QDir().mkpath(dir.path());
    config::setApiUrl(QUrl(opsi.value(api)));
    // An address nobody answers keeps the splash on its first lines.
    config::setUpdateUrl(QUrl(u"http://127.0.0.1:9/update/version.json"_s));
    localstore::setDirektoriData(QDir::temp().filePath(u"salvaro-layar"_s));
    KunciMemori kunci;
    CredentialStore::setInstance(&kunci);

    Aplikasi aplikasi(std::make_unique<PreferensiMemori>(gelap ? 2 : 1));
    if (!aplikasi.muat())
        return 1;
    aplikasi.bootstrap().setPemuatSesi([]() -> QCoro::Task<std::optional<UserSession>> { co_return std::nullopt; });
    QQuickWindow *w = aplikasi.window();
    Bootstrap::siapkanSplash(w);
    int gagal = 0;

    QTest::qWait(900);
    gagal += !simpan(w, dir.filePath(u"splash"_s + akhiran));

    QCoro::waitFor(aplikasi.bootstrap()._keAplikasi());
    w->setOpacity(1);
    QTest::qWait(700);
    gagal += !simpan(w, dir.filePath(u"login"_s + akhiran));

    if (QObject *t = cari(w, "tombolPengaturan"))
        QMetaObject::invokeMethod(t, "clicked");
    QTest::qWait(700);
    gagal += !simpan(w, dir.filePath(u"pengaturan"_s + akhiran));
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::qWait(500);

    if (auto admin = masuk(u"admin"_s, u"admin123"_s)) {
        aplikasi.bootstrap().keBeranda(QVariant::fromValue(*admin));
        QTest::qWait(1500);
        gagal += !simpan(w, dir.filePath(u"beranda"_s + akhiran));
    } else {
        ++gagal;
    }

    if (auto kasir = masuk(u"kasir"_s, u"kasir123"_s)) {
        aplikasi.bootstrap().keLogin();
        QTest::qWait(100);
        aplikasi.bootstrap().keBeranda(QVariant::fromValue(*kasir));
        QTest::qWait(1500);
        gagal += !simpan(w, dir.filePath(u"prompt"_s + akhiran));
        if (QObject *t = cari(w, "promptController"))
            QMetaObject::invokeMethod(t, "ada");
        QTest::qWait(600);
        gagal += !simpan(w, dir.filePath(u"prompt-jumlah"_s + akhiran));
        QTest::keyClick(w, Qt::Key_Escape);
        if (QObject *t = cari(w, "tombolKiri"))
            QMetaObject::invokeMethod(t, "clicked");
        if (QObject *t = cari(w, "tombolKiri"))
            QMetaObject::invokeMethod(t, "clicked");
        QTest::qWait(500);

        QFile::remove(QDir(localstore::direktoriData()).filePath(u"drafts.json"_s));
        auto *draf = new DrafController(*kasir);
        QQuickItem *halaman = tampilkanHalaman(aplikasi.engine(), w, u"DraftScreen"_s, draf);
        QTest::qWait(700);
        gagal += !halaman || !simpan(w, dir.filePath(u"draf-kosong"_s + akhiran));
        simpanContohDraf(*kasir);
        QTest::qWait(700);
        gagal += !simpan(w, dir.filePath(u"draf"_s + akhiran));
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
        delete halaman;
    } else {
        ++gagal;
    }

    CredentialStore::setInstance(nullptr);
    return gagal == 0 ? 0 : 1;
}
