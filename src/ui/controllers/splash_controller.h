#pragma once

#include "jam.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

class Updater;
struct KemajuanUnduh;

/// @brief The splash screen's start-up flow: checks for a newer version, downloads and installs
/// it when there is one, otherwise hands over to the application after a short minimum time.
class SplashController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pesan READ pesan NOTIFY pesanChanged)
    Q_PROPERTY(bool adaProgres READ adaProgres NOTIFY progresChanged)
    Q_PROPERTY(double progres READ progresNilai NOTIFY progresChanged)
    Q_PROPERTY(QString persen READ persen NOTIFY progresChanged)
    Q_PROPERTY(QString baris READ baris NOTIFY progresChanged)
    Q_PROPERTY(QString versi READ versi NOTIFY versiChanged)
    Q_PROPERTY(bool keluar READ keluar NOTIFY keluarChanged)

public:
    explicit SplashController(QObject *parent = nullptr);
    ~SplashController() override;

    void setUpdater(std::shared_ptr<const Updater> u) { m_updater = std::move(u); }
    void setJam(Jam j) { m_jam = std::move(j); }

    [[nodiscard]] QString pesan() const { return m_pesan; }
    [[nodiscard]] bool adaProgres() const { return m_progres.has_value(); }
    [[nodiscard]] double progresNilai() const { return m_progres.value_or(0.0); }
    /// "37%" while a download reports progress, else empty.
    [[nodiscard]] QString persen() const;
    /// The whole status line: the message, and " · " with the percentage (and the time left, once
    /// the pace is known) while downloading.
    [[nodiscard]] QString baris() const;
    [[nodiscard]] QString versi() const { return m_versi; }
    [[nodiscard]] bool keluar() const { return m_keluar; }

    /// Starts the flow once; later calls do nothing.
    Q_INVOKABLE void mulai();
    QCoro::Task<> _jalan();

    [[nodiscard]] static QString teksPersen(double p);
    /// "sisa 13 menit": the time a download still needs, rounded up.
    [[nodiscard]] static QString teksSisa(double detik);

Q_SIGNALS:
    void pesanChanged();
    void progresChanged();
    void versiChanged();
    void keluarChanged();
    /// The hand-over to the application; never after an update was installed.
    void selesai();

private:
    void _set(const QString &teks, std::optional<double> progres = std::nullopt);
    /// A download's report: its fraction, and the time left at the pace of this download so far.
    void _kemajuan(const QString &teks, const KemajuanUnduh &k);
    QCoro::Task<> _selesai();
    QCoro::Task<> minimal(qint64 awal, qint64 ms);

    std::shared_ptr<const Updater> m_updater;
    Jam m_jam = Jam::nyata();
    bool m_dimulai = false;
    QString m_pesan;
    std::optional<double> m_progres;
    QString m_sisa;
    std::optional<std::pair<qint64, qint64>> m_awalUnduh; ///< when, and at how many bytes, the pace is measured from
    QString m_versi;
    bool m_keluar = false;
};
