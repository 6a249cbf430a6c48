#pragma once

#include "jam.h"
#include "navigator.h"
#include "session.h"

#include <QDate>
#include <QObject>
#include <QTimer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

/// @brief The home screen of one signed-in user: who they are, whether they may enter sales,
/// their drafts count, the entry points and logout.
class HomeController : public Layar
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant sesi READ sesi WRITE setSesi NOTIFY sesiChanged)
    Q_PROPERTY(QString tanggal READ tanggal NOTIFY tanggalChanged)
    Q_PROPERTY(QString namaTampilan READ namaTampilan NOTIFY sesiChanged)
    Q_PROPERTY(QString role READ role NOTIFY sesiChanged)
    Q_PROPERTY(QString perusahaan READ perusahaan NOTIFY sesiChanged)
    Q_PROPERTY(QString username READ username NOTIFY sesiChanged)
    Q_PROPERTY(bool jabatanSelesai READ jabatanSelesai NOTIFY jabatanChanged)
    Q_PROPERTY(QString jabatan READ jabatan NOTIFY jabatanChanged)
    Q_PROPERTY(bool aksesPenjualan READ aksesPenjualan NOTIFY jabatanChanged)
    /// The look-up failed (rather than finding no position): "Coba lagi" is offered.
    Q_PROPERTY(bool jabatanGagal READ jabatanGagal NOTIFY jabatanChanged)
    Q_PROPERTY(int jumlahDraf READ jumlahDraf NOTIFY jumlahDrafChanged)
    Q_PROPERTY(QString subjudulDraf READ subjudulDraf NOTIFY jumlahDrafChanged)
    Q_PROPERTY(bool sibuk READ sibuk NOTIFY sibukChanged)

public:
    /// The position look-up; a failure throws its ApiException.
    using FungsiJabatan = std::function<QCoro::Task<std::optional<QString>>(UserSession)>;
    using FungsiLogout = std::function<QCoro::Task<>()>;

    explicit HomeController(QObject *parent = nullptr);

    void setFungsiJabatan(FungsiJabatan f) { m_fungsiJabatan = std::move(f); }
    void setFungsiLogout(FungsiLogout f) { m_fungsiLogout = std::move(f); }
    void setJam(Jam j);

    [[nodiscard]] QVariant sesi() const;
    /// The screen is opened for one session; the position lookup and the drafts count start here.
    void setSesi(const QVariant &v);
    void buka(const UserSession &s);

    /// Today in the long form; it follows the calendar past midnight.
    [[nodiscard]] QString tanggal() const;
    /// Reads the clock again and sets the next look: what the screen's timer runs.
    void _ikutiTanggal();
    [[nodiscard]] QString namaTampilan() const;
    [[nodiscard]] QString role() const;
    [[nodiscard]] QString perusahaan() const;
    [[nodiscard]] QString username() const;
    [[nodiscard]] bool jabatanSelesai() const { return m_jabatanSelesai; }
    [[nodiscard]] QString jabatan() const;
    [[nodiscard]] bool aksesPenjualan() const;
    [[nodiscard]] bool jabatanGagal() const { return m_jabatanGagal; }
    /// Looks the position up again after a failure; also run when the screen is shown again.
    Q_INVOKABLE void cobaJabatanLagi();
    [[nodiscard]] int jumlahDraf() const { return m_jumlahDraf; }
    [[nodiscard]] QString subjudulDraf() const;
    [[nodiscard]] bool sibuk() const { return m_keluar; }

    /// The sales card: asks for today's count through the prompt.
    Q_INVOKABLE void inputPenjualan();
    /// The prompt's answer; 0 or less means it was closed without a count.
    Q_INVOKABLE void jawabPrompt(int jumlah);
    /// The screens of the later issues, each opened on top of the home screen.
    Q_INVOKABLE void bukaFormPenjualan(int jumlah);
    Q_INVOKABLE void bukaDraf();
    Q_INVOKABLE void bukaBooking();
    Q_INVOKABLE void logout();
    QCoro::Task<> _logout();

    [[nodiscard]] static QString pesanBelumTersedia(const QString &layar);
    [[nodiscard]] static QString pesanDrafGagal();

Q_SIGNALS:
    void sesiChanged();
    void tanggalChanged();
    void jabatanChanged();
    void jumlahDrafChanged();
    void sibukChanged();
    /// The view opens the sales-count prompt and reports its answer to jawabPrompt.
    void mintaPrompt();
    /// Logged out: the login screen replaces the home screen.
    void keluar();

private:
    QCoro::Task<> _muatJabatan(bool pertama);
    /// Another screen has been opened over this one.
    [[nodiscard]] bool _tertutupi() const;
    QCoro::Task<> _muatDraf();

    FungsiJabatan m_fungsiJabatan;
    FungsiLogout m_fungsiLogout;
    Jam m_jam = Jam::nyata();
    QDate m_hari;
    QTimer m_detakTanggal;
    std::optional<UserSession> m_sesi;
    bool m_jabatanSelesai = false;
    std::optional<QString> m_jabatan;
    bool m_jabatanGagal = false;
    bool m_jabatanMemuat = false;
    int m_jumlahDraf = 0;
    quint64 m_urutDraf = 0;
    bool m_promptTerbuka = false;
    bool m_keluar = false;
};
