#pragma once

#include "booking.h"
#include "booking_detail_controller.h"
#include "master.h"
#include "navigator.h"
#include "picker_cari.h"
#include "session.h"

#include <QFileDevice>
#include <QUrl>
#include <QAbstractListModel>
#include <QDateTime>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class MasterData;

/// @brief The rows the booking list shows: an index vector over the loaded summaries.
class BookingListModel : public ModelSaring
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dibuat oleh BookingListController")

public:
    enum Peran {
        NomorRole = Qt::UserRole + 1,
        TanggalRole,
        KonsumenRole,
        HpRole,
        UnitRole,
        UnitBawahRole,
        MarketingRole,
        KoordinatorRole,
        CaraBayarRole,
        TotalRole,
        StatusRole,
        WarnaStatusRole, ///< a colour, or undefined when the colour text does not read
    };
    Q_ENUM(Peran)

    using ModelSaring::ModelSaring;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    /// Shows `baris` (positions in `s`). Removals or insertions in a few runs are told as such,
    /// a new order of the same rows as changed data, anything else as a reset.
    void tampilkan(const daftarBooking::Susunan &s, std::vector<int> baris);

    [[nodiscard]] const BookingRingkas *di(int baris) const;
    [[nodiscard]] const std::vector<int> &baris() const { return m_baris; }

private:
    daftarBooking::Susunan m_susunan;
    std::vector<int> m_baris;
};

/// @brief The booking list ("Data Booking"): loads one project and period from Nexora, then
/// filters, sorts and totals locally; opens one booking's detail in the drawer.
class BookingListController : public Layar
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dibuka lewat Navigator")
    Q_PROPERTY(BookingListModel *model READ model CONSTANT)
    Q_PROPERTY(BookingDetailController *detail READ detail CONSTANT)
    Q_PROPERTY(bool memuat READ memuat NOTIFY memuatChanged)
    Q_PROPERTY(bool adaDaftar READ adaDaftar NOTIFY daftarChanged)
    Q_PROPERTY(bool daftarKosong READ daftarKosong NOTIFY daftarChanged)
    Q_PROPERTY(QString galat READ galat NOTIFY daftarChanged)
    Q_PROPERTY(QString statusBaris READ statusBaris NOTIFY statusBarisChanged)
    Q_PROPERTY(bool statusOffline READ statusOffline NOTIFY statusBarisChanged)
    Q_PROPERTY(QStringList proyekNama READ proyekNama NOTIFY proyekChanged)
    Q_PROPERTY(int proyekIndeks READ proyekIndeks NOTIFY proyekChanged)
    Q_PROPERTY(QString cari READ cari WRITE setCari NOTIFY cariChanged)
    Q_PROPERTY(QVariantList periodeChips READ periodeChips NOTIFY periodeChanged)
    Q_PROPERTY(QVariantList statusChips READ statusChips NOTIFY tampilanChanged)
    Q_PROPERTY(QStringList caraBayarOpsi READ caraBayarOpsi NOTIFY tampilanChanged)
    Q_PROPERTY(QString caraBayarDipilih READ caraBayarDipilih NOTIFY tampilanChanged)
    Q_PROPERTY(double jumlahBooking READ jumlahBooking NOTIFY tampilanChanged)
    Q_PROPERTY(double totalNilai READ totalNilai NOTIFY tampilanChanged)
    Q_PROPERTY(double bookingAktif READ bookingAktif NOTIFY tampilanChanged)
    Q_PROPERTY(double jumlahKontrak READ jumlahKontrak NOTIFY tampilanChanged)
    Q_PROPERTY(QVariantList kolomList READ kolomList CONSTANT)
    Q_PROPERTY(QString totalTerlebar READ totalTerlebar NOTIFY daftarChanged)
    Q_PROPERTY(int kolom READ kolom NOTIFY urutanChanged)
    Q_PROPERTY(bool turun READ turun NOTIFY urutanChanged)
    Q_PROPERTY(bool bisaEkspor READ bisaEkspor NOTIFY tampilanChanged)
    Q_PROPERTY(QString namaEkspor READ namaEkspor NOTIFY periodeChanged)
    Q_PROPERTY(QUrl folderEkspor READ folderEkspor CONSTANT)

public:
    using FungsiMuat = std::function<QCoro::Task<QList<BookingRingkas>>(QString, std::optional<QDate>,
                                                                        std::optional<QDate>)>;
    using FungsiProyek = std::function<QCoro::Task<QList<Proyek>>()>;

    explicit BookingListController(UserSession sesi, QObject *parent = nullptr);
    ~BookingListController() override;

    /// For tests: a fixed "today", and other sources of the list and the projects.
    void setHariIni(std::function<QDate()> f) { m_hariIni = std::move(f); }
    void setFungsiMuat(FungsiMuat f) { m_fungsiMuat = std::move(f); }
    void setFungsiProyek(FungsiProyek f) { m_fungsiProyek = std::move(f); }
    /// Loads the projects and the first list; the navigator's page calls it once shown, tests directly.
    Q_INVOKABLE void mulai();

    [[nodiscard]] BookingListModel *model() { return &m_model; }
    [[nodiscard]] BookingDetailController *detail() const { return m_detail; }
    [[nodiscard]] bool memuat() const { return m_memuat; }
    [[nodiscard]] bool adaDaftar() const { return m_susunan.has_value(); }
    [[nodiscard]] bool daftarKosong() const { return m_susunan && m_susunan->size() == 0; }
    [[nodiscard]] QString galat() const { return m_galat; }
    [[nodiscard]] QString statusBaris() const;
    [[nodiscard]] bool statusOffline() const;
    [[nodiscard]] QStringList proyekNama() const;
    [[nodiscard]] int proyekIndeks() const;
    /// The search text as typed; the filter uses it trimmed.
    [[nodiscard]] QString cari() const { return m_cari; }
    void setCari(const QString &teks);
    [[nodiscard]] QVariantList periodeChips() const;
    [[nodiscard]] QVariantList statusChips() const;
    [[nodiscard]] QStringList caraBayarOpsi() const;
    [[nodiscard]] QString caraBayarDipilih() const { return m_filter.caraBayarFilter.value_or(QString()); }
    [[nodiscard]] double jumlahBooking() const { return double(m_hasil.ringkasan.jumlah); }
    [[nodiscard]] double totalNilai() const { return double(m_hasil.ringkasan.totalNilai); }
    [[nodiscard]] double bookingAktif() const { return double(m_hasil.ringkasan.aktif); }
    [[nodiscard]] double jumlahKontrak() const { return double(m_hasil.ringkasan.kontrak); }
    /// The longest TOTAL text of the loaded list: the column is never narrower than it, whatever
    /// the filter shows, so an amount is read whole and the column does not jump while typing.
    [[nodiscard]] QString totalTerlebar() const;
    [[nodiscard]] QVariantList kolomList() const;
    [[nodiscard]] int kolom() const { return int(m_kolom); }
    [[nodiscard]] bool turun() const { return m_turun; }
    [[nodiscard]] bool bisaEkspor() const { return !m_hasil.baris.empty(); }
    /// A file name to offer when exporting, after the period.
    [[nodiscard]] QString namaEkspor() const;
    /// Where the save dialog starts: the documents folder, or home where there is none.
    [[nodiscard]] static QUrl folderEkspor();
    /// Why a file could not be written, in words a cashier can act on.
    [[nodiscard]] static QString pesanGagalSimpan(const QString &path, QFileDevice::FileError galat);

    [[nodiscard]] Periode periode() const { return m_periode; }
    [[nodiscard]] std::optional<daftarBooking::RentangTanggal> rentangKustom() const { return m_rentangKustom; }
    [[nodiscard]] std::optional<StatusBooking> status() const { return m_filter.status; }
    [[nodiscard]] std::optional<QDateTime> diperbarui() const { return m_diperbarui; }
    [[nodiscard]] const daftarBooking::HasilSaring &hasil() const { return m_hasil; }
    [[nodiscard]] const std::optional<daftarBooking::Susunan> &susunan() const { return m_susunan; }

    /// Side margin of the page content: centred at most 1296 wide above 1360, else 32.
    Q_INVOKABLE static double marginSisi(double lebar);

    Q_INVOKABLE void segarkan();
    Q_INVOKABLE void pilihProyek(int indeks);
    /// A tap on a period chip; the custom period first asks for a range (mintaRentang).
    Q_INVOKABLE void pilihPeriode(int periode);
    /// The range picker's answer; the view sends nothing when it was cancelled.
    Q_INVOKABLE void terapkanRentang(const QDate &awal, const QDate &akhir);
    /// -1 clears the status filter; a status chip tapped again clears it too.
    Q_INVOKABLE void pilihStatus(int status);
    Q_INVOKABLE void pilihCaraBayar(const QString &opsi);
    Q_INVOKABLE void klikKolom(int kolom);
    /// Opens the detail drawer for a shown row.
    Q_INVOKABLE void buka(int baris);
    /// Writes the shown rows and the summary as CSV to `file`.
    Q_INVOKABLE void ekspor(const QUrl &file);
    QCoro::Task<bool> _ekspor(QString path);

    /// The running load, for tests to await.
    QCoro::Task<> _muat();

Q_SIGNALS:
    void memuatChanged();
    void daftarChanged();
    void statusBarisChanged();
    void proyekChanged();
    void cariChanged();
    void periodeChanged();
    void tampilanChanged();
    void urutanChanged();
    /// The view opens the date-range picker with these dates.
    void mintaRentang(const QDate &awal, const QDate &akhir, const QDate &batasAwal, const QDate &batasAkhir);
    /// The view opens the drawer (the detail controller already shows the booking).
    void mintaDrawer();
    void eksporSelesai(bool berhasil);

private:
    QCoro::Task<> _muatProyek();
    void terapkan();
    /// The answer of the running load is here: the old list goes before the new one is built.
    void lepasDaftar();

    UserSession m_sesi;
    std::unique_ptr<MasterData> m_master;
    BookingListModel m_model;
    QPointer<BookingDetailController> m_detail;
    std::function<QDate()> m_hariIni;
    FungsiMuat m_fungsiMuat;
    FungsiProyek m_fungsiProyek;
    bool m_mulai = false;

    QList<Proyek> m_proyek;
    QString m_proyekId;
    Periode m_periode = Periode::hari30;
    std::optional<daftarBooking::RentangTanggal> m_rentangKustom;
    QString m_cari;
    daftarBooking::FilterBooking m_filter;
    daftarBooking::Kolom m_kolom = daftarBooking::Kolom::tanggal;
    bool m_turun = true;
    std::optional<QDateTime> m_diperbarui;

    quint64 m_urutMuat = 0;
    bool m_memuat = false;
    std::optional<daftarBooking::Susunan> m_susunan;
    QString m_galat;
    daftarBooking::Penyaring m_penyaring;
    daftarBooking::HasilSaring m_hasil;
};
