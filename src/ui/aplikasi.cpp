#include "aplikasi.h"

#include "navigator.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QCoroTask>

#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QResource>
#include <QQuickStyle>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The bundled fonts not registered yet.
QStringList &hurufTersisa()
{
    static QStringList sisa = [] {
        QStringList berkas;
        QDirIterator it(u":/assets/fonts"_s, {u"*.otf"_s, u"*.ttf"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            berkas.append(it.next());
        return berkas;
    }();
    return sisa;
}

// The fonts are stored uncompressed in the program: read in place, not copied to the heap.
void daftarkan(const QString &berkas)
{
    const QResource r(berkas);
    if (r.isValid() && r.compressionAlgorithm() == QResource::NoCompression)
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(r.data()), qsizetype(r.size())));
    else
        QFontDatabase::addApplicationFont(berkas);
}

void daftarkanHuruf(const std::function<bool(const QString &nama)> &pilih)
{
    QStringList &sisa = hurufTersisa();
    for (qsizetype i = 0; i < sisa.size();) {
        if (pilih(QFileInfo(sisa.at(i)).baseName())) {
            daftarkan(sisa.at(i));
            sisa.removeAt(i);
        } else {
            ++i;
        }
    }
}

// One font per turn of the event loop, so that no frame of the splash waits for all of them.
void daftarkanSisaHuruf()
{
    QStringList &sisa = hurufTersisa();
    if (sisa.isEmpty())
        return;
    daftarkan(sisa.takeFirst());
    QTimer::singleShot(0, qApp, &daftarkanSisaHuruf);
}

} // namespace

void Aplikasi::siapkanProses(bool hurufBertahap)
{
#ifdef __GLIBC__
    // Big lists are built on worker threads and replaced whole. With a heap per thread, each
    // reload leaves the freed list scattered over other heaps than the next one uses, and the
    // process keeps growing; the workers share one heap beside the UI thread's instead.
    mallopt(M_ARENA_MAX, 2);
#endif
    QGuiApplication::setOrganizationName(u"Corvane"_s);
    QGuiApplication::setApplicationName(u"Salvaro"_s);
    QGuiApplication::setApplicationDisplayName(u"Salvaro"_s);
    QQuickStyle::setStyle(u"SalvaroStyle"_s);
    // Qt's own dialogs (the file dialog) speak Indonesian too: their texts, and the sizes and
    // dates they format, whatever language the system is set to.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    static const bool terjemahan = [] {
        auto *qt = new QTranslator(QCoreApplication::instance());
        return qt->load(u":/i18n/qt_id.qm"_s) && QCoreApplication::installTranslator(qt);
    }();
    Q_UNUSED(terjemahan)
    if (!hurufBertahap)
        daftarkanHuruf([](const QString &) { return true; });
}

Aplikasi::Aplikasi(std::unique_ptr<PenyimpanPreferensi> penyimpan)
    : m_settings(std::move(penyimpan))
{
}

Aplikasi::~Aplikasi()
{
    m_engine.reset();
    SettingsScope::pasang(nullptr);
    TemaAktif::pasang(nullptr);
    Bootstrap::pasang(nullptr);
}

bool Aplikasi::muat()
{
    QCoro::waitFor(m_settings.load());
    SettingsScope::pasang(&m_settings);
    m_tema = std::make_unique<TemaAktif>(&m_settings);
    TemaAktif::pasang(m_tema.get());
    m_bootstrap = std::make_unique<Bootstrap>(m_tema.get());
    Bootstrap::pasang(m_bootstrap.get());

    // What the splash draws with: the icons and the chosen family with its figures ("Inter" and
    // "Inter Tabular"); the others are first used after it.
    const QString keluarga = m_settings.keluargaFont().value_or(QString()).remove(u' ');
    daftarkanHuruf([&keluarga](const QString &nama) {
        return nama.startsWith(u"SalvaroIcons"_s) || (!keluarga.isEmpty() && nama.startsWith(keluarga));
    });

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/qt/qml"_s);
    m_engine->load(QUrl(u"qrc:/qt/qml/Salvaro/qml/Main.qml"_s));
    const auto akar = m_engine->rootObjects();
    m_window = akar.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(akar.first());
    if (!m_window)
        return false;
    if (!hurufTersisa().isEmpty()) {
        auto sekali = std::make_shared<QMetaObject::Connection>();
        *sekali = QObject::connect(m_window, &QQuickWindow::frameSwapped, qApp, [sekali] {
            QObject::disconnect(*sekali);
            daftarkanSisaHuruf();
        }, Qt::QueuedConnection);
    }
    m_bootstrap->setWindow(m_window);
    // Every screen closes while the window is still there, so their closing work (the sales
    // form's last draft save) starts before the process winds down.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, Navigator::instance(), &Navigator::tutupSemua);
    return true;
}
