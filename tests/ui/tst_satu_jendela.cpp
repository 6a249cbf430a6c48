/*
 * Checks the single-window rule of a program from two sides. One data-driven test calls the
 * window-raising function directly on a window inside the test process; the others start the built
 * executable as child processes, each with a work folder for its signals and a data folder. The
 * children report through files whose paths they get in environment variables, so the tests poll
 * those files and the exit codes. Two starts on one data folder must end as one window, two
 * folders as two.
 */
#include "jendela.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

#ifndef Q_OS_WIN
#include <csignal>
#endif

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as an empty string, so a hand-over file that does not exist
// yet looks the same as no hand-over.
QString baca(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

/// The real program, offscreen, on a data folder of its own; it tells where its keyboard focus is
/// (so that its window is up) and every hand-over it got, each in a file of `kerja`.
class Program
{
public:
    // `tambahan` goes last, so an option repeated there, such as a second --api-url, follows the
    // default one on the command line.
    Program(const QString &kerja, const QString &dirData, const QStringList &tambahan = {})
        : m_fokus(QDir(kerja).filePath(u"fokus"_s))
        , m_maju(QDir(kerja).filePath(u"maju"_s))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"SALVARO_FOKUS"_s, m_fokus);
        env.insert(u"SALVARO_MAJU"_s, m_maju);
        m_proses.setProcessEnvironment(env);
        m_proses.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proses.start(QStringLiteral(SALVARO), QStringList {u"--data-dir"_s, dirData} + alamatMati() + tambahan);
    }
    ~Program()
    {
        if (m_proses.state() != QProcess::NotRunning) {
            m_proses.kill();
            m_proses.waitForFinished(5000);
        }
    }

    /// Its window is up: the only way the focus file comes to exist.
    bool tungguJendela()
    {
        return QTest::qWaitFor([this] { return QFile::exists(m_fokus); }, 30000);
    }
    [[nodiscard]] QString maju() const { return baca(m_maju); }
    [[nodiscard]] bool berjalan() const { return m_proses.state() != QProcess::NotRunning; }
    int kode(int batasMs = 20000)
    {
        // waitForFinished() also returns false when the process has already ended, so the state
        // decides whether this was a real time-out. A crash gives -1 too, and cannot pass for exit
        // code 0.
        if (!m_proses.waitForFinished(batasMs) && m_proses.state() != QProcess::NotRunning)
            return -1;
        return m_proses.exitStatus() == QProcess::NormalExit ? m_proses.exitCode() : -1;
    }
    void bunuh()
    {
#ifdef Q_OS_WIN
        m_proses.kill();
#else
        ::kill(pid_t(m_proses.processId()), SIGKILL);
#endif
        // Waits for the end, so that the next start on the same data folder meets a dead process
        // and not a dying one.
        m_proses.waitForFinished(5000);
    }

private:
    // Nexora and the update host at a port nobody listens on: the program starts and stays.
    static QStringList alamatMati()
    {
        // The system picks a free port, and the server closes as the lambda returns. Being static,
        // the port is chosen once and shared by every Program of the run.
        static const quint16 port = [] {
            QTcpServer s;
            s.listen(QHostAddress::LocalHost);
            return s.serverPort();
        }();
        const QString dasar = u"http://127.0.0.1:%1/"_s.arg(port);
        return {u"--api-url"_s, dasar, u"--update-url"_s, dasar + u"update/version.json"_s};
    }

    QString m_fokus;
    QString m_maju;
    QProcess m_proses;
};

} // namespace

/// @brief A second start of the program brings the first one's window forward and ends; the
/// window comes back from wherever it was.
class TstSatuJendela : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void majukan_data();
    void majukan();
    void keduaMenyerahkan();
    void dibunuhLaluDibukaLagi();
    void duaFolderBerdampingan();
};

void TstSatuJendela::majukan_data()
{
    QTest::addColumn<Qt::WindowStates>("keadaan");
    QTest::addColumn<Qt::WindowStates>("sesudah");
    QTest::newRow("di belakang") << Qt::WindowStates(Qt::WindowNoState) << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("diminimalkan") << Qt::WindowStates(Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowNoState);
    // Only the minimised flag may go: Maximized | Minimized must come back as Maximized, not as a
    // normal window.
    QTest::newRow("dimaksimalkan lalu diminimalkan")
        << Qt::WindowStates(Qt::WindowMaximized | Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowMaximized);
}

void TstSatuJendela::majukan()
{
    QFETCH(Qt::WindowStates, keadaan);
    QFETCH(Qt::WindowStates, sesudah);
    QWindow jendela;
    jendela.resize(400, 300);
    jendela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&jendela));
    jendela.setWindowStates(keadaan);
    QWindow lain;
    lain.resize(200, 200);
    lain.show();
    // Another window takes the focus first; otherwise `jendela` could still be active and the wait
    // after the call would prove nothing.
    lain.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&lain));
    QVERIFY(!jendela.isActive());

    ::majukan(&jendela);
    QVERIFY(QTest::qWaitForWindowActive(&jendela));
    QCOMPARE(jendela.windowStates(), sesudah);
    QVERIFY(jendela.isVisible());
}

void TstSatuJendela::keduaMenyerahkan()
{
    QTemporaryDir kerja;
    QVERIFY(QDir(kerja.path()).mkpath(u"a"_s));
    QVERIFY(QDir(kerja.path()).mkpath(u"b"_s));
    const QString data = kerja.filePath(u"data kasir"_s);
    Program pertama(kerja.filePath(u"a"_s), data);
    QVERIFY(pertama.tungguJendela());

    // Differs from the address the first program was started with, so finding it in the first
    // one's file shows that the second one's arguments came across.
    const QString alamatKedua = u"http://127.0.0.1:1/kedua/"_s;
    Program kedua(kerja.filePath(u"b"_s), data, {u"--api-url"_s, alamatKedua});
    QCOMPARE(kedua.kode(), 0);
    QVERIFY(!QFile::exists(kerja.filePath(u"b/fokus"_s)));
    // The second program may end before the first has written its file, hence the polling.
    QVERIFY(QTest::qWaitFor([&] { return !pertama.maju().isEmpty(); }, 10000));
    const QStringList maju = pertama.maju().trimmed().split(u'\t');
    QCOMPARE(maju.mid(0, 3), (QStringList {u"1"_s, u"1"_s, u"0"_s})); // once, active, not minimised
    // contains() compares whole fields, so the data path must arrive in one piece, space included.
    QVERIFY2(maju.contains(alamatKedua) && maju.contains(data), qPrintable(maju.join(u' ')));
    QVERIFY(pertama.berjalan());
}

void TstSatuJendela::dibunuhLaluDibukaLagi()
{
    QTemporaryDir kerja;
    QVERIFY(QDir(kerja.path()).mkpath(u"a"_s));
    QVERIFY(QDir(kerja.path()).mkpath(u"b"_s));
    const QString data = kerja.filePath(u"data"_s);
    {
        Program dibunuh(kerja.filePath(u"a"_s), data);
        QVERIFY(dibunuh.tungguJendela());
        dibunuh.bunuh();
    }
    // A work folder of its own keeps the killed program's focus file from being taken for this
    // one's.
    Program berikut(kerja.filePath(u"b"_s), data);
    QVERIFY(berikut.tungguJendela());
    QVERIFY(berikut.berjalan());
}

void TstSatuJendela::duaFolderBerdampingan()
{
    QTemporaryDir kerja;
    for (const QString &d : {u"a"_s, u"b"_s})
        QVERIFY(QDir(kerja.path()).mkpath(d));
    Program a(kerja.filePath(u"a"_s), kerja.filePath(u"data-a"_s));
    QVERIFY(a.tungguJendela());
    Program b(kerja.filePath(u"b"_s), kerja.filePath(u"data-b"_s));
    QVERIFY(b.tungguJendela());
    QVERIFY(a.berjalan());
    // Read only once the second window is up, when a wrong hand-over would have had its chance.
    QVERIFY(a.maju().isEmpty());
}

QTEST_MAIN(TstSatuJendela)
#include "tst_satu_jendela.moc"
