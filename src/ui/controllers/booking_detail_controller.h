#pragma once

#include "booking.h"
#include "session.h"

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

/// @brief The lines of the detail body: each section is a title line, its rows and an end line,
/// so the body is one virtualised list of small lines.
class BookingDetailModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dibuat oleh BookingDetailController")

public:
    enum Peran {
        JenisRole = Qt::UserRole + 1, ///< "kop", "baris", "termin", "dokumen", "hadiah", "ujung"
        JudulRole,                    ///< kop: section title
        IkonRole,                     ///< kop: icon name
        LabelRole,                    ///< baris: label
        NilaiRole,                    ///< baris: value ("–" when empty); hadiah: the line
        TebalRole,                    ///< baris: value bold in the accent text colour
        NomorRole,                    ///< termin: the number
        TeksRole,                     ///< termin: the kind or the name; dokumen: the name
        TanggalRole,                  ///< termin: the date, or empty
        JumlahRole,                   ///< termin: "Rp " and the amount
        AdaRole,                      ///< dokumen: present
        WajibRole,                    ///< dokumen: required
        AngkaRole,                    ///< baris: the value is an amount (tabular digits)
    };
    Q_ENUM(Peran)

    struct Baris
    {
        QString jenis;
        QString judul;
        QString ikon;
        QString label;
        QString nilai;
        bool tebal = false;
        QString nomor;
        QString teks;
        QString tanggal;
        QString jumlah;
        bool ada = false;
        bool wajib = false;
        bool angka = false;
    };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void isi(QList<Baris> baris);
    [[nodiscard]] const QList<Baris> &semua() const { return m_baris; }

    /// The eight sections of one booking, with the rows whose conditions hold.
    [[nodiscard]] static QList<Baris> susun(const BookingDetail &d, const BookingRingkas &b);

private:
    QList<Baris> m_baris;
};

/// @brief The detail drawer of the booking list: the header from the clicked row at once,
/// the body from "Booking/getById".
class BookingDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dibuat oleh BookingListController")
    Q_PROPERTY(BookingDetailModel *model READ model CONSTANT)
    Q_PROPERTY(bool ada READ ada NOTIFY bookingChanged)
    Q_PROPERTY(QString idBooking READ idBooking NOTIFY bookingChanged)
    Q_PROPERTY(QString nomor READ nomor NOTIFY bookingChanged)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY bookingChanged)
    Q_PROPERTY(QVariant warnaStatus READ warnaStatus NOTIFY bookingChanged)
    Q_PROPERTY(QString barisTanggal READ barisTanggal NOTIFY bookingChanged)
    Q_PROPERTY(int keadaan READ keadaan NOTIFY keadaanChanged)
    Q_PROPERTY(QString galat READ galat NOTIFY keadaanChanged)
    Q_PROPERTY(QString pesanSalin READ pesanSalin NOTIFY pesanSalinChanged)

public:
    enum Keadaan { Memuat, Gagal, Siap };
    Q_ENUM(Keadaan)

    using FungsiDetail = std::function<QCoro::Task<BookingDetail>(QString)>;

    explicit BookingDetailController(UserSession sesi, QObject *parent = nullptr);

    void setFungsiDetail(FungsiDetail f) { m_fungsi = std::move(f); }

    [[nodiscard]] BookingDetailModel *model() { return &m_model; }
    [[nodiscard]] bool ada() const { return m_booking.has_value(); }
    [[nodiscard]] QString idBooking() const { return m_booking ? m_booking->id() : QString(); }
    [[nodiscard]] QString nomor() const { return m_booking ? m_booking->nomor() : QString(); }
    [[nodiscard]] QString statusLabel() const { return m_booking ? m_booking->statusLabel() : QString(); }
    [[nodiscard]] QVariant warnaStatus() const;
    [[nodiscard]] QString barisTanggal() const;
    [[nodiscard]] int keadaan() const { return m_keadaan; }
    [[nodiscard]] QString galat() const { return m_galat; }
    /// "<number> disalin." for 2 seconds after a copy, else empty.
    [[nodiscard]] QString pesanSalin() const { return m_pesanSalin; }
    [[nodiscard]] const std::optional<BookingDetail> &detail() const { return m_detail; }

    /// Shows a booking; the detail is asked again only for another booking id.
    void tampilkan(const BookingRingkas &b);
    Q_INVOKABLE void cobaLagi();
    /// Puts the number on the clipboard.
    Q_INVOKABLE void salin();

    QCoro::Task<> _muat();

Q_SIGNALS:
    void bookingChanged();
    void keadaanChanged();
    void pesanSalinChanged();

private:
    void setKeadaan(Keadaan k, const QString &galat = {});

    UserSession m_sesi;
    FungsiDetail m_fungsi;
    BookingDetailModel m_model;
    std::optional<BookingRingkas> m_booking;
    std::optional<BookingDetail> m_detail;
    Keadaan m_keadaan = Memuat;
    QString m_galat;
    quint64 m_urut = 0;
    QString m_pesanSalin;
    QTimer m_timerSalin;
};
