#pragma once

#include "form_ctx.h"
#include "picker_unit.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// @brief The sales tab beyond the sale's own fields: the unit and payment-method row, the unit
/// card, the helper texts and field checks of the price panels, and one sale operation per field.
class TabPenjualanController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FormCtx *ctx READ ctx WRITE setCtx NOTIFY ctxChanged)
    Q_PROPERTY(bool adaProyek READ adaProyek NOTIFY diperbarui)
    Q_PROPERTY(bool bisaPilihUnit READ bisaPilihUnit NOTIFY diperbarui)
    Q_PROPERTY(QString unitTeks READ unitTeks NOTIFY diperbarui)
    Q_PROPERTY(QString hintUnit READ hintUnit NOTIFY diperbarui)
    Q_PROPERTY(QString galatUnit READ galatUnit NOTIFY diperbarui)
    Q_PROPERTY(QVariantMap kartuUnit READ kartuUnit NOTIFY diperbarui)
    Q_PROPERTY(QVariantList opsiCaraBayar READ opsiCaraBayar NOTIFY caraBayarChanged)
    Q_PROPERTY(QString bantuanCaraBayar READ bantuanCaraBayar NOTIFY caraBayarChanged)
    Q_PROPERTY(bool caraBayarAktif READ caraBayarAktif NOTIFY caraBayarChanged)
    Q_PROPERTY(QString caraBayarId READ caraBayarId NOTIFY diperbarui)
    Q_PROPERTY(QString kunciCaraBayar READ kunciCaraBayar NOTIFY caraBayarChanged)
    Q_PROPERTY(QString galatCaraBayar READ galatCaraBayar NOTIFY diperbarui)
    Q_PROPERTY(QString aksiHarga READ aksiHarga NOTIFY diperbarui)
    Q_PROPERTY(QString bantuanHarga READ bantuanHarga NOTIFY diperbarui)
    Q_PROPERTY(QString galatHargaStandar READ galatHargaStandar NOTIFY diperbarui)
    Q_PROPERTY(QString galatDiskon READ galatDiskon NOTIFY diperbarui)
    Q_PROPERTY(QString galatPpn READ galatPpn NOTIFY diperbarui)
    Q_PROPERTY(QString galatUangMuka READ galatUangMuka NOTIFY diperbarui)
    Q_PROPERTY(QString galatDiskonUm READ galatDiskonUm NOTIFY diperbarui)
    Q_PROPERTY(QString galatBookingFee READ galatBookingFee NOTIFY diperbarui)
    Q_PROPERTY(QString bantuanBookingFee READ bantuanBookingFee NOTIFY diperbarui)
    Q_PROPERTY(QString labelSisaAngsuran READ labelSisaAngsuran NOTIFY diperbarui)
    Q_PROPERTY(qint64 totalHargaJual READ totalHargaJual NOTIFY diperbarui)

public:
    explicit TabPenjualanController(QObject *parent = nullptr);

    [[nodiscard]] FormCtx *ctx() const { return m_ctx; }
    void setCtx(FormCtx *ctx);

    [[nodiscard]] bool adaProyek() const;
    [[nodiscard]] bool bisaPilihUnit() const;
    /// "{blok}  ·  {cluster}  ·  {tipe}" of the chosen unit.
    [[nodiscard]] QString unitTeks() const;
    [[nodiscard]] QString hintUnit() const;
    [[nodiscard]] QString galatUnit() const;
    /// The unit card: blok, judul, tags [{judul, warna}], luas, jenis, kategori, harga; empty without a unit.
    [[nodiscard]] QVariantMap kartuUnit() const;
    /// [{nilai: cons_id, teks, aktif}] in list order; unsupported methods are disabled and marked.
    [[nodiscard]] QVariantList opsiCaraBayar() const;
    [[nodiscard]] QString bantuanCaraBayar() const;
    [[nodiscard]] bool caraBayarAktif() const;
    [[nodiscard]] QString caraBayarId() const;
    /// Changes whenever the drop-down must be made again (project, choice, number of entries).
    [[nodiscard]] QString kunciCaraBayar() const;
    [[nodiscard]] QString galatCaraBayar() const;
    /// "ulang" (a refresh button) after a failed price request, "muat" (a spinner) while one runs, else empty.
    [[nodiscard]] QString aksiHarga() const;
    [[nodiscard]] QString bantuanHarga() const;
    [[nodiscard]] QString galatHargaStandar() const;
    [[nodiscard]] QString galatDiskon() const;
    /// What is wrong with the VAT rate: at once when one is typed, when it is empty only once
    /// problems are shown.
    [[nodiscard]] QString galatPpn() const;
    [[nodiscard]] QString galatUangMuka() const;
    [[nodiscard]] QString galatDiskonUm() const;
    [[nodiscard]] QString galatBookingFee() const;
    [[nodiscard]] QString bantuanBookingFee() const;
    [[nodiscard]] QString labelSisaAngsuran() const;
    [[nodiscard]] qint64 totalHargaJual() const;

    /// The unit picker; owned by its dialog.
    Q_INVOKABLE PickerUnit *pickerUnit();
    /// A payment method of the loaded list, when it differs from the sale's.
    Q_INVOKABLE void pilihCaraBayar(const QString &consId);
    Q_INVOKABLE void muatHarga();

    // One operation of the sale per field, each followed by a redraw of the form.
    Q_INVOKABLE void hitungUlangPersen();
    Q_INVOKABLE void diskonDariPersen();
    Q_INVOKABLE void diskonKePersen();
    Q_INVOKABLE void umDariPersen();
    Q_INVOKABLE void umKePersen();
    Q_INVOKABLE void setPpnAktif(bool aktif);
    Q_INVOKABLE void setBookingFeeTermasuk(bool termasuk);
    Q_INVOKABLE void berubah();

Q_SIGNALS:
    void ctxChanged();
    void diperbarui();
    void caraBayarChanged();

private:
    void _segarkan();
    void _muatCaraBayar();
    [[nodiscard]] PenjualanInput *input() const;
    [[nodiscard]] bool locked() const;

    QPointer<FormCtx> m_ctx;
    QMetaObject::Connection m_sambungInput;
    QString m_prjCaraBayar;
    bool m_cbMuat = false;
    QString m_cbGalat;
    QList<CaraBayar> m_caraBayar;
};
