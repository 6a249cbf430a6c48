#pragma once

#include "app_settings.h"
#include "draft_store.h"
#include "form_ctx.h"
#include "master_data.h"
#include "navigator.h"
#include "nexora_api.h"
#include "penjualan.h"
#include "penjualan_sidebar_model.h"
#include "ringkas_model.h"
#include "session.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

template<typename T>
class QPromise;

/// @brief The sales form: a batch of sales entered, numbered, priced, kept as drafts while the
/// user works, checked and sent to Nexora. Opened with new sales (home) or with drafts (drafts
/// screen, optionally sending at once).
class PenjualanFormController : public Layar
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dibuka lewat Navigator")

    // The batch and the sale shown.
    Q_PROPERTY(int jumlah READ jumlah CONSTANT)
    Q_PROPERTY(int idx READ idx WRITE pilihPenjualan NOTIFY idxChanged)
    Q_PROPERTY(FormCtx *ctx READ ctx NOTIFY idxChanged)
    Q_PROPERTY(PenjualanSidebarModel *sidebar READ sidebar CONSTANT)
    Q_PROPERTY(ProyekModel *daftarProyek READ daftarProyek CONSTANT)
    Q_PROPERTY(bool mengirim READ mengirim NOTIFY mengirimChanged)
    Q_PROPERTY(bool tampilMasalah READ tampilMasalah NOTIFY tampilMasalahChanged)
    Q_PROPERTY(bool sidebarCiut READ sidebarCiut NOTIFY sidebarCiutChanged)

    // Frame texts.
    Q_PROPERTY(QString judulHeader READ judulHeader CONSTANT)
    Q_PROPERTY(QString tanggalHariIni READ tanggalHariIni CONSTANT)
    Q_PROPERTY(QString teksPerusahaan READ teksPerusahaan CONSTANT)
    Q_PROPERTY(QString statusSimpanTeks READ statusSimpanTeks NOTIFY statusSimpanChanged)
    Q_PROPERTY(QString statusSimpanIkon READ statusSimpanIkon NOTIFY statusSimpanChanged)
    Q_PROPERTY(QString statusSimpanWarna READ statusSimpanWarna NOTIFY statusSimpanChanged)
    Q_PROPERTY(QDateTime terakhirDisimpan READ terakhirDisimpan NOTIFY statusSimpanChanged)

    // Bottom bar, header back action and the send buttons.
    Q_PROPERTY(QString teksLangkah READ teksLangkah NOTIFY navigasiChanged)
    Q_PROPERTY(QString labelLanjut READ labelLanjut NOTIFY navigasiChanged)
    Q_PROPERTY(QString labelLanjutPendek READ labelLanjutPendek NOTIFY navigasiChanged)
    Q_PROPERTY(bool langkahTerakhir READ langkahTerakhir NOTIFY navigasiChanged)
    Q_PROPERTY(bool lanjutAktif READ lanjutAktif NOTIFY navigasiChanged)
    Q_PROPERTY(bool sebelumnyaAktif READ sebelumnyaAktif NOTIFY navigasiChanged)
    Q_PROPERTY(bool simpanAktif READ simpanAktif NOTIFY navigasiChanged)
    Q_PROPERTY(bool kembaliAda READ kembaliAda NOTIFY navigasiChanged)
    Q_PROPERTY(bool kirimAktif READ kirimAktif NOTIFY navigasiChanged)
    Q_PROPERTY(QString labelKirim READ labelKirim NOTIFY navigasiChanged)
    Q_PROPERTY(QString tooltipKirimRingkas READ tooltipKirimRingkas NOTIFY navigasiChanged)

    // The two dialogs of sending: the view opens them while these are true.
    Q_PROPERTY(bool konfirmasiTerbuka READ konfirmasiTerbuka NOTIFY konfirmasiChanged)
    Q_PROPERTY(QString konfirmasiTeks READ konfirmasiTeks NOTIFY konfirmasiChanged)
    Q_PROPERTY(RingkasModel *ringkasKonfirmasi READ ringkasKonfirmasi CONSTANT)
    Q_PROPERTY(bool selesaiTerbuka READ selesaiTerbuka NOTIFY selesaiChanged)
    Q_PROPERTY(RingkasModel *ringkasSelesai READ ringkasSelesai CONSTANT)

    // The last message shown on the danger colour (also sent with peringatanMuncul).
    Q_PROPERTY(QString peringatan READ peringatan NOTIFY peringatanMuncul)

public:
    static constexpr int intervalSimpanMs = 2000;

    /// `jumlah` new sales after the given drafts; with `kirim`, sending starts once the view is shown.
    /// `preferensi` holds "ui.sidebarCollapsed" (the user's preferences store when none is given).
    PenjualanFormController(UserSession sesi, int jumlah, QList<Draf> draf = {}, bool kirim = false,
                            std::unique_ptr<PenyimpanPreferensi> preferensi = {}, QObject *parent = nullptr);
    ~PenjualanFormController() override;

    // State.
    [[nodiscard]] int jumlah() const { return int(m_items.size()); }
    [[nodiscard]] int idx() const { return m_idx; }
    [[nodiscard]] FormCtx *ctx() const { return m_ctx.empty() ? nullptr : m_ctx[size_t(m_idx)]; }
    [[nodiscard]] FormCtx *ctxDi(int i) const { return m_ctx[size_t(i)]; }
    [[nodiscard]] PenjualanSidebarModel *sidebar() const { return m_sidebar; }
    [[nodiscard]] ProyekModel *daftarProyek() const { return m_proyekModel; }
    [[nodiscard]] bool mengirim() const { return m_mengirim; }
    [[nodiscard]] bool tampilMasalah() const { return m_tampilMasalah; }
    [[nodiscard]] bool sidebarCiut() const { return m_sidebarCiut; }
    [[nodiscard]] const QList<PenjualanInput *> &items() const { return m_items; }
    [[nodiscard]] PenjualanInput *cur() const { return m_items.value(m_idx); }
    [[nodiscard]] MasterData *master() const { return m_master; }
    [[nodiscard]] const UserSession &sesi() const { return m_sesi; }

    [[nodiscard]] QString judulHeader() const;
    [[nodiscard]] QString tanggalHariIni() const;
    [[nodiscard]] QString teksPerusahaan() const;
    [[nodiscard]] QString statusSimpanTeks() const;
    /// "gagal" (the last save failed), "offline", "simpan" (nothing saved yet) or "tersimpan".
    [[nodiscard]] QString statusSimpanIkon() const;
    [[nodiscard]] QString statusSimpanWarna() const;
    [[nodiscard]] QDateTime terakhirDisimpan() const { return m_terakhirDisimpan; }

    [[nodiscard]] QString teksLangkah() const;
    [[nodiscard]] QString labelLanjut() const;
    /// The primary step's label where the bar is too narrow for `labelLanjut`.
    [[nodiscard]] QString labelLanjutPendek() const;
    [[nodiscard]] bool langkahTerakhir() const;
    [[nodiscard]] bool lanjutAktif() const;
    [[nodiscard]] bool sebelumnyaAktif() const;
    [[nodiscard]] bool simpanAktif() const { return !m_mengirim; }
    [[nodiscard]] bool kembaliAda() const { return !m_mengirim; }
    [[nodiscard]] bool kirimAktif() const;
    [[nodiscard]] QString labelKirim() const;
    [[nodiscard]] QString tooltipKirimRingkas() const;

    [[nodiscard]] bool konfirmasiTerbuka() const { return m_konfirmasi != nullptr; }
    [[nodiscard]] QString konfirmasiTeks() const { return m_konfirmasiTeks; }
    [[nodiscard]] RingkasModel *ringkasKonfirmasi() const { return m_ringkasKonfirmasi; }
    [[nodiscard]] bool selesaiTerbuka() const { return m_selesai != nullptr; }
    [[nodiscard]] RingkasModel *ringkasSelesai() const { return m_ringkasSelesai; }
    [[nodiscard]] QString peringatan() const { return m_peringatan; }

    // What the view calls (buttons and keyboard shortcuts).
    /// The view is shown: with `kirim`, sending starts now. Called once by the page.
    Q_INVOKABLE void siap();
    Q_INVOKABLE void berikutnya();
    Q_INVOKABLE void sebelumnya();
    Q_INVOKABLE void pilihPenjualan(int i);
    Q_INVOKABLE void penjualanBerikutnya();
    Q_INVOKABLE void penjualanSebelumnya();
    /// 0 konsumen, 1 penjualan, 2 jadwal, for the current sale.
    Q_INVOKABLE void pilihTab(int tab);
    Q_INVOKABLE void simpanManual();
    Q_INVOKABLE void kembali();
    Q_INVOKABLE void toggleSidebar();
    Q_INVOKABLE void kirimSemua();
    /// The confirmation's answer: "Kirim Sekarang" true; "Periksa lagi", Escape or closing false.
    Q_INVOKABLE void jawabKonfirmasi(bool ya);
    /// "Selesai" (or Escape) on the finish dialog.
    Q_INVOKABLE void tutupSelesai();

    void ditutup() override;
    QCoro::Task<bool> amanDitutup() override;

    // The form's operations, awaitable (tests await them; the view goes through FormCtx).
    QCoro::Task<int> _simpanDraf(bool paksa = false);
    QCoro::Task<> _simpanManual();
    QCoro::Task<> _kembali();
    QCoro::Task<> _kirimSemua();
    QCoro::Task<> _muatNomor(PenjualanInput *sale, bool paksa = false);
    QCoro::Task<> _pilihProyek(PenjualanInput *sale, Proyek p);
    QCoro::Task<> _caraBayarAwal(PenjualanInput *sale);
    QCoro::Task<> _pilihCaraBayar(PenjualanInput *sale, CaraBayar c);
    QCoro::Task<> _pilihUnit(PenjualanInput *sale, Unit u);
    QCoro::Task<> _muatHarga(PenjualanInput *sale);
    QCoro::Task<> _pilihTanggal(PenjualanInput *sale, QDate d);
    void _susunNomor();
    void _muatUlangProyek();
    [[nodiscard]] QHash<QString, int> _unitDipakai(const PenjualanInput *sale) const;
    /// The fingerprint of what a save would write: the draft JSON of every unsent, non-empty sale.
    [[nodiscard]] const std::string &_jejak();
    /// A sale changed: its row, its context and the frame follow.
    void _saleBerubah(int i);
    [[nodiscard]] static QString _kunci(const PenjualanInput &sale);
    [[nodiscard]] const QHash<QString, QString> &nomorDasar() const { return m_nomorDasar; }
    [[nodiscard]] int nomorJalan() const { return int(m_nomorJalan.size()); }
    /// Position of a sale in the batch, or -1.
    [[nodiscard]] int posisi(const PenjualanInput *sale) const { return int(m_items.indexOf(sale)); }

    /// The message shown on closing, "{n} penjualan tersimpan di Draf."; empty for 0.
    [[nodiscard]] static QString pesanKembali(int n);

Q_SIGNALS:
    void idxChanged();
    void mengirimChanged();
    void tampilMasalahChanged();
    void sidebarCiutChanged();
    void statusSimpanChanged();
    void navigasiChanged();
    void konfirmasiChanged();
    void selesaiChanged();
    /// A message to show on the danger colour ("Penjualan 1, 3 belum lengkap.", "{n} penjualan gagal dikirim.").
    void peringatanMuncul(const QString &teks);

private:
    struct Jejak
    {
        bool kotor = true;
        Json data;
        std::string teks;
    };

    /// `_simpanDraf` that tells a failed write (none) from nothing to write (0).
    QCoro::Task<std::optional<int>> _simpanDrafHasil(bool paksa);
    struct PermintaanNomor
    {
        quint64 id = 0;
        QFuture<QString> hasil;
    };
    PermintaanNomor _mintaNomor(const QString &kunci, const QString &prjId, const QDate &tanggal);
    [[nodiscard]] bool _terbuka() const { return !m_tertutup; }
    void _setIdx(int i);
    void _setMengirim(bool v);
    void _setTampilMasalah(bool v);
    void _setTab(PenjualanInput *sale, TabForm t);
    void _peringatkan(const QString &teks);
    QCoro::Task<bool> _konfirmasiKirim(QList<PenjualanInput *> pending);
    QCoro::Task<> _dialogSelesai();
    /// Before a sale whose last send had no answer goes again: found in Nexora means it is sent.
    QCoro::Task<bool> _periksaTakPasti(PenjualanInput *sale);
    void _selesaikanDialog();
    QCoro::Task<> _bacaPreferensi();
    void _mulaiProyek();

    UserSession m_sesi;
    NexoraApi m_api;
    MasterData *m_master = nullptr;
    ProyekModel *m_proyekModel = nullptr;
    DraftStore m_draf;
    std::unique_ptr<PenyimpanPreferensi> m_preferensi;
    QList<PenjualanInput *> m_items;
    std::vector<FormCtx *> m_ctx;
    std::vector<Jejak> m_jejakSale;
    PenjualanSidebarModel *m_sidebar = nullptr;
    RingkasModel *m_ringkasKonfirmasi = nullptr;
    RingkasModel *m_ringkasSelesai = nullptr;
    int m_idx = 0;
    bool m_kirimSaatTampil = false;
    bool m_sudahTampil = false;
    bool m_mengirim = false;
    bool m_tampilMasalah = false;
    bool m_sidebarCiut = false;
    bool m_tertutup = false;
    QDateTime m_terakhirDisimpan;
    std::string m_jejakTerakhir;
    /// What the last successful save wrote: what differs from it would be lost on closing.
    std::string m_jejakTersimpan;
    bool m_simpanGagal = false;
    std::string m_jejakKini;
    quint64 m_versi = 1;
    quint64 m_versiJejak = 0;
    QTimer m_timer;
    QHash<QString, PermintaanNomor> m_nomorJalan;
    quint64 m_urutNomor = 0;
    QHash<QString, QString> m_nomorDasar;
    // The latest price request of each sale: only it may end the sale's loading state.
    QHash<const PenjualanInput *, quint64> m_hargaJalan;
    quint64 m_urutHarga = 0;
    std::shared_ptr<QPromise<bool>> m_konfirmasi;
    QString m_konfirmasiTeks;
    std::shared_ptr<QPromise<void>> m_selesai;
    QString m_peringatan;
};
