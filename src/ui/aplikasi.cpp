#include "aplikasi.h"

#include "memori.h"
#include "navigator.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef Q_OS_LINUX
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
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
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The bundled fonts not registered yet.
QStringList &hurufTersisa()
{
    static QStringList sisa = [] {
        // By suffix, not by name filters: those are regular expressions, whose compiler would be
        // paged in before the first frame only for this.
        QStringList berkas;
        QDirIterator it(u":/assets/fonts"_s, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString nama = it.next();
            if (nama.endsWith(u".otf"_s) || nama.endsWith(u".ttf"_s))
                berkas.append(nama);
        }
        return berkas;
    }();
    return sisa;
}

#ifdef Q_OS_LINUX
// Whether [awal, akhir) lies in a read-only segment of the program or a library, whose pages are
// never written: dropped, they are read again from the file as they were.
bool diSegmenBacaSaja(quintptr awal, quintptr akhir)
{
    std::pair<quintptr, quintptr> rentang{awal, akhir};
    const int ada = dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const auto *r = static_cast<std::pair<quintptr, quintptr> *>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr) &h = info->dlpi_phdr[i];
                const quintptr a = info->dlpi_addr + h.p_vaddr;
                if (h.p_type == PT_LOAD && !(h.p_flags & PF_W) && r->first >= a && r->second <= a + h.p_memsz)
                    return 1;
            }
            return 0;
        },
        &rentang);
    return ada != 0;
}
#endif

// Registering a font reads all of it to learn what it covers, while drawing reads only the glyphs
// it draws: the pages read are handed back, and the few needed are read again from the program,
// one by one rather than with their neighbours.
void lepaskanHalaman([[maybe_unused]] const uchar *data, [[maybe_unused]] qint64 ukuran)
{
#ifdef Q_OS_LINUX
    const auto halaman = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr awal = (quintptr(data) + halaman - 1) & ~(halaman - 1);
    const quintptr akhir = (quintptr(data) + quintptr(ukuran)) & ~(halaman - 1);
    if (akhir > awal && diSegmenBacaSaja(awal, akhir)) {
        madvise(reinterpret_cast<void *>(awal), akhir - awal, MADV_DONTNEED);
        madvise(reinterpret_cast<void *>(awal), akhir - awal, MADV_RANDOM);
    }
#endif
}

// The pages of the fonts registered since the last hand-back. Those the first frame draws with are
// handed back after it: read again one by one, they would slow it down.
QList<std::pair<const uchar *, qint64>> &halamanTertunda()
{
    static QList<std::pair<const uchar *, qint64>> tertunda;
    return tertunda;
}

void lepaskanTertunda()
{
    for (const auto &[data, ukuran] : std::exchange(halamanTertunda(), {}))
        lepaskanHalaman(data, ukuran);
}

// The fonts are stored uncompressed in the program: read in place, not copied to the heap.
void daftarkan(const QString &berkas)
{
    // The system's fonts are read at the first question about fonts, and a style read later takes
    // the place of one of the same name read before. Ours come after them: a family the system has
    // too (Inter on many Linux machines, of another version and with every script) is drawn with
    // the bundled faces in every weight.
    static const bool sistemDibaca = !QFontDatabase::families().isEmpty();
    Q_UNUSED(sistemDibaca)
    const QResource r(berkas);
    if (r.isValid() && r.compressionAlgorithm() == QResource::NoCompression) {
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(r.data()), qsizetype(r.size())));
        halamanTertunda().append({r.data(), r.size()});
    } else {
        QFontDatabase::addApplicationFont(berkas);
    }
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
    lepaskanTertunda();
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
    if (!hurufBertahap) {
        daftarkanHuruf([](const QString &) { return true; });
        lepaskanTertunda();
    }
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
    if (!hurufTersisa().isEmpty() || !halamanTertunda().isEmpty()) {
        auto sekali = std::make_shared<QMetaObject::Connection>();
        *sekali = QObject::connect(m_window, &QQuickWindow::frameSwapped, qApp, [sekali] {
            QObject::disconnect(*sekali);
            daftarkanSisaHuruf();
        }, Qt::QueuedConnection);
    }
    m_bootstrap->setWindow(m_window);
    // Signing in or out replaces every screen; a moment later, once the old ones have gone, what
    // they alone held is let go: their compiled types, images, scene caches and freed heap pages.
    QObject::connect(Navigator::instance(), &Navigator::diganti, m_window, [this] {
        QTimer::singleShot(std::chrono::seconds(1), m_window, [this] { rapikanMemori(); });
    });
    // Every screen closes while the window is still there, so their closing work (the sales
    // form's last draft save) starts before the process winds down.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, Navigator::instance(), &Navigator::tutupSemua);
    return true;
}

void Aplikasi::rapikanMemori()
{
    m_engine->trimComponentCache();
    m_engine->collectGarbage();
    m_window->releaseResources();
    memori::kembalikanDiLatar();
}
