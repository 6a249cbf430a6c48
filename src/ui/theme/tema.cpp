/*
 * Keeps the theme that the QML views draw with, and rebuilds it whenever its inputs change. A
 * settings change, a light or dark switch of the desktop and the end of the splash phase all lead
 * to bangun, which works out the target theme, refreshes the fonts at once and either fades the
 * colour tokens towards the target or sets them directly. Desktop switches arrive through the
 * application's event filter and, on Windows, through a hidden window as well. pasang has to run
 * before the QML engine first asks for the singleton, since create hands out that pointer.
 */
#include "tema.h"

#include "app_settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QSettings>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace skemaSistem {

bool gelap()
{
#ifdef Q_OS_WIN
    // Qt 6.4 does not report the Windows app mode; the registry value is what Explorer follows.
    const QSettings reg(u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"_s,
                        QSettings::NativeFormat);
    // A missing value reads as 1, which means light.
    return reg.value(u"AppsUseLightTheme"_s, 1).toInt() == 0;
#else
    // Lightness runs from 0 to 255, so a window colour in the lower half counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
#endif
}

} // namespace skemaSistem

namespace {

#ifdef Q_OS_WIN
/// @brief A hidden top-level window that hears Windows tell every top-level window of a switch
/// between light and dark apps (WM_SETTINGCHANGE "ImmersiveColorSet"): Qt 6.4 passes that on only
/// with its dark-mode option, and never without a native window of its own (offscreen).
class PengamatSkema final : public QObject
{
public:
    explicit PengamatSkema(TemaAktif *tema)
        : QObject(tema)
    {
        // A window class name can be registered once per process, so later instances reuse the
        // first result.
        static const bool terdaftar = [] {
            WNDCLASSW wc {};
            wc.lpfnWndProc = proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"SalvaroSkemaSistem";
            return RegisterClassW(&wc) != 0;
        }();
        if (terdaftar)
            m_hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"SalvaroSkemaSistem", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
        // Messages sent during CreateWindowExW arrive before this pointer is set; proc therefore
        // tests it for null.
        if (m_hwnd)
            SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tema));
    }
    ~PengamatSkema() override
    {
        if (m_hwnd)
            DestroyWindow(m_hwnd);
    }
    PengamatSkema(const PengamatSkema &) = delete;
    PengamatSkema &operator=(const PengamatSkema &) = delete;

private:
    static LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM w, LPARAM l)
    {
        if (msg == WM_SETTINGCHANGE && l && lstrcmpiW(reinterpret_cast<LPCWSTR>(l), L"ImmersiveColorSet") == 0)
            if (auto *tema = reinterpret_cast<TemaAktif *>(GetWindowLongPtrW(h, GWLP_USERDATA)))
                // The message may come in the middle of another window's message loop.
                QMetaObject::invokeMethod(tema, &TemaAktif::segarkanSistem, Qt::QueuedConnection);
        return DefWindowProcW(h, msg, w, l);
    }

    HWND m_hwnd = nullptr;
};
#endif

// Returned by reference so that pasang can assign the pointer which create reads. It does not own
// the theme.
TemaAktif *&satu()
{
    static TemaAktif *t = nullptr;
    return t;
}

} // namespace

TemaAktif::TemaAktif(AppSettings *settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_sistemGelap(skemaSistem::gelap())
    , m_teks(new QQmlPropertyMap(this))
{
    // The animated value is only the fraction of the way from m_dari to m_tujuan.tok.
    m_animasi.setStartValue(0.0);
    m_animasi.setEndValue(1.0);
    connect(&m_animasi, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_tok = m_dari.lerp(m_tujuan.tok, v.toDouble());
        Q_EMIT tokChanged();
    });
    connect(m_settings, &AppSettings::berubah, this, [this] { bangun(true); });
    if (qApp)
        qApp->installEventFilter(this);
#ifdef Q_OS_WIN
    new PengamatSkema(this);
#endif
    // The first build fills m_teks and the tokens without a fade, as there are no earlier colours
    // to start from.
    bangun(false);
}

void TemaAktif::pasang(TemaAktif *tema)
{
    satu() = tema;
}

TemaAktif *TemaAktif::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT_X(satu(), "TemaAktif", "tidak ada tema yang dipasang");
    // Without this the engine could take ownership and delete an object that belongs to C++.
    QQmlEngine::setObjectOwnership(satu(), QQmlEngine::CppOwnership);
    return satu();
}

QString TemaAktif::keluarga() const
{
    return m_tujuan.keluarga.value_or(QGuiApplication::font().family());
}

double TemaAktif::skala() const
{
    return m_aplikasi ? m_settings->skala() : 1.0;
}

QColor TemaAktif::aksen() const
{
    return m_settings->aksenWarna();
}

QFont TemaAktif::teksDalam(const QString &nama, const QString &keluarga) const
{
    const GayaTeks *g = m_tujuan.cari(nama);
    if (!g)
        return QGuiApplication::font();
    // Changes a copy, so the style held in m_tujuan keeps its family.
    GayaTeks lain = *g;
    lain.keluarga = keluarga.isEmpty() ? std::nullopt : std::optional(keluarga);
    return lain.font(skala());
}

double TemaAktif::tinggiBaris(const QFont &font) const
{
    // Finds the style by comparing fonts with those bangun stored. At scale 1 the font of
    // displaySmall gives 1.1 * 34 = 37.4 pixels.
    for (const GayaTeks &g : m_tujuan.gaya)
        if (g.tinggiBaris > 0 && m_teks->value(g.nama).value<QFont>() == font)
            return g.tinggiBaris * g.ukuran * skala();
    return 0;
}

void TemaAktif::keAplikasi()
{
    // Must be set before bangun, which reads the mode and the scale through this flag.
    m_aplikasi = true;
    bangun(false);
}

void TemaAktif::segarkanSistem()
{
    const bool g = skemaSistem::gelap();
    // One switch can be reported both by the hidden window and by an application event; only the
    // first report rebuilds.
    if (g == m_sistemGelap)
        return;
    m_sistemGelap = g;
    bangun(true);
}

bool TemaAktif::eventFilter(QObject *obj, QEvent *ev)
{
    // A filter on the application object sees the events of other objects too, hence the test of
    // obj.
    if (obj == qApp && (ev->type() == QEvent::ApplicationPaletteChange || ev->type() == QEvent::ThemeChange))
        segarkanSistem();
    return QObject::eventFilter(obj, ev);
}

void TemaAktif::bangun(bool animasi)
{
    bool gelap = true;
    if (m_aplikasi) {
        switch (m_settings->mode()) {
        case AppSettings::Mode::terang:
            gelap = false;
            break;
        case AppSettings::Mode::gelap:
            gelap = true;
            break;
        case AppSettings::Mode::sistem:
            gelap = m_sistemGelap;
            break;
        }
    }
    // During a fade these are the half-way colours on screen, so a new fade continues from them
    // without a jump.
    const Tok sebelum = m_tok;
    m_tujuan = buildTheme(m_settings->aksenWarna(), gelap ? Kecerahan::gelap : Kecerahan::terang,
                          m_settings->keluargaFont());
    // A value that stays the same notifies nothing: a change of colours leaves the texts alone.
    for (const GayaTeks &g : m_tujuan.gaya)
        m_teks->insert(g.nama, g.font(skala()));
    // Starting an animation that is already running has no effect, so the old fade has to end
    // first.
    m_animasi.stop();
    if (animasi && sebelum != m_tujuan.tok) {
        m_dari = sebelum;
        m_animasi.setDuration(durasiMs());
        m_animasi.setEasingCurve(QEasingCurve::InOutCubic);
        m_animasi.start();
    } else {
        m_tok = m_tujuan.tok;
        Q_EMIT tokChanged();
    }
    // Sent even when the colours are equal, because the family, scale and accent properties notify
    // through it too.
    Q_EMIT temaChanged();
}
