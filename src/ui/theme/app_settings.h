#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QQmlEngine>

#include <QCoroTask>

#include <memory>
#include <optional>

/// @brief Where the display settings are kept: the user's preferences store.
class PenyimpanPreferensi
{
public:
    virtual ~PenyimpanPreferensi() = default;
    /// None when the key is absent or does not hold a number.
    [[nodiscard]] virtual std::optional<qint64> bacaInt(const QString &kunci) = 0;
    [[nodiscard]] virtual std::optional<double> bacaDouble(const QString &kunci) = 0;
    /// A yes/no value; a stored number reads as its truth. None when absent or unreadable.
    [[nodiscard]] virtual std::optional<bool> bacaBool(const QString &kunci)
    {
        const auto n = bacaInt(kunci);
        return n ? std::optional(*n != 0) : std::nullopt;
    }
    virtual QCoro::Task<> tulis(QString kunci, QVariant nilai) = 0;

    /// QSettings of the organisation and application names of the process.
    [[nodiscard]] static std::unique_ptr<PenyimpanPreferensi> qsettings();
};

/// @brief One entry of the accent table.
struct Aksen
{
    QString nama;
    QColor warna;
};

/// @brief One entry of the font table; no family means the platform's own interface font.
struct PilihanFont
{
    QString nama;
    std::optional<QString> keluarga;
    QString keterangan;
};

[[nodiscard]] const QList<Aksen> &tabelAksen();
[[nodiscard]] QList<PilihanFont> tabelFont();

/// @brief The four display settings, loaded once and written back after every change.
class AppSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Satu AppSettings untuk seluruh proses; lewat SettingsScope.of")
    Q_PROPERTY(int mode READ modeInt NOTIFY berubah)
    Q_PROPERTY(int aksen READ aksen NOTIFY berubah)
    Q_PROPERTY(double skala READ skala NOTIFY berubah)
    Q_PROPERTY(int font READ font NOTIFY berubah)
    Q_PROPERTY(QColor aksenWarna READ aksenWarna NOTIFY berubah)
    Q_PROPERTY(QString aksenNama READ aksenNama NOTIFY berubah)
    Q_PROPERTY(QVariantList daftarAksen READ daftarAksen CONSTANT)
    Q_PROPERTY(QVariantList daftarFont READ daftarFont CONSTANT)
    Q_PROPERTY(QVariantList daftarSkala READ daftarSkala CONSTANT)

public:
    enum class Mode { sistem = 0, terang = 1, gelap = 2 };
    Q_ENUM(Mode)

    explicit AppSettings(std::unique_ptr<PenyimpanPreferensi> penyimpan = {}, QObject *parent = nullptr);
    ~AppSettings() override;

    QCoro::Task<> load();

    [[nodiscard]] Mode mode() const { return m_mode; }
    [[nodiscard]] int modeInt() const { return int(m_mode); }
    [[nodiscard]] int aksen() const { return m_aksen; }
    [[nodiscard]] double skala() const { return m_skala; }
    [[nodiscard]] int font() const { return m_font; }
    [[nodiscard]] QColor aksenWarna() const;
    [[nodiscard]] QString aksenNama() const;
    [[nodiscard]] std::optional<QString> keluargaFont() const;
    [[nodiscard]] QVariantList daftarAksen() const;
    [[nodiscard]] QVariantList daftarFont() const;
    [[nodiscard]] QVariantList daftarSkala() const;

    // Out-of-range values from QML are clamped like stored ones, so a stray click can never
    // leave an index that points past a table.
    Q_INVOKABLE void setMode(int mode);
    Q_INVOKABLE void setAksen(int index);
    Q_INVOKABLE void setSkala(double faktor);
    Q_INVOKABLE void setFont(int index);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void berubah();

private:
    void _simpan();
    QCoro::Task<> _tulis();

    std::unique_ptr<PenyimpanPreferensi> m_penyimpan;
    Mode m_mode = Mode::sistem;
    int m_aksen = 0;
    double m_skala = 1.0;
    int m_font = 0;
};

/// @brief The single AppSettings of the process, reachable from every view as SettingsScope.of.
class SettingsScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppSettings *of READ of CONSTANT)

public:
    /// Installed by main before the first view loads; a view asking without one is a programming error.
    static void pasang(AppSettings *settings);
    [[nodiscard]] AppSettings *of() const;

    static SettingsScope *create(QQmlEngine *, QJSEngine *);

private:
    explicit SettingsScope(QObject *parent = nullptr);
};
