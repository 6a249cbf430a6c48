/*
 * Keeps the four display choices in memory, offers them to QML together with the tables they
 * index, and saves them in a preferences store. The fields hold defaults until load() reads the
 * store; later each setter changes one field and calls _simpan(), which announces berubah and then
 * has _tulis() write all four keys. Accent and font are kept as table positions, and both load()
 * and the setters hold them within the tables so that the getters can index directly. The one
 * AppSettings is registered through pasang() before QML asks SettingsScope for it.
 */
#include "app_settings.h"

#include "config.h"

#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// load() and _tulis() must use the same keys; a renamed key reads as absent, and the setting falls
// back to its default.
const QString kunciMode = u"set.mode"_s;
const QString kunciAksen = u"set.aksen"_s;
const QString kunciSkala = u"set.skala"_s;
const QString kunciFont = u"set.font"_s;

class PenyimpanQSettings final : public PenyimpanPreferensi
{
public:
    std::optional<qint64> bacaInt(const QString &kunci) override
    {
        const QVariant v = m_settings.value(kunci);
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return v.isValid() && ok ? std::optional(n) : std::nullopt;
    }
    std::optional<double> bacaDouble(const QString &kunci) override
    {
        const QVariant v = m_settings.value(kunci);
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Text such as "nan" or "inf" converts with ok set, so finiteness is tested as well.
        return v.isValid() && ok && std::isfinite(d) ? std::optional(d) : std::nullopt;
    }
    std::optional<bool> bacaBool(const QString &kunci) override
    {
        // Text backends give booleans back as "true" / "false".
        const QVariant v = m_settings.value(kunci);
        if (!v.isValid())
            return std::nullopt;
        const QString t = v.toString().trimmed().toLower();
        if (t == u"true")
            return true;
        if (t == u"false")
            return false;
        // Other text counts only if it is a whole number: "1" gives true, "0" false, "yes"
        // nothing.
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return ok ? std::optional(n != 0) : std::nullopt;
    }
    QCoro::Task<> tulis(QString kunci, QVariant nilai) override
    {
        m_settings.setValue(kunci, nilai);
        co_return;
    }

private:
    QSettings m_settings;
};

AppSettings *&satuSettings()
{
    static AppSettings *s = nullptr;
    return s;
}

// Clamps in 64 bits before narrowing: with maks 7 a stored 4294967298 becomes 7, while casting
// first would have made it 2. maks must not be negative.
int jepit(qint64 n, int maks)
{
    return int(std::clamp<qint64>(n, 0, maks));
}

} // namespace

std::unique_ptr<PenyimpanPreferensi> PenyimpanPreferensi::qsettings()
{
    return std::make_unique<PenyimpanQSettings>();
}

// The row number is what gets stored, so new accents belong at the end; a row put in the middle
// would shift the saved choices behind it.
const QList<Aksen> &tabelAksen()
{
    static const QList<Aksen> t{
        {u"Navy Corvane"_s, QColor::fromRgba(0xFF181679)}, {u"Royal"_s, QColor::fromRgba(0xFF2A27A6)},
        {u"Indigo"_s, QColor::fromRgba(0xFF3D3AC2)},       {u"Biru Laut"_s, QColor::fromRgba(0xFF1B3A8F)},
        {u"Biru Baja"_s, QColor::fromRgba(0xFF2B5F8F)},    {u"Teal"_s, QColor::fromRgba(0xFF1B6E75)},
        {u"Hijau"_s, QColor::fromRgba(0xFF27503A)},        {u"Ungu"_s, QColor::fromRgba(0xFF6B3F8F)},
    };
    return t;
}

QList<PilihanFont> tabelFont()
{
    // The address reads better without its scheme in a one-line description.
    QString situs = config::companySite();
    const QUrl url(situs);
    // A text without a scheme parses as a bare path with no host and stays as written; otherwise
    // only host and path remain, with a lone slash dropped.
    if (url.isValid() && !url.host().isEmpty())
        situs = url.host() + (url.path() == u"/"_s ? QString() : url.path());
    return {
        {u"Inter"_s, u"Inter"_s, u"Gaya Apple (SF Pro)"_s},
        {u"Poppins"_s, u"Poppins"_s, u"Gaya "_s + situs},
        {u"Segoe UI"_s, std::nullopt, u"Font bawaan Windows"_s},
    };
}

AppSettings::AppSettings(std::unique_ptr<PenyimpanPreferensi> penyimpan, QObject *parent)
    : QObject(parent)
    , m_penyimpan(penyimpan ? std::move(penyimpan) : PenyimpanPreferensi::qsettings())
{
}

AppSettings::~AppSettings() = default;

// Assigns the fields directly, not through the setters, so loading writes nothing back, and emits
// berubah once when all four are in place. Missing or unreadable values become 0, or 1.0 for the
// scale.
QCoro::Task<> AppSettings::load()
{
    m_mode = Mode(jepit(m_penyimpan->bacaInt(kunciMode).value_or(0), 2));
    m_aksen = jepit(m_penyimpan->bacaInt(kunciAksen).value_or(0), int(tabelAksen().size()) - 1);
    m_skala = m_penyimpan->bacaDouble(kunciSkala).value_or(1.0);
    m_font = jepit(m_penyimpan->bacaInt(kunciFont).value_or(0), int(tabelFont().size()) - 1);
    Q_EMIT berubah();
    co_return;
}

QColor AppSettings::aksenWarna() const
{
    return tabelAksen().at(m_aksen).warna;
}

QString AppSettings::aksenNama() const
{
    return tabelAksen().at(m_aksen).nama;
}

std::optional<QString> AppSettings::keluargaFont() const
{
    return tabelFont().at(m_font).keluarga;
}

QVariantList AppSettings::daftarAksen() const
{
    QVariantList out;
    for (const Aksen &a : tabelAksen())
        out.append(QVariantMap{{u"nama"_s, a.nama}, {u"warna"_s, a.warna}});
    return out;
}

QVariantList AppSettings::daftarFont() const
{
    // QML gets an absent family as an empty string, which TemaAktif::teksDalam() turns back into
    // the application's font.
    QVariantList out;
    for (const PilihanFont &f : tabelFont())
        out.append(QVariantMap{
            {u"nama"_s, f.nama}, {u"keluarga"_s, f.keluarga.value_or(QString())}, {u"keterangan"_s, f.keterangan}});
    return out;
}

QVariantList AppSettings::daftarSkala() const
{
    return {QVariantMap{{u"label"_s, u"Kecil"_s}, {u"nilai"_s, 0.9}},
            QVariantMap{{u"label"_s, u"Normal"_s}, {u"nilai"_s, 1.0}},
            QVariantMap{{u"label"_s, u"Besar"_s}, {u"nilai"_s, 1.1}},
            QVariantMap{{u"label"_s, u"Sangat Besar"_s}, {u"nilai"_s, 1.2}}};
}

void AppSettings::setMode(int mode)
{
    m_mode = Mode(std::clamp(mode, 0, 2));
    _simpan();
}

void AppSettings::setAksen(int index)
{
    m_aksen = std::clamp(index, 0, int(tabelAksen().size()) - 1);
    _simpan();
}

void AppSettings::setSkala(double faktor)
{
    m_skala = faktor;
    _simpan();
}

void AppSettings::setFont(int index)
{
    m_font = std::clamp(index, 0, int(tabelFont().size()) - 1);
    _simpan();
}

void AppSettings::reset()
{
    m_mode = Mode::sistem;
    m_aksen = 0;
    m_skala = 1.0;
    m_font = 0;
    _simpan();
}

// Listeners react first, then the values are stored, even when the setter changed nothing. The
// task from _tulis() is dropped: a QCoro coroutine starts running at the call and needs no
// awaiting.
void AppSettings::_simpan()
{
    Q_EMIT berubah();
    _tulis();
}

QCoro::Task<> AppSettings::_tulis()
{
    // Each key takes the field's value at the moment it is written, so the last change wins.
    co_await m_penyimpan->tulis(kunciMode, int(m_mode));
    co_await m_penyimpan->tulis(kunciAksen, m_aksen);
    co_await m_penyimpan->tulis(kunciSkala, m_skala);
    co_await m_penyimpan->tulis(kunciFont, m_font);
}

SettingsScope::SettingsScope(QObject *parent)
    : QObject(parent)
{
}

// Keeps the pointer without owning it, so the object must outlive the views that reach it through
// of().
void SettingsScope::pasang(AppSettings *settings)
{
    satuSettings() = settings;
}

AppSettings *SettingsScope::of() const
{
    Q_ASSERT_X(satuSettings(), "SettingsScope", "tidak ada AppSettings yang dipasang");
    return satuSettings();
}

// The engine owns the returned scope; scopes of several engines hand out the same AppSettings.
SettingsScope *SettingsScope::create(QQmlEngine *, QJSEngine *)
{
    return new SettingsScope;
}
