#pragma once

#include "master.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>
#include <utility>

/// The tab of the sales form on which a sale stands; the name is what drafts store.
enum class TabForm { konsumen, penjualan, jadwal };

/// Send status of a sale: draft -> sending -> success | failed, failed -> sending.
enum class KirimStatus { draft, sending, success, failed };

[[nodiscard]] QString namaTab(TabForm t);
[[nodiscard]] std::optional<TabForm> tabDariNama(const QString &nama);

/// Form fields of a request, in the order they are sent.
using FormFields = QList<std::pair<QString, QString>>;

/// @brief An observable, editable text value (text plus caret) that a form control edits in place.
class TeksField : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int kursor READ kursor WRITE setKursor NOTIFY kursorChanged)

public:
    explicit TeksField(const QString &text = {}, QObject *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    /// Replaces the text and puts the caret at its end.
    void setText(const QString &text);
    [[nodiscard]] int kursor() const { return m_kursor; }
    void setKursor(int kursor);

Q_SIGNALS:
    void textChanged();
    void kursorChanged();

private:
    QString m_text;
    int m_kursor = 0;
};

/// @brief One row of the payment schedule.
struct TerminRow
{
    int termin = 0;
    QString jenis;
    QString kode;
    QDate jatuhTempo;
    qint64 jumlah = 0;
    qint64 ppn = 0;
    double persen = 0;

    bool operator==(const TerminRow &) const = default;
};

/// @brief Per-tab problems that block sending, in the order konsumen, penjualan, jadwal.
using Masalah = QMap<TabForm, QStringList>;

/// @brief The completeness of a sale worked out once: the problems, each tab's state and the whole.
struct Kelengkapan
{
    Masalah masalah;
    std::array<bool, 3> tab{};
    bool lengkap = false;

    [[nodiscard]] bool tabLengkap(TabForm t) const { return tab[size_t(t)]; }
    [[nodiscard]] int jumlahMasalah(TabForm t) const { return int(masalah.value(t).size()); }
};

/// @brief A create request whose answer never came: what was sent, so Nexora can be asked later
/// whether the booking exists before the sale is sent again.
struct KirimTakPasti
{
    QString bookNo;
    QString prjId;
    QDate tanggal;
    QString spropId;
    QString blok;

    bool operator==(const KirimTakPasti &) const = default;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static std::optional<KirimTakPasti> fromJson(const Json &j);
};

/// @brief Outcome of one booking creation; creating a booking never fails otherwise.
struct BookingResult
{
    bool berhasil = false;
    QString pesan;
    /// The request went out whole but no answer came back: Nexora may have stored it.
    bool takPasti = false;

    /// The request could not be made or did not finish in time.
    [[nodiscard]] static BookingResult tidakTerhubung();
    /// The request was sent whole but the connection broke before its answer.
    [[nodiscard]] static BookingResult hasilTakPasti();
    /// The request was sent whole but no answer came within the time allowed.
    [[nodiscard]] static BookingResult tanpaJawaban();
    /// Nexora's answer: HTTP status and the body as text.
    [[nodiscard]] static BookingResult dariJawaban(int statusHttp, const QString &body);
    bool operator==(const BookingResult &) const = default;
};

/// @brief One sale being entered: the state behind the form, the figures computed from it,
/// its schedule, its completeness and its draft and booking forms.
class PenjualanInput : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString draftId READ draftId CONSTANT)
    Q_PROPERTY(TeksField *bookNo READ bookNo CONSTANT)
    Q_PROPERTY(TeksField *nama READ nama CONSTANT)
    Q_PROPERTY(TeksField *nik READ nik CONSTANT)
    Q_PROPERTY(TeksField *hp READ hp CONSTANT)
    Q_PROPERTY(TeksField *npwp READ npwp CONSTANT)
    Q_PROPERTY(TeksField *email READ email CONSTANT)
    Q_PROPERTY(TeksField *profesi READ profesi CONSTANT)
    Q_PROPERTY(TeksField *profesiDesc READ profesiDesc CONSTANT)
    Q_PROPERTY(TeksField *alamat READ alamat CONSTANT)
    Q_PROPERTY(TeksField *alamatSurat READ alamatSurat CONSTANT)
    Q_PROPERTY(TeksField *hargaStandar READ hargaStandar CONSTANT)
    Q_PROPERTY(TeksField *tambahan READ tambahan CONSTANT)
    Q_PROPERTY(TeksField *diskonPersen READ diskonPersen CONSTANT)
    Q_PROPERTY(TeksField *diskon READ diskon CONSTANT)
    Q_PROPERTY(TeksField *ppnPersen READ ppnPersen CONSTANT)
    Q_PROPERTY(TeksField *biayaLain READ biayaLain CONSTANT)
    Q_PROPERTY(TeksField *keterangan READ keterangan CONSTANT)
    Q_PROPERTY(TeksField *umPersen READ umPersen CONSTANT)
    Q_PROPERTY(TeksField *uangMuka READ uangMuka CONSTANT)
    Q_PROPERTY(TeksField *diskonUm READ diskonUm CONSTANT)
    Q_PROPERTY(TeksField *bookingFee READ bookingFee CONSTANT)
    // What the views read of the rest of the sale; every one follows changed().
    Q_PROPERTY(int tab READ tabInt NOTIFY changed)
    Q_PROPERTY(QDate tanggal READ tanggal NOTIFY changed)
    Q_PROPERTY(QDate jatuhTempo READ jatuhTempo WRITE setJatuhTempo NOTIFY changed)
    Q_PROPERTY(bool nomorMuat READ nomorMuat NOTIFY changed)
    Q_PROPERTY(QString nomorGagalTeks READ nomorGagalTeks NOTIFY changed)
    Q_PROPERTY(bool hargaMuat READ hargaMuat NOTIFY changed)
    Q_PROPERTY(QString hargaGagalTeks READ hargaGagalTeks NOTIFY changed)
    Q_PROPERTY(bool ppnAktif READ ppnAktif WRITE setPpnAktif NOTIFY changed)
    Q_PROPERTY(bool bookingFeeTermasuk READ bookingFeeTermasuk WRITE setBookingFeeTermasuk NOTIFY changed)
    Q_PROPERTY(int terminUm READ terminUm WRITE setTerminUmInt NOTIFY changed)
    Q_PROPERTY(int terminAngsuran READ terminAngsuran WRITE setTerminAngsuranInt NOTIFY changed)
    Q_PROPERTY(int status READ statusInt NOTIFY changed)
    Q_PROPERTY(QString gagalTeks READ gagalTeks NOTIFY changed)
    Q_PROPERTY(bool kirimTakPasti READ kirimTakPastiAda NOTIFY changed)
    Q_PROPERTY(QString konsumenId READ konsumenId NOTIFY changed)
    Q_PROPERTY(QVariantMap proyekData READ proyekData NOTIFY changed)
    Q_PROPERTY(QVariantMap unitData READ unitData NOTIFY changed)
    Q_PROPERTY(QVariantMap caraBayarData READ caraBayarData NOTIFY changed)
    Q_PROPERTY(QVariantMap hargaUnitData READ hargaUnitData NOTIFY changed)
    Q_PROPERTY(QVariantMap marketingData READ marketingData NOTIFY changed)
    Q_PROPERTY(QVariantMap koordinatorData READ koordinatorData NOTIFY changed)
    Q_PROPERTY(bool adaProyek READ adaProyek NOTIFY changed)
    Q_PROPERTY(bool adaUnit READ adaUnit NOTIFY changed)
    Q_PROPERTY(bool adaCaraBayar READ adaCaraBayar NOTIFY changed)
    Q_PROPERTY(qint64 harga READ harga NOTIFY changed)
    Q_PROPERTY(qint64 nomTambahan READ nomTambahan NOTIFY changed)
    Q_PROPERTY(qint64 nomDiskon READ nomDiskon NOTIFY changed)
    Q_PROPERTY(double pPpn READ pPpn NOTIFY changed)
    Q_PROPERTY(qint64 dasarPpn READ dasarPpn NOTIFY changed)
    Q_PROPERTY(qint64 nomPpn READ nomPpn NOTIFY changed)
    Q_PROPERTY(qint64 subtotal READ subtotal NOTIFY changed)
    Q_PROPERTY(qint64 nomBiayaLain READ nomBiayaLain NOTIFY changed)
    Q_PROPERTY(qint64 totalHargaJual READ totalHargaJual NOTIFY changed)
    Q_PROPERTY(qint64 nomUm READ nomUm NOTIFY changed)
    Q_PROPERTY(qint64 nomDiskonUm READ nomDiskonUm NOTIFY changed)
    Q_PROPERTY(qint64 totalUm READ totalUm NOTIFY changed)
    Q_PROPERTY(qint64 nomBookingFee READ nomBookingFee NOTIFY changed)
    Q_PROPERTY(qint64 sisaUm READ sisaUm NOTIFY changed)
    Q_PROPERTY(qint64 sisaAngsuran READ sisaAngsuran NOTIFY changed)
    Q_PROPERTY(qint64 sisaBayar READ sisaBayar NOTIFY changed)
    Q_PROPERTY(bool isKpr READ isKpr NOTIFY changed)

public:
    /// The 21 text fields, in the order of the draft file.
    enum class Teks {
        bookNo, nama, nik, hp, npwp, email, profesi, profesiDesc, alamat, alamatSurat,
        hargaStandar, tambahan, diskonPersen, diskon, ppnPersen, biayaLain, keterangan,
        umPersen, uangMuka, diskonUm, bookingFee,
    };
    static constexpr int jumlahTeks = 21;
    static constexpr std::array<Teks, 9> _konsumenFields = {
        Teks::nama, Teks::nik, Teks::hp, Teks::npwp, Teks::email,
        Teks::profesi, Teks::profesiDesc, Teks::alamat, Teks::alamatSurat,
    };
    static constexpr std::array<Teks, 10> _hargaFields = {
        Teks::hargaStandar, Teks::tambahan, Teks::diskonPersen, Teks::diskon, Teks::ppnPersen,
        Teks::biayaLain, Teks::umPersen, Teks::uangMuka, Teks::diskonUm, Teks::bookingFee,
    };
    /// The steppers allow 1 to 120; data from elsewhere is held to this bound so that a
    /// schedule can never grow without limit.
    static constexpr int terminMaks = 1200;

    explicit PenjualanInput(const QDate &tanggal, const QString &draftId = {}, QObject *parent = nullptr);
    ~PenjualanInput() override;

    [[nodiscard]] static QString buatDraftId();
    [[nodiscard]] static std::unique_ptr<PenjualanInput> fromJson(const Json &data, const QString &draftId,
                                                                  QObject *parent = nullptr);
    [[nodiscard]] Json toJson() const;
    /// Releases the text fields; the record is not used afterwards.
    void dispose();

    // Fields.
    [[nodiscard]] QString draftId() const { return m_draftId; }
    [[nodiscard]] TeksField *teks(Teks t) const;
    [[nodiscard]] TeksField *bookNo() const { return teks(Teks::bookNo); }
    [[nodiscard]] TeksField *nama() const { return teks(Teks::nama); }
    [[nodiscard]] TeksField *nik() const { return teks(Teks::nik); }
    [[nodiscard]] TeksField *hp() const { return teks(Teks::hp); }
    [[nodiscard]] TeksField *npwp() const { return teks(Teks::npwp); }
    [[nodiscard]] TeksField *email() const { return teks(Teks::email); }
    [[nodiscard]] TeksField *profesi() const { return teks(Teks::profesi); }
    [[nodiscard]] TeksField *profesiDesc() const { return teks(Teks::profesiDesc); }
    [[nodiscard]] TeksField *alamat() const { return teks(Teks::alamat); }
    [[nodiscard]] TeksField *alamatSurat() const { return teks(Teks::alamatSurat); }
    [[nodiscard]] TeksField *hargaStandar() const { return teks(Teks::hargaStandar); }
    [[nodiscard]] TeksField *tambahan() const { return teks(Teks::tambahan); }
    [[nodiscard]] TeksField *diskonPersen() const { return teks(Teks::diskonPersen); }
    [[nodiscard]] TeksField *diskon() const { return teks(Teks::diskon); }
    [[nodiscard]] TeksField *ppnPersen() const { return teks(Teks::ppnPersen); }
    [[nodiscard]] TeksField *biayaLain() const { return teks(Teks::biayaLain); }
    [[nodiscard]] TeksField *keterangan() const { return teks(Teks::keterangan); }
    [[nodiscard]] TeksField *umPersen() const { return teks(Teks::umPersen); }
    [[nodiscard]] TeksField *uangMuka() const { return teks(Teks::uangMuka); }
    [[nodiscard]] TeksField *diskonUm() const { return teks(Teks::diskonUm); }
    [[nodiscard]] TeksField *bookingFee() const { return teks(Teks::bookingFee); }

    [[nodiscard]] TabForm tab() const { return m_tab; }
    void setTab(TabForm t);
    [[nodiscard]] const std::optional<Proyek> &proyek() const { return m_proyek; }
    [[nodiscard]] QDate tanggal() const { return m_tanggal; }
    void setTanggal(const QDate &d);
    [[nodiscard]] QDate jatuhTempo() const { return m_jatuhTempo; }
    void setJatuhTempo(const QDate &d);
    [[nodiscard]] bool nomorMuat() const { return m_nomorMuat; }
    void setNomorMuat(bool v);
    [[nodiscard]] const std::optional<QString> &nomorGagal() const { return m_nomorGagal; }
    void setNomorGagal(const std::optional<QString> &v);
    [[nodiscard]] QString konsumenId() const { return m_konsumenId; }
    [[nodiscard]] QString konsumenKode() const { return m_konsumenKode; }
    [[nodiscard]] const std::optional<MarketingItem> &marketing() const { return m_marketing; }
    [[nodiscard]] const std::optional<Koordinator> &koordinator() const { return m_koordinator; }
    void setKoordinator(const std::optional<Koordinator> &k);
    [[nodiscard]] const std::optional<Unit> &unit() const { return m_unit; }
    [[nodiscard]] const std::optional<CaraBayar> &caraBayar() const { return m_caraBayar; }
    void setCaraBayar(const std::optional<CaraBayar> &c);
    [[nodiscard]] const std::optional<HargaUnit> &hargaUnit() const { return m_hargaUnit; }
    void setHargaUnit(const std::optional<HargaUnit> &h);
    [[nodiscard]] bool hargaMuat() const { return m_hargaMuat; }
    void setHargaMuat(bool v);
    [[nodiscard]] const std::optional<QString> &hargaGagal() const { return m_hargaGagal; }
    void setHargaGagal(const std::optional<QString> &v);
    [[nodiscard]] bool ppnAktif() const { return m_ppnAktif; }
    void setPpnAktif(bool v);
    [[nodiscard]] bool bookingFeeTermasuk() const { return m_bookingFeeTermasuk; }
    void setBookingFeeTermasuk(bool v);
    [[nodiscard]] int terminUm() const { return m_terminUm; }
    void setTerminUm(qint64 n);
    [[nodiscard]] int terminAngsuran() const { return m_terminAngsuran; }
    void setTerminAngsuran(qint64 n);
    [[nodiscard]] KirimStatus status() const { return m_status; }
    void setStatus(KirimStatus s);
    [[nodiscard]] const std::optional<QString> &gagal() const { return m_gagal; }
    void setGagal(const std::optional<QString> &v);
    /// Kept in the draft as "kirimTakPasti", a member that older readers skip.
    [[nodiscard]] const std::optional<KirimTakPasti> &kirimTakPasti() const { return m_kirimTakPasti; }
    void setKirimTakPasti(const std::optional<KirimTakPasti> &v);

    // The same values in the forms the views read.
    [[nodiscard]] int tabInt() const { return int(m_tab); }
    [[nodiscard]] int statusInt() const { return int(m_status); }
    [[nodiscard]] QString nomorGagalTeks() const { return m_nomorGagal.value_or(QString()); }
    [[nodiscard]] QString hargaGagalTeks() const { return m_hargaGagal.value_or(QString()); }
    [[nodiscard]] QString gagalTeks() const { return m_gagal.value_or(QString()); }
    [[nodiscard]] bool kirimTakPastiAda() const { return m_kirimTakPasti.has_value(); }
    [[nodiscard]] bool adaProyek() const { return m_proyek.has_value(); }
    [[nodiscard]] bool adaUnit() const { return m_unit.has_value(); }
    [[nodiscard]] bool adaCaraBayar() const { return m_caraBayar.has_value(); }
    [[nodiscard]] QVariantMap proyekData() const;
    [[nodiscard]] QVariantMap unitData() const;
    [[nodiscard]] QVariantMap caraBayarData() const;
    [[nodiscard]] QVariantMap hargaUnitData() const;
    [[nodiscard]] QVariantMap marketingData() const;
    [[nodiscard]] QVariantMap koordinatorData() const;
    void setTerminUmInt(int n) { setTerminUm(n); }
    void setTerminAngsuranInt(int n) { setTerminAngsuran(n); }

    // Operations that change several fields at once.
    void pilihKonsumen(const Konsumen &k);
    void lepasKonsumen(bool kosongkan = true);
    void pilihMarketing(const MarketingItem &m);
    void pilihUnit(const Unit &u);
    void gantiProyek(const std::optional<Proyek> &p);

    // Figures, computed from the texts every time they are asked.
    [[nodiscard]] qint64 harga() const;
    [[nodiscard]] qint64 nomTambahan() const;
    [[nodiscard]] qint64 nomDiskon() const;
    [[nodiscard]] double pPpn() const;
    [[nodiscard]] qint64 dasarPpn() const;
    [[nodiscard]] qint64 nomPpn() const;
    [[nodiscard]] qint64 subtotal() const;
    [[nodiscard]] qint64 nomBiayaLain() const;
    [[nodiscard]] qint64 totalHargaJual() const;
    [[nodiscard]] qint64 nomUm() const;
    [[nodiscard]] qint64 nomDiskonUm() const;
    [[nodiscard]] qint64 totalUm() const;
    [[nodiscard]] qint64 nomBookingFee() const;
    [[nodiscard]] qint64 sisaUm() const;
    [[nodiscard]] qint64 sisaAngsuran() const;
    [[nodiscard]] qint64 sisaBayar() const;
    [[nodiscard]] bool isKpr() const;

    // Percent and amount fields that follow each other.
    QString diskonDariPersen();
    QString diskonKePersen();
    QString umDariPersen();
    QString umKePersen();
    void hitungUlangPersen();
    void terapkanHarga(const HargaUnit &h);
    /// Drops the applied price record with what it set: the unit's own standard price, no
    /// additional cost or booking fee, and the instalments it chose back to one.
    void lepasHarga();

    [[nodiscard]] QList<TerminRow> jadwal() const;

    [[nodiscard]] Masalah masalah() const;
    [[nodiscard]] bool tabLengkap(TabForm tab) const;
    [[nodiscard]] bool lengkap() const;
    /// masalah, tabLengkap and lengkap in one pass (the schedule is built once).
    [[nodiscard]] Kelengkapan kelengkapan() const;
    [[nodiscard]] bool isEmpty() const;

    /// The form fields of "Booking/create"; needs a chosen unit.
    [[nodiscard]] FormFields toBookingFields(const QString &company) const;
    /// The schedule as sent in "booking_termin_cicilan".
    [[nodiscard]] Json terminCicilanJson() const;

    /// What is wrong with the VAT rate while VAT applies (empty, not a number, below 0 or above
    /// 100); empty when it is usable or VAT is off.
    [[nodiscard]] QString galatPpn() const;

    // Text conversions shared by the figures and the booking fields.
    /// A percentage text: "," or "." as the decimal mark, a trailing "%" and spaces allowed;
    /// none when it does not read as a finite number.
    [[nodiscard]] static std::optional<double> _bacaPct(const QString &teks);
    [[nodiscard]] static double _pct(const QString &teks);
    [[nodiscard]] static QString _rp(qint64 amount);
    [[nodiscard]] static QString _num(double x);
    [[nodiscard]] static QString _fmtPct(double x);
    [[nodiscard]] static QList<qint64> _bagi(qint64 amount, qint64 n);

Q_SIGNALS:
    /// Any field of the sale changed, text fields included.
    void changed();

private:
    void setTeks(Teks t, const QString &v);
    void _lepasRekamHarga();
    [[nodiscard]] QString teksOf(Teks t) const { return teks(t)->text(); }

    QString m_draftId;
    std::array<TeksField *, jumlahTeks> m_teks{};
    TabForm m_tab = TabForm::konsumen;
    std::optional<Proyek> m_proyek;
    QDate m_tanggal;
    QDate m_jatuhTempo;
    bool m_nomorMuat = false;
    std::optional<QString> m_nomorGagal;
    QString m_konsumenId;
    QString m_konsumenKode;
    std::optional<MarketingItem> m_marketing;
    std::optional<Koordinator> m_koordinator;
    std::optional<Unit> m_unit;
    std::optional<CaraBayar> m_caraBayar;
    std::optional<HargaUnit> m_hargaUnit;
    bool m_hargaMuat = false;
    std::optional<QString> m_hargaGagal;
    bool m_ppnAktif = false;
    bool m_bookingFeeTermasuk = true;
    int m_terminUm = 1;
    int m_terminAngsuran = 1;
    KirimStatus m_status = KirimStatus::draft;
    std::optional<QString> m_gagal;
    std::optional<KirimTakPasti> m_kirimTakPasti;
};
