#pragma once

#include "draf_model.h"
#include "draft_store.h"
#include "navigator.h"
#include "session.h"

#include <QFuture>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

/// @brief The drafts screen of one user: lists the unsent sales stored on this computer,
/// chooses some, and opens them in the sales form (to edit or to send) or deletes them.
class DrafController : public Layar
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dibuka lewat Navigator")
    Q_PROPERTY(DrafModel *model READ model CONSTANT)
    Q_PROPERTY(int jumlahDraf READ jumlahDraf NOTIFY ringkasanChanged)
    Q_PROPERTY(int jumlahDipilih READ jumlahDipilih NOTIFY ringkasanChanged)
    Q_PROPERTY(Qt::CheckState centangSemua READ centangSemua NOTIFY ringkasanChanged)
    Q_PROPERTY(QString teksJumlah READ teksJumlah NOTIFY ringkasanChanged)
    Q_PROPERTY(QString teksLanjutkan READ teksLanjutkan NOTIFY ringkasanChanged)
    Q_PROPERTY(QString teksKirim READ teksKirim NOTIFY ringkasanChanged)
    Q_PROPERTY(bool bisaHapus READ bisaHapus NOTIFY ringkasanChanged)
    Q_PROPERTY(bool sibuk READ sibuk NOTIFY sibukChanged)

public:
    /// Opens the sales form with these drafts (sending them at once with `kirim`) and ends
    /// when the form has closed.
    using FungsiBuka = std::function<QCoro::Task<>(UserSession, QList<Draf>, bool kirim)>;
    using FungsiHapus = std::function<QFuture<void>(const DraftStore &, QStringList)>;

    explicit DrafController(const UserSession &sesi, QObject *parent = nullptr);

    void setFungsiBuka(FungsiBuka f) { m_fungsiBuka = std::move(f); }
    void setFungsiHapus(FungsiHapus f) { m_fungsiHapus = std::move(f); }

    [[nodiscard]] DrafModel *model() { return &m_model; }
    [[nodiscard]] const UserSession &sesi() const { return m_sesi; }
    [[nodiscard]] int jumlahDraf() const { return m_model.rowCount(); }
    [[nodiscard]] int jumlahDipilih() const { return m_model.jumlahTerpilih(); }
    [[nodiscard]] Qt::CheckState centangSemua() const;
    [[nodiscard]] QString teksJumlah() const;
    [[nodiscard]] QString teksLanjutkan() const;
    [[nodiscard]] QString teksKirim() const;
    [[nodiscard]] bool bisaHapus() const { return jumlahDipilih() > 0; }
    [[nodiscard]] bool sibuk() const { return m_membuka || m_menghapus; }
    /// The chosen drafts, or every draft when none is chosen.
    [[nodiscard]] QList<Draf> target() const;

    Q_INVOKABLE void setDipilih(const QString &draftId, bool pilih);
    /// The three-state box: clears the selection when every draft is chosen, else chooses all.
    Q_INVOKABLE void klikCentangSemua();
    /// A row: opens that one draft for editing.
    Q_INVOKABLE void bukaBaris(int row);
    Q_INVOKABLE void lanjutkan();
    Q_INVOKABLE void kirim();
    /// Asks for confirmation of deleting the chosen drafts (mintaKonfirmasiHapus).
    Q_INVOKABLE void hapus();
    /// The confirmation's answer; only yes deletes.
    Q_INVOKABLE void jawabHapus(bool ya);

    QCoro::Task<> _buka(QList<Draf> drafts, bool kirim = false);
    QCoro::Task<> _hapus(QStringList ids);
    QCoro::Task<> _muat();

    void ditutup() override;

    [[nodiscard]] static QString judulHapus(int n);

Q_SIGNALS:
    void ringkasanChanged();
    void sibukChanged();
    /// The view shows the confirmation dialog with this title and reports back to jawabHapus.
    void mintaKonfirmasiHapus(const QString &judul);

private:
    void setSibuk(bool &flag, bool v);

    UserSession m_sesi;
    DraftStore m_store;
    DrafModel m_model;
    FungsiBuka m_fungsiBuka;
    FungsiHapus m_fungsiHapus;
    QMetaObject::Connection m_dengar;
    quint64 m_urut = 0;
    QStringList m_akanDihapus;
    bool m_membuka = false;
    bool m_menghapus = false;
    bool m_tertutup = false;
};
