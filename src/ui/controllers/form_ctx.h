#pragma once

#include "master.h"
#include "master_data.h"
#include "penjualan.h"

#include <QAbstractListModel>
#include <functional>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class PenjualanFormController;

/// @brief The projects offered by the form's project field, with the state of their loading.
class ProyekModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dibuat oleh PenjualanFormController")
    Q_PROPERTY(bool loading READ loading NOTIFY keadaanChanged)
    Q_PROPERTY(QString galat READ galat NOTIFY keadaanChanged)
    Q_PROPERTY(int count READ count NOTIFY keadaanChanged)

public:
    /// LabelRole: "{nama}  ·  {n} unit"; JumlahUnitRole: "{n} unit", shown whole beside a shortened name.
    enum Peran { IdRole = Qt::UserRole + 1, NamaRole, UnitRole, LabelRole, JumlahUnitRole };
    Q_ENUM(Peran)

    explicit ProyekModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] bool loading() const { return m_loading; }
    /// "Gagal memuat proyek: {error}" when loading failed, else empty.
    [[nodiscard]] QString galat() const { return m_galat; }
    [[nodiscard]] int count() const { return int(m_proyek.size()); }
    [[nodiscard]] const QList<Proyek> &proyek() const { return m_proyek; }
    /// Row of the project with this id, or -1.
    Q_INVOKABLE [[nodiscard]] int indeksDari(const QString &id) const;
    [[nodiscard]] std::optional<Proyek> cari(const QString &id) const;

    void mulaiMuat();
    void setDaftar(QList<Proyek> daftar);
    void setGagal(const QString &pesan);

Q_SIGNALS:
    void keadaanChanged();

private:
    QList<Proyek> m_proyek;
    bool m_loading = true;
    QString m_galat;
};

/// @brief The context the form hands to the view of one sale: the sale, its place in the batch,
/// the master data, and the operations of the form on that sale. One per sale, owned by the
/// controller; what the header, title, tab bar and problem list show is worked out here.
class FormCtx : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dibuat oleh PenjualanFormController")
    Q_PROPERTY(PenjualanInput *input READ input CONSTANT)
    Q_PROPERTY(int nomor READ nomor CONSTANT)
    Q_PROPERTY(int jumlahPenjualan READ jumlahPenjualan CONSTANT)
    Q_PROPERTY(MasterData *master READ master CONSTANT)
    Q_PROPERTY(ProyekModel *daftarProyek READ daftarProyek CONSTANT)
    Q_PROPERTY(bool tampilMasalah READ tampilMasalah NOTIFY tampilMasalahChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY tampilanChanged)
    /// The signed-in company's name for documents, or its code when the name is empty.
    Q_PROPERTY(QString perusahaan READ perusahaan CONSTANT)

    // Title `_Judul`.
    Q_PROPERTY(QString judul READ judul NOTIFY tampilanChanged)
    Q_PROPERTY(QString subjudul READ subjudul NOTIFY tampilanChanged)
    Q_PROPERTY(QString labelStatus READ labelStatus NOTIFY tampilanChanged)
    Q_PROPERTY(QString warnaStatus READ warnaStatus NOTIFY tampilanChanged)
    // Status banner.
    Q_PROPERTY(bool adaBanner READ adaBanner NOTIFY tampilanChanged)
    Q_PROPERTY(bool bannerSukses READ bannerSukses NOTIFY tampilanChanged)
    Q_PROPERTY(QString bannerTeks READ bannerTeks NOTIFY tampilanChanged)
    // Booking header.
    Q_PROPERTY(QString proyekId READ proyekId NOTIFY tampilanChanged)
    Q_PROPERTY(int proyekIndeks READ proyekIndeks NOTIFY tampilanChanged)
    Q_PROPERTY(QString galatProyek READ galatProyek NOTIFY tampilanChanged)
    Q_PROPERTY(QDate tanggal READ tanggal NOTIFY tampilanChanged)
    Q_PROPERTY(bool nomorMuat READ nomorMuat NOTIFY tampilanChanged)
    Q_PROPERTY(bool nomorBisaDiketik READ nomorBisaDiketik NOTIFY tampilanChanged)
    Q_PROPERTY(QString nomorHelper READ nomorHelper NOTIFY tampilanChanged)
    Q_PROPERTY(bool nomorHelperBahaya READ nomorHelperBahaya NOTIFY tampilanChanged)
    Q_PROPERTY(bool bisaAmbilUlangNomor READ bisaAmbilUlangNomor NOTIFY tampilanChanged)
    Q_PROPERTY(QString galatNomor READ galatNomor NOTIFY tampilanChanged)
    // Tab bar and problem list.
    Q_PROPERTY(int tab READ tab NOTIFY tampilanChanged)
    Q_PROPERTY(QVariantList segmen READ segmen NOTIFY tampilanChanged)
    Q_PROPERTY(QStringList masalahTab READ masalahTab NOTIFY tampilanChanged)
    Q_PROPERTY(QString teksMasalah READ teksMasalah NOTIFY tampilanChanged)
    Q_PROPERTY(bool tampilDaftarMasalah READ tampilDaftarMasalah NOTIFY tampilanChanged)
    Q_PROPERTY(bool lengkap READ lengkap NOTIFY tampilanChanged)

public:
    FormCtx(PenjualanFormController *form, PenjualanInput *input, int nomor, int jumlah, MasterData *master,
            ProyekModel *proyek, QObject *parent = nullptr);

    [[nodiscard]] PenjualanInput *input() const { return m_input; }
    [[nodiscard]] int nomor() const { return m_nomor; }
    [[nodiscard]] int jumlahPenjualan() const { return m_jumlah; }
    [[nodiscard]] MasterData *master() const { return m_master; }
    [[nodiscard]] ProyekModel *daftarProyek() const { return m_proyekModel; }
    [[nodiscard]] bool tampilMasalah() const { return m_tampilMasalah; }
    [[nodiscard]] bool locked() const;
    [[nodiscard]] QString perusahaan() const;

    [[nodiscard]] QString judul() const;
    [[nodiscard]] QString subjudul() const;
    [[nodiscard]] QString labelStatus() const;
    [[nodiscard]] QString warnaStatus() const;
    [[nodiscard]] bool adaBanner() const;
    [[nodiscard]] bool bannerSukses() const;
    [[nodiscard]] QString bannerTeks() const;
    [[nodiscard]] QString proyekId() const;
    [[nodiscard]] int proyekIndeks() const;
    [[nodiscard]] QString galatProyek() const;
    [[nodiscard]] QDate tanggal() const;
    [[nodiscard]] bool nomorMuat() const;
    [[nodiscard]] bool nomorBisaDiketik() const;
    [[nodiscard]] QString nomorHelper() const;
    [[nodiscard]] bool nomorHelperBahaya() const;
    [[nodiscard]] bool bisaAmbilUlangNomor() const;
    [[nodiscard]] QString galatNomor() const;
    [[nodiscard]] int tab() const;
    [[nodiscard]] QVariantList segmen() const;
    [[nodiscard]] QStringList masalahTab() const;
    [[nodiscard]] QString teksMasalah() const;
    [[nodiscard]] bool tampilDaftarMasalah() const;
    [[nodiscard]] bool lengkap() const { return m_kelengkapan.lengkap; }
    [[nodiscard]] const Kelengkapan &kelengkapan() const { return m_kelengkapan; }

    // The form's operations on this sale.
    Q_INVOKABLE void pilihProyek(const QString &proyekId);
    Q_INVOKABLE void pilihTanggal(const QDate &tanggal);
    void pilihUnit(const Unit &u);
    /// A unit of the master data's unit list, by `sprop_id`; ignored when that list is not loaded.
    Q_INVOKABLE void pilihUnitId(const QString &spropId);
    void pilihCaraBayar(const CaraBayar &c);
    /// A payment method of the project's list, by `cons_id`; ignored when that list is not loaded.
    Q_INVOKABLE void pilihCaraBayarId(const QString &consId);
    Q_INVOKABLE void muatHarga();
    Q_INVOKABLE void ambilUlangNomor();
    Q_INVOKABLE void muatUlangProyek();
    /// A value of the sale changed outside the text fields: everything that shows it is brought up to date.
    Q_INVOKABLE void berubah();
    /// Unit id (`sprop_id`) → 1-based position of another sale of the batch that holds it.
    Q_INVOKABLE [[nodiscard]] QVariantMap unitDipakai() const;
    [[nodiscard]] QHash<QString, int> unitDipakaiPeta() const;
    Q_INVOKABLE void keTab(int tab);

    /// Called by the controller: the sale changed, with its completeness already worked out.
    void segarkan(const Kelengkapan &k);
    void setTampilMasalah(bool v);

Q_SIGNALS:
    void tampilanChanged();
    void tampilMasalahChanged();
    /// A send attempt of this sale has just been refused or failed: its banner says why.
    void ditolak();

private:
    QPointer<PenjualanFormController> m_form;
    PenjualanInput *m_input;
    int m_nomor;
    int m_jumlah;
    MasterData *m_master;
    ProyekModel *m_proyekModel;
    bool m_tampilMasalah = false;
    Kelengkapan m_kelengkapan;
    KirimStatus m_statusTerakhir;
};

/// Moves a tab controller `tab` onto the sale context `baru`, held in `ctx`: `tampilan` runs when
/// the form's display state changes, `segarkan` when the sale does, `lepas` when the context is
/// destroyed. False when `baru` is held already.
bool pindahCtx(QObject *tab, QPointer<FormCtx> &ctx, QMetaObject::Connection &sambungInput, FormCtx *baru,
               const std::function<void()> &tampilan, const std::function<void()> &segarkan,
               const std::function<void()> &lepas);
