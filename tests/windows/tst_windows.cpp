/*
 * Runs Qt Test cases against the real Windows APIs: the registry, folder access lists,
 * command-line parsing, version resources and process launching. initTestCase goes first, then the
 * slots in declared order, and a slot with a _data partner runs once for each row that partner
 * adds. The helpers in the unnamed namespace read files and SIDs and wait for files that another
 * process writes. Cases that alter registry values, cached files or wscript.exe undo it through
 * scope guards, because a failing QVERIFY returns from the slot at once. The program paths and
 * labels are macros that the build must define as string literals.
 */
#include "aplikasi.h"
#include "app_settings.h"
#include "installer.h"
#include "local_store.h"
#include "powershell_uji.h"
#include "preferensi_memori.h"
#include "tema.h"
#include "tunggu.h"
#include "update.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <aclapi.h>
#include <shellapi.h>
#include <sddl.h>

using namespace Qt::StringLiterals;

namespace {

// Shared by both theme cases. With NativeFormat, QSettings takes this as a registry path, not as a
// file name.
const QString kunciTema = u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"_s;

// Returns the whole file, or an empty array when it cannot be opened; a comparison with expected
// content then fails without a separate error path.
QByteArray baca(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The SIDs that an access-allowed entry of the folder's DACL names, as S-1-... strings; "null"
/// when the folder has no DACL at all (everyone may do everything).
QStringList pemberiAkses(const QString &path)
{
    // dacl points into the block that sd owns, so only sd is freed, and only after the last entry
    // has been read.
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const std::wstring nama = QDir::toNativeSeparators(path).toStdWString();
    // On failure the list holds a word that is no SID, so the caller's comparison with the
    // permitted SIDs fails instead of passing on a list that was never read.
    if (GetNamedSecurityInfoW(nama.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &sd)
        != ERROR_SUCCESS)
        return {u"galat"_s};
    QStringList hasil;
    // An empty DACL grants nobody anything and leaves hasil empty; a null one is the opposite, so
    // it needs a mark of its own.
    if (!dacl)
        hasil << u"null"_s;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void *ace = nullptr;
        // Only plain allow entries are listed. The type is checked before the cast below because
        // object entries keep their SID at another offset.
        if (!GetAce(dacl, i, &ace) || static_cast<ACE_HEADER *>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        LPWSTR teks = nullptr;
        // SidStart is the first part of a SID of variable length stored in place, so its address
        // serves as the SID pointer. The system allocates the string, hence LocalFree.
        if (ConvertSidToStringSidW(&static_cast<ACCESS_ALLOWED_ACE *>(ace)->SidStart, &teks)) {
            hasil << QString::fromWCharArray(teks);
            LocalFree(teks);
        }
    }
    LocalFree(sd);
    return hasil;
}

// Reads the user's SID from this process's own token. The result is empty when one of the calls
// fails.
QString sidPengguna()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    // The SID that TOKEN_USER points to is written into the same buffer, behind the struct. A SID
    // takes at most 68 bytes, so 256 leaves ample room.
    char buf[256];
    DWORD n = 0;
    QString hasil;
    if (GetTokenInformation(token, TokenUser, buf, sizeof buf, &n)) {
        LPWSTR teks = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buf)->User.Sid, &teks)) {
            hasil = QString::fromWCharArray(teks);
            LocalFree(teks);
        }
    }
    CloseHandle(token);
    return hasil;
}

// Looks every 50 ms until the file exists or ms have passed. Existence is tested before the
// deadline, so a file that is already there counts even with ms = 0.
bool tungguBerkas(const QString &path, int ms)
{
    const QDeadlineTimer batas(ms);
    while (!QFileInfo::exists(path)) {
        if (batas.hasExpired())
            return false;
        QTest::qSleep(50);
    }
    return true;
}

} // namespace

/// The Windows facilities behind the platform layer, on the real Windows APIs (Wine in CI).
class TstWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void folderDataPribadi();
    void temaSistemMengikutiRegistri();
    void temaSistemMengikutiSiaran();
    void cacheDiFolderLokal();
    void sumberVersi_data();
    void sumberVersi();
    void barisPerintahKembali_data();
    void barisPerintahKembali();
    void peluncur_data();
    void peluncur();
    void entriPencopotan_data();
    void entriPencopotan();
};

// Qt Test calls this once before the first case, so whatever siapkanProses sets up is in effect
// for all of them.
void TstWindows::initTestCase()
{
    Aplikasi::siapkanProses();
}

void TstWindows::folderDataPribadi()
{
    localstore::setDirektoriData(QString());
    const QString dir = localstore::direktoriData();
    const QString profil = QDir::fromNativeSeparators(qEnvironmentVariable("USERPROFILE"));
    // The slash after the profile keeps a sibling folder out: C:/Users/budi2 does not start with
    // C:/Users/budi/. Case is ignored, as Windows does for paths.
    QVERIFY2(!profil.isEmpty() && dir.startsWith(profil + u'/', Qt::CaseInsensitive), qPrintable(dir));
    QVERIFY(dir.endsWith(u"/Corvane/Salvaro"_s));
    // Asked for before the folder is examined; the next check requires the folder to be on disk by
    // then.
    const QString berkas = localstore::_file(u"uji-hak.json"_s);
    QVERIFY(QFileInfo(dir).isDir());
    // Customers' identity and phone numbers lie here: no one but this user, the system and
    // administrators may be granted anything.
    const QStringList sid = pemberiAkses(dir);
    // Besides the user these are the local system account, the Administrators group and CREATOR
    // OWNER, which Windows replaces with the creating user in entries that new files inherit.
    const QStringList boleh {sidPengguna(), u"S-1-5-18"_s, u"S-1-5-32-544"_s, u"S-1-3-0"_s};
    QVERIFY2(!sid.isEmpty(), "no DACL entry");
    QStringList asing;
    for (const QString &s : sid)
        if (!boleh.contains(s))
            asing << s;
    // ntdll.dll exports wine_get_version under Wine only, so real Windows gets no leniency. Even
    // under Wine the failure is expected just when Everyone (S-1-1-0) is the single foreign entry;
    // another SID still fails the case.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") && asing == QStringList {u"S-1-1-0"_s})
        QEXPECT_FAIL("", "Wine 8 keeps no access list set on a file: it reports one made from the Unix mode", Abort);
    QVERIFY2(asing.isEmpty(), qPrintable(u"%1 may open %2"_s.arg(asing.join(u' '), dir)));
    QFile::remove(berkas);
}

void TstWindows::temaSistemMengikutiRegistri()
{
    QSettings reg(kunciTema, QSettings::NativeFormat);
    // An invalid QVariant means the value was absent, which the guard has to tell apart from a
    // stored 0.
    const QVariant lama = reg.value(u"AppsUseLightTheme"_s);
    // Runs on every way out of the slot, failed checks included. It is declared after reg and
    // lama, so it is destroyed before them and may still use both.
    auto pulihkan = qScopeGuard([&] {
        if (lama.isValid())
            reg.setValue(u"AppsUseLightTheme"_s, lama);
        else
            reg.remove(u"AppsUseLightTheme"_s);
        reg.sync();
    });
    reg.setValue(u"AppsUseLightTheme"_s, 0);
    reg.sync();
    // 0 says that apps do not use the light theme, so dark is expected; the 1 written further down
    // means light.
    QVERIFY(skemaSistem::gelap());

    // Declared before tema, which gets its address and follows its mode changes; locals are
    // destroyed in reverse order, so settings outlives it.
    AppSettings settings(std::make_unique<PreferensiMemori>());
    settings.setMode(int(AppSettings::Mode::sistem));
    TemaAktif tema(&settings);
    tema.keAplikasi();
    QVERIFY(tema.gelap());

    reg.setValue(u"AppsUseLightTheme"_s, 1);
    reg.sync();
    // Here the change is picked up through an explicit call. temaSistemMengikutiSiaran covers the
    // route where only a broadcast announces it.
    tema.segarkanSistem();
    QVERIFY(!tema.gelap());

    // The user's own choice outranks the desktop's.
    reg.setValue(u"AppsUseLightTheme"_s, 0);
    reg.sync();
    settings.setMode(int(AppSettings::Mode::terang));
    tema.segarkanSistem();
    QVERIFY(!tema.gelap());
    // Returning to the system mode must show the 0 written above at once, without another
    // segarkanSistem call.
    settings.setMode(int(AppSettings::Mode::sistem));
    QVERIFY(tema.gelap());
}

// Stored answers stay on this machine (the local application-data folder); drafts roam with the
// profile as before, and what an earlier version stored in the roaming folder is moved once.
void TstWindows::cacheDiFolderLokal()
{
    localstore::setDirektoriData(QString());
    const QString roaming = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString lokal = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QVERIFY2(lokal.contains(u"/AppData/Local/"_s, Qt::CaseInsensitive), qPrintable(lokal));
    QVERIFY2(roaming.contains(u"/AppData/Roaming/"_s, Qt::CaseInsensitive), qPrintable(roaming));

    // The two keys differ in the uji parameter alone; the case relies on _nama giving each a file
    // name of its own.
    const QString kunciLama = localstore::ApiCache::kunci(u"QTN"_s, u"Tag/getAll"_s, {{u"uji"_s, u"lama"_s}});
    const QString kunciBaru = localstore::ApiCache::kunci(u"QTN"_s, u"Tag/getAll"_s, {{u"uji"_s, u"baru"_s}});
    const QString namaLama = localstore::ApiCache::_nama(kunciLama);
    const QString namaBaru = localstore::ApiCache::_nama(kunciBaru);
    // A check may fail before or after the move, so both names are removed from both folders.
    // QFile::remove merely returns false where there is no file.
    const auto bersihkan = qScopeGuard([&] {
        for (const QString &d : {roaming, lokal})
            for (const QString &n : {namaLama, namaBaru})
                QFile::remove(QDir(d).filePath(n));
    });
    // A fresh profile may lack this folder, and opening a file for writing does not create it.
    QDir().mkpath(roaming);
    QFile lama(QDir(roaming).filePath(namaLama));
    QVERIFY(lama.open(QIODevice::WriteOnly));
    lama.write(R"({"tag":[]})");
    lama.close();
    // Two days back, so that a move which stamps the file with the present time is caught by the
    // comparison below.
    const QDateTime waktu = QDateTime::currentDateTime().addDays(-2);
    // The time is set in a second opening, after the content was written and closed, because
    // writing would stamp the file anew. setFileTime needs the file open.
    QVERIFY(lama.open(QIODevice::ReadWrite) && lama.setFileTime(waktu, QFileDevice::FileModificationTime));
    lama.close();

    // Reading is what sets off the move: the old answer must come back with its text and time, and
    // afterwards its file must lie in the local folder only.
    const auto dibaca = tunggu(localstore::ApiCache::baca(kunciLama));
    QVERIFY(dibaca.has_value());
    QCOMPARE(dibaca->teks, R"({"tag":[]})");
    // Compared in whole seconds, as a file system may keep the fraction less precisely than
    // QDateTime does.
    QCOMPARE(dibaca->waktu.toSecsSinceEpoch(), waktu.toSecsSinceEpoch());
    QVERIFY(QFile::exists(QDir(lokal).filePath(namaLama)));
    QVERIFY(!QFile::exists(QDir(roaming).filePath(namaLama)));

    tunggu(localstore::ApiCache::tulis(kunciBaru, R"({"tag":[1]})"));
    QVERIFY(QFile::exists(QDir(lokal).filePath(namaBaru)));
    QVERIFY(!QFile::exists(QDir(roaming).filePath(namaBaru)));
    // Drafts still belong in the roaming folder. absolutePath() of a file yields its folder, so
    // both sides are folder paths.
    QCOMPARE(QFileInfo(localstore::_file(u"drafts.json"_s)).absolutePath(), QFileInfo(roaming).absoluteFilePath());
}

// Whether this process may make a top-level window (Wine needs an X display for one).
bool bisaMembuatJendela()
{
    // STATIC is a built-in class, so nothing has to be registered first. Without WS_VISIBLE the
    // window is not shown, and it exists only for this check.
    HWND h = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (h)
        DestroyWindow(h);
    return h != nullptr;
}

// The user switches apps between light and dark while the program runs: another program sets
// the value and tells every window, as Windows' settings do.
void TstWindows::temaSistemMengikutiSiaran()
{
    QSettings reg(kunciTema, QSettings::NativeFormat);
    const QVariant lama = reg.value(u"AppsUseLightTheme"_s);
    auto pulihkan = qScopeGuard([&] {
        if (lama.isValid())
            reg.setValue(u"AppsUseLightTheme"_s, lama);
        else
            reg.remove(u"AppsUseLightTheme"_s);
        reg.sync();
    });
    reg.setValue(u"AppsUseLightTheme"_s, 1);
    reg.sync();
    AppSettings settings(std::make_unique<PreferensiMemori>());
    settings.setMode(int(AppSettings::Mode::sistem));
    TemaAktif tema(&settings);
    tema.keAplikasi();
    QVERIFY(!tema.gelap());
    // Comes after the light start has been checked, so that part runs even where no broadcast can
    // arrive. QSKIP returns from the slot, and the guard still restores the registry.
    if (!bisaMembuatJendela())
        QSKIP("no top-level window can be made here (Wine without an X display): the tst_windows_tema test runs "
              "this under Xvfb");

    // The start is light, so dark and then light make each round a real change; a broadcast that
    // goes unnoticed cannot pass.
    for (const bool gelap : {true, false}) {
        QProcess siar;
        // The helper's second argument is the registry value itself: 0 for dark, 1 for light.
        siar.start(QStringLiteral(PEMBANTU_UJI), {u"tema"_s, gelap ? u"0"_s : u"1"_s});
        QVERIFY(siar.waitForStarted());
        // The broadcast waits for this thread's windows, so the event loop runs meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(tema.gelap(), gelap, 15000);
        // The theme can turn before the helper has ended, so its exit code is read only once it
        // has stopped.
        QTRY_COMPARE_WITH_TIMEOUT(siar.state(), QProcess::NotRunning, 15000);
        QCOMPARE(siar.exitCode(), 0);
    }
}

void TstWindows::sumberVersi_data()
{
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("label");
    QTest::newRow("salvaro") << QStringLiteral(SALVARO_LAMA) << QStringLiteral(LABEL_LAMA);
    QTest::newRow("versi baru") << QStringLiteral(SALVARO_BARU) << QStringLiteral(LABEL_BARU);
}

void TstWindows::sumberVersi()
{
    QFETCH(QString, exe);
    QFETCH(QString, label);
    const auto pemasang = Pemasang::untukPlatform();
    const std::optional<VersiPasangan> v = pemasang->versiExe(exe);
    QVERIFY(v.has_value());
    // The build number joins the label from 1 upwards: versi 0.2.0 with build 3 gives 0.2.0+3,
    // with build 0 just 0.2.0.
    QCOMPARE(v->build >= 1 ? v->versi + u'+' + QString::number(v->build) : v->versi, label);

    // What the program itself reports is what its resource says, not what its libraries were built as.
    QProcess p;
    p.start(exe, {u"--version"_s});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), u"salvaro "_s + label);

    // A program without a resource (this test) has none to read.
    QVERIFY(!pemasang->versiExe(QCoreApplication::applicationFilePath()).has_value());
}

void TstWindows::barisPerintahKembali_data()
{
    QTest::addColumn<QStringList>("argumen");
    QTest::newRow("polos") << QStringList {u"--api-url"_s, u"http://127.0.0.1:1/api"_s};
    QTest::newRow("spasi dan kosong") << QStringList {u"C:\\Data Saya"_s, u""_s, u"x y"_s};
    // A backslash right before the closing quote would escape it, so an argument that needs quotes
    // must have its trailing backslashes doubled: "C:\\Data Saya\\" reads back with single ones.
    QTest::newRow("garis miring di akhir") << QStringList {u"C:\\Data Saya\\"_s, u"C:\\a\\"_s};
    // Before a quote each backslash is doubled and one more escapes the quote: the argument a\"b
    // has to be written a\\\"b.
    QTest::newRow("kutip") << QStringList {u"a\"b"_s, u"a\\\"b"_s, u"\\\\\""_s, u"\"\""_s};
    QTest::newRow("tab dan unicode") << QStringList {u"a\tb"_s, u"Budi\u2019s Ñ"_s};
}

void TstWindows::barisPerintahKembali()
{
    // Windows' own parser must give back exactly what the restart was given.
    QFETCH(QStringList, argumen);
    // Windows parses the first word, the program name, by different rules. A name is therefore put
    // in front, and the loop below starts at 1 to leave it out.
    const std::wstring baris = (u"salvaro.exe "_s + pembaruan::barisPerintahWindows(argumen)).toStdWString();
    int n = 0;
    LPWSTR *argv = CommandLineToArgvW(baris.c_str(), &n);
    QVERIFY(argv);
    QStringList kembali;
    for (int i = 1; i < n; ++i)
        kembali << QString::fromWCharArray(argv[i]);
    // The array and its strings are one block, freed by a single call, so the arguments were
    // copied into kembali first.
    LocalFree(argv);
    QCOMPARE(kembali, argumen);
}

void TstWindows::peluncur_data()
{
    QTest::addColumn<bool>("tanpaWscript");
    QTest::newRow("wscript.exe") << false;
    QTest::newRow("cmd.exe bila wscript.exe tidak ada") << true;
}

// Writes the update files with tulis, starts them with jalankan, then checks what the substituted
// powershell.exe recorded: the arguments it got and the bytes of the script.
void TstWindows::peluncur()
{
    QFETCH(bool, tanpaWscript);
    QTemporaryDir kerja;
    QVERIFY(kerja.isValid());
    const QDir d(kerja.path());
    // A user's %TEMP% beyond ASCII and with wildcard characters: the launcher file holds no part
    // of it (Wine's VBScript, for one, has no ChrW to spell it with).
    const QString temp = u"temp [1] \u00D1 spasi"_s;
    QVERIFY(d.mkpath(temp) && d.mkpath(u"catatan"_s));

    // The stand-in goes where Windows keeps powershell.exe: the launcher names that path, never PATH.
    const PowershellPalsu ps(QStringLiteral(POWERSHELL_PALSU));
    QVERIFY(ps.siap());

    // wscript.exe is found in the system folder whatever PATH says; moved away, it cannot start.
    const QString sistem = QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot")) + u"/system32/"_s;
    const QString wscript = sistem + u"wscript.exe"_s;
    // The process id keeps this name apart from one that another run may have left behind.
    const QString disimpan = sistem + u"wscript.exe.uji-%1"_s.arg(QCoreApplication::applicationPid());
    if (tanpaWscript)
        QVERIFY(QFile::rename(wscript, disimpan));
    // Set up only once the rename has succeeded; if it fails, QVERIFY has already returned and
    // there is nothing to move back.
    auto kembalikan = qScopeGuard([&] {
        if (tanpaWscript)
            QFile::rename(disimpan, wscript);
    });

    RencanaPasang r;
    // Neither this program nor the zip is created here: the case checks the launch and the script
    // text, not an installation.
    r.exe = d.filePath(u"Salvaro/salvaro.exe"_s);
    r.argumen = {u"--data-dir"_s, QDir::toNativeSeparators(d.filePath(u"data saya"_s))};
    r.pid = 4242;
    r.folder = d.filePath(u"Salvaro"_s);
    r.zip = d.filePath(temp + u"/salvaro-0.2.0-windows.zip"_s);
    r.dirTemp = d.filePath(temp);
    const auto pemasang = Pemasang::untukPlatform();
    pemasang->tulis(r);

    // Must be in place before jalankan, since a child process receives its environment when it is
    // started.
    const Lingkungan catatan("SALVARO_PS_CATATAN", QDir::toNativeSeparators(d.filePath(u"catatan"_s)).toLocal8Bit());
    pemasang->jalankan(r);
    QVERIFY2(tungguBerkas(d.filePath(u"catatan/argumen.txt"_s), 60000), "powershell.exe was not started");

    const QString ps1 = QDir::toNativeSeparators(d.filePath(temp + u"/salvaro_update.ps1"_s));
    // The record holds one argument per line; skipping empty parts drops the one behind the last
    // line break.
    const QStringList argumen = QString::fromUtf8(baca(d.filePath(u"catatan/argumen.txt"_s))).split(u'\n', Qt::SkipEmptyParts);
    QStringList harapan {u"-NoProfile"_s, u"-NonInteractive"_s, u"-ExecutionPolicy"_s, u"Bypass"_s,
                         u"-WindowStyle"_s, u"Hidden"_s, u"-File"_s, ps1};
    // Index 1 is -NonInteractive, which the route through cmd.exe is expected not to pass.
    if (tanpaWscript)
        harapan.removeAt(1);
    QCOMPARE(argumen, harapan);

    // The expected script is built from the same plan and compared byte for byte, the mark that
    // utf8Bom adds included. Windows PowerShell reads a script without a byte order mark in the
    // ANSI code page, which would spoil letters such as the Ñ in the temp path.
    const QByteArray skrip = pembaruan::utf8Bom(pembaruan::skripPemasang(
        {QDir::toNativeSeparators(r.exe), r.pid, QDir::toNativeSeparators(r.folder), QDir::toNativeSeparators(r.zip),
         QDir::toNativeSeparators(r.dirTemp), r.argumen, r.batasTungguDetik}));
    QCOMPARE(baca(d.filePath(u"catatan/skrip.bin"_s)), skrip);
}

// An update is expected only where the entry names the program's own folder and records another
// version; the remaining rows must stay as they were.
void TstWindows::entriPencopotan_data()
{
    QTest::addColumn<QString>("lokasi"); // InstallLocation; "<folder>": the program's own, "-": no entry
    QTest::addColumn<QString>("versiTercatat");
    QTest::addColumn<bool>("diperbarui");

    QTest::newRow("terpasang, diperbarui sendiri") << u"<folder>"_s << u"0.0.1"_s << true;
    QTest::newRow("versi sudah sama") << u"<folder>"_s << QStringLiteral(LABEL_BARU) << false;
    QTest::newRow("entri folder lain") << u"C:\\Program Lain\\Salvaro"_s << u"0.0.1"_s << false;
    QTest::newRow("tanpa entri") << u"-"_s << QString() << false;
}

void TstWindows::entriPencopotan()
{
    QFETCH(QString, lokasi);
    QFETCH(QString, versiTercatat);
    QFETCH(bool, diperbarui);
    const QString kunci = u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Salvaro"_s;
    const QString exe = QStringLiteral(SALVARO_BARU);
    const QString folder = QDir::toNativeSeparators(QFileInfo(exe).absolutePath());
    if (lokasi != u"-") {
        // The block ends this object before segarkanEntri runs, and its destructor writes out what
        // is still pending.
        QSettings entri(kunci, QSettings::NativeFormat);
        entri.setValue(u"DisplayName"_s, u"Salvaro"_s);
        // As the installer writes it: Windows' separators, the drive letter as the user chose it.
        entri.setValue(u"InstallLocation"_s, lokasi == u"<folder>" ? folder.toUpper() : lokasi);
        entri.setValue(u"DisplayVersion"_s, versiTercatat);
        // The real folder is larger than 1 KB, so a 1 that is still there afterwards shows that
        // the entry was left alone.
        entri.setValue(u"EstimatedSize"_s, 1);
    }
    auto bersihkan = qScopeGuard([&] { QSettings(kunci, QSettings::NativeFormat).clear(); });

    Pemasang::untukPlatform()->segarkanEntri(exe);

    QSettings entri(kunci, QSettings::NativeFormat);
    if (lokasi == u"-") {
        // No entry is made where the installer made none.
        QVERIFY(entri.childKeys().isEmpty());
        return;
    }
    QCOMPARE(entri.value(u"DisplayVersion"_s).toString(), diperbarui ? QStringLiteral(LABEL_BARU) : versiTercatat);
    qint64 ukuran = 0;
    // QDirIterator leaves out hidden and system files unless asked for them, and the expected size
    // counts those too, in subfolders as well.
    QDirIterator it(QFileInfo(exe).absolutePath(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ukuran += it.fileInfo().size();
    }
    // A DWORD in KB, as the installer writes it.
    QCOMPARE(entri.value(u"EstimatedSize"_s).typeId(), int(QMetaType::Int));
    // Rounded up to whole KB: 2049 bytes give (2049 + 1023) / 1024 = 3.
    QCOMPARE(entri.value(u"EstimatedSize"_s).toLongLong(), diperbarui ? (ukuran + 1023) / 1024 : 1);
    QCOMPARE(entri.value(u"DisplayName"_s).toString(), u"Salvaro"_s);
}

// The moc include has to follow, because the Q_OBJECT class is defined in this source file and its
// meta-object code must be compiled along with it.
QTEST_MAIN(TstWindows)
#include "tst_windows.moc"
