#pragma once

#include "form_ctx.h"
#include "master.h"
#include "picker_cari.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

/// @brief What the consumer tab shows beyond the sale's own fields: the link to a registered
/// customer, the registered-identity notice, the profession suggestions, the marketing fields
/// and their checks, and the three pickers.
class TabKonsumenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FormCtx *ctx READ ctx WRITE setCtx NOTIFY ctxChanged)
    Q_PROPERTY(bool terhubung READ terhubung NOTIFY diperbarui)
    Q_PROPERTY(QString subjudul READ subjudul NOTIFY diperbarui)
    Q_PROPERTY(bool adaProyek READ adaProyek NOTIFY diperbarui)
    Q_PROPERTY(bool bisaPilih READ bisaPilih NOTIFY diperbarui)
    Q_PROPERTY(QString nikTerdaftar READ nikTerdaftar NOTIFY diperbarui)
    Q_PROPERTY(QString marketingTeks READ marketingTeks NOTIFY diperbarui)
    Q_PROPERTY(QString koordinatorTeks READ koordinatorTeks NOTIFY diperbarui)
    Q_PROPERTY(QString hintMarketing READ hintMarketing NOTIFY diperbarui)
    Q_PROPERTY(QString hintKoordinator READ hintKoordinator NOTIFY diperbarui)
    Q_PROPERTY(QString galatMarketing READ galatMarketing NOTIFY diperbarui)
    Q_PROPERTY(QString galatKoordinator READ galatKoordinator NOTIFY diperbarui)
    Q_PROPERTY(QStringList saranProfesi READ saranProfesi NOTIFY saranChanged)
    Q_PROPERTY(QStringList saranDeskripsi READ saranDeskripsi NOTIFY saranChanged)

public:
    explicit TabKonsumenController(QObject *parent = nullptr);

    [[nodiscard]] FormCtx *ctx() const { return m_ctx; }
    void setCtx(FormCtx *ctx);

    [[nodiscard]] bool terhubung() const;
    /// "Konsumen terdaftar · {kode}" when linked, else the invitation to fill in or search.
    [[nodiscard]] QString subjudul() const;
    [[nodiscard]] bool adaProyek() const;
    /// The pickers and "Cari terdaftar" can be used: a project is chosen and the sale is not locked.
    [[nodiscard]] bool bisaPilih() const;
    /// "NIK ini sudah terdaftar atas nama {nama} ({kode})." or empty.
    [[nodiscard]] QString nikTerdaftar() const;
    [[nodiscard]] QString marketingTeks() const;
    [[nodiscard]] QString koordinatorTeks() const;
    [[nodiscard]] QString hintMarketing() const;
    [[nodiscard]] QString hintKoordinator() const;
    /// "Pilih marketing" while none is chosen.
    [[nodiscard]] QString galatMarketing() const;
    /// "Pilih koordinator" while there is none or its id is empty.
    [[nodiscard]] QString galatKoordinator() const;
    /// The loaded suggestion lists (empty while loading, without project or after a failure).
    [[nodiscard]] QStringList saranProfesi() const { return m_saran.first; }
    [[nodiscard]] QStringList saranDeskripsi() const { return m_saran.second; }

    /// At most 8 suggestions of `daftar` containing `q` (trimmed, any case), in list order.
    Q_INVOKABLE static QStringList saring(const QStringList &daftar, const QString &q);

    /// "Gunakan": the registered customer of the notice is applied to the sale.
    Q_INVOKABLE void gunakanNik();
    /// "Lepas": the link goes, every typed value stays.
    Q_INVOKABLE void lepas();
    /// "Sama dengan alamat identitas".
    Q_INVOKABLE void samaAlamat();
    /// A text field changed: the form redraws.
    Q_INVOKABLE void berubah();

    // The three search pickers; each opening gets a fresh one, owned by the dialog.
    Q_INVOKABLE PickerCari *pickerKonsumen();
    Q_INVOKABLE PickerCari *pickerMarketing();
    Q_INVOKABLE PickerCari *pickerKoordinator();

    /// The registered customer whose identity number is the trimmed `nik`, if the list has loaded.
    [[nodiscard]] std::optional<Konsumen> _cariNik() const;

Q_SIGNALS:
    void ctxChanged();
    void diperbarui();
    void saranChanged();

private:
    void _segarkan();
    void _muatKonsumen(const QString &prj);
    void _muatSaran();
    [[nodiscard]] PenjualanInput *input() const;

    QPointer<FormCtx> m_ctx;
    QMetaObject::Connection m_sambungInput, m_sambungNik;
    QString m_prjKonsumen;
    QFuture<QList<Konsumen>> m_konsumen;
    QString m_prjSaran;
    MasterData::SaranProfesi m_saran;
    std::optional<Konsumen> m_nikCocok;
};
