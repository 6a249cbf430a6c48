import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Salvaro

// "Jadwal Bayar": the three totals, the term settings and the schedule the sale generates.
ColumnLayout {
    id: tab

    property FormCtx ctx
    readonly property bool locked: ctx ? ctx.locked : true
    readonly property var bagian: [1, 3, 3, 2, 3, 2, 3]

    // A column's share of a row; an amount column is at least as wide as the schedule's total
    // in the total row's font (no instalment is wider, nor drawn larger), and the other columns
    // yield what that takes, so no amount is cut or broken however large the sale.
    function lebar(kolom, total) {
        const ruang = total - 6 * 10
        const perlu = [0, 0, 0, 0, ukurNominal.advanceWidth, ukurPpn.advanceWidth, ukurJumlah.advanceWidth]
        const uang = (k) => Math.max(ruang * bagian[k] / 17, Math.ceil(perlu[k]) + 2)
        if (kolom >= 4)
            return uang(kolom)
        const sisa = Math.max(0, ruang - uang(4) - uang(5) - uang(6))
        return sisa * bagian[kolom] / (bagian[0] + bagian[1] + bagian[2] + bagian[3])
    }
    TextMetrics { id: ukurNominal; font: Tema.teks.angkaBaris; text: ctl.totalNominal }
    TextMetrics { id: ukurPpn; font: Tema.teks.angkaBaris; text: ctl.totalPpn }
    TextMetrics { id: ukurJumlah; font: Tema.teks.angkaTotal; text: ctl.totalJumlah }

    spacing: 16

    TabJadwalController {
        id: ctl
        ctx: tab.ctx
    }

    FileDialog {
        id: dialogPdf
        title: "Simpan Jadwal Pembayaran"
        fileMode: FileDialog.SaveFile
        // Qt's dialog keeps "Open" on its accept button even when it saves.
        acceptLabel: "Simpan"
        nameFilters: ["Dokumen PDF (*.pdf)"]
        defaultSuffix: "pdf"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
        onAccepted: {
            const galat = ctl.simpanPdf(selectedFile)
            Pesan.tampil(galat !== "" ? galat : "Jadwal pembayaran disimpan sebagai PDF.")
        }
    }

    Baris {
        Repeater {
            model: 3
            Rectangle {
                id: ubin
                required property int index
                readonly property bool tegas: index === 2
                implicitHeight: Math.max(82, isiUbin.implicitHeight + 36)
                radius: 18
                color: tegas ? Tema.tok.accent : Tema.tok.surface
                RowLayout {
                    id: isiUbin
                    anchors.fill: parent
                    anchors.margins: 18
                    spacing: 14
                    Ikon {
                        nama: [Glif.savings, Glif.bank, Glif.sell][ubin.index]
                        ukuran: 22
                        color: ubin.tegas ? Tema.tok.onAccent : Tema.tok.accentText
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "labelUbin" + ubin.index
                            Layout.fillWidth: true
                            text: ["Total Uang Muka", ctl.labelAngsuran, "Total Harga Jual"][ubin.index]
                            font: Tema.teks.keteranganBaris
                            color: ubin.tegas ? Kit.alfa(Tema.tok.onAccent, 0.75) : Tema.tok.textSecondary
                            elide: Text.ElideRight
                        }
                        AngkaAnimasi {
                            objectName: "nilaiUbin" + ubin.index
                            Layout.fillWidth: true
                            nilai: [ctl.totalUm, ctl.totalAngsuran, ctl.totalHargaJual][ubin.index]
                            Layout.minimumWidth: 0
                            font: Tema.teks.angkaRingkasan
                            color: ubin.tegas ? Tema.tok.onAccent : Tema.tok.text
                            // An amount is never cut nor broken inside its digits: in a narrow
                            // tile the figure is drawn smaller, on one line.
                            fontSizeMode: Text.HorizontalFit
                            minimumPointSize: 7
                        }
                    }
                }
            }
        }
    }

    Panel {
        objectName: "panelTermin"
        Layout.fillWidth: true
        judul: "Pengaturan Termin"
        subjudul: "Jadwal dibuat otomatis, tiap termin berjarak satu bulan"
        ikon: Glif.tune
        padding: 22
        jarak: 14

        // Three in a row; too narrow for their labels, the date takes a row above the two steppers,
        // and narrower still each takes a row, so that no stepper's label is cut.
        KisiLentur {
            id: tataTermin
            readonly property real lebarStepper: Math.max(terminUm.implicitWidth, terminAngsuran.implicitWidth)
            readonly property bool sempit: width < Math.max(760 * Tema.skala, 3 * lebarStepper + 2 * columnSpacing)
            Layout.fillWidth: true
            columns: !sempit ? 3 : width >= 2 * lebarStepper + columnSpacing ? 2 : 1
            columnSpacing: 12
            rowSpacing: 12
            DateField {
                objectName: "jatuhTempo"
                Layout.columnSpan: tataTermin.columns === 2 ? 2 : 1
                Layout.fillWidth: true
                Layout.preferredWidth: 1000
                Layout.minimumWidth: 0
                label: "Jatuh Tempo Pertama *"
                nilaiTanggal: ctl.jatuhTempo
                mulai: ctl.mulai
                aktif: ctl.tanggalAktif
                onPilih: (d) => ctl.setJatuhTempo(d)
            }
            Stepper2 {
                id: terminUm
                objectName: "terminUm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1000
                Layout.minimumWidth: 0
                label: "Termin Uang Muka"
                nilai: ctl.terminUm
                aktif: ctl.terminUmAktif
                onUbah: (n) => ctl.setTerminUm(n)
            }
            Stepper2 {
                id: terminAngsuran
                objectName: "terminAngsuran"
                Layout.fillWidth: true
                Layout.preferredWidth: 1000
                Layout.minimumWidth: 0
                label: ctl.labelTerminAngsuran
                nilai: ctl.terminAngsuran
                aktif: ctl.terminAngsuranAktif
                onUbah: (n) => ctl.setTerminAngsuran(n)
            }
        }
    }

    Panel {
        id: panelTabel
        objectName: "panelJadwal"
        Layout.fillWidth: true
        judul: "Jadwal Pembayaran"
        subjudul: ctl.subjudulTabel
        ikon: Glif.event
        padding: 22
        jarak: 0
        aksi: Button {
            objectName: "simpanPdf"
            flat: true
            text: "Simpan PDF"
            icon.name: Glif.pdf
            enabled: ctl.jumlah > 0
            onClicked: {
                dialogPdf.selectedFile = dialogPdf.currentFolder + "/" + ctl.namaPdf
                dialogPdf.open()
            }
        }
        clip: true
        Behavior on implicitHeight {
            enabled: !Gaya.diam
            NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
        }

        Rectangle {
            id: judulJadwal
            objectName: "judulJadwal"
            Layout.fillWidth: true
            implicitHeight: 36
            radius: 8
            color: Tema.tok.fill
            // Stays at the top of the page while a long schedule scrolls under it, until the
            // schedule's last rows push it up.
            z: 2
            readonly property real geser: {
                const g = daftar.gulir
                if (!g || !daftar.visible)
                    return 0
                void (g.contentHeight + tab.y + y + daftar.height)
                const atas = parent.mapToItem(g.contentItem, x, y).y
                return Math.max(0, Math.min(g.contentY - atas, daftar._atas + daftar.height - atas - 2 * height))
            }
            transform: Translate { y: judulJadwal.geser }
            Rectangle { z: -1; anchors.fill: parent; color: Tema.tok.surface; visible: judulJadwal.geser > 0 }
            Row {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Repeater {
                    model: ["TERMIN", "JENIS", "JATUH TEMPO", "PERSEN", "NOMINAL", "PPN", "JUMLAH"]
                    Label {
                        required property string modelData
                        required property int index
                        width: tab.lebar(index, panelTabel.width - 44 - 24)
                        text: modelData
                        horizontalAlignment: index >= 3 ? Text.AlignRight : Text.AlignLeft
                        font: Tema.teks.judulKolom
                        color: Tema.tok.textTertiary
                        elide: Text.ElideRight
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "jadwalKosong"
            visible: ctl.jumlah === 0
            Layout.fillWidth: true
            Layout.topMargin: 36
            Layout.bottomMargin: 36
            spacing: 10
            Ikon {
                Layout.alignment: Qt.AlignHCenter
                nama: Glif.eventBusy
                ukuran: 36
                color: Tema.tok.textTertiary
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "Isi harga di tab Penjualan untuk membuat jadwal"
                font: Tema.teks.bodyMedium
                color: Tema.tok.textSecondary
            }
        }

        ListView {
            id: daftar
            objectName: "daftarJadwal"
            visible: ctl.jumlah > 0
            Layout.fillWidth: true
            Layout.preferredHeight: contentHeight
            interactive: false
            model: ctl
            // The list is as tall as all its rows and the page scrolls it, so by itself it would
            // build every row (120 instalments) at once; it builds those the page shows instead.
            readonly property Item gulir: {
                for (let p = parent; p; p = p.parent)
                    if (p.contentItem !== undefined && p.contentY !== undefined)
                        return p
                return null
            }
            readonly property real _atas: {
                if (!gulir)
                    return 0
                void (gulir.contentHeight + tab.y + y)
                return mapToItem(gulir.contentItem, 0, 0).y
            }
            readonly property real _cadangan: 200
            displayMarginBeginning: gulir ? Math.min(0, -(gulir.contentY - _atas - _cadangan)) : 0
            displayMarginEnd: gulir ? Math.min(0, -(_atas + height - gulir.contentY - gulir.height - _cadangan)) : 0
            delegate: Item {
                id: baris
                required property int termin
                required property string jenis
                required property string warna
                required property string jatuhTempo
                required property string persen
                required property string nominal
                required property string ppn
                required property string jumlah
                readonly property real w: ListView.view.width - 24
                width: ListView.view.width
                height: 44
                Row {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Label {
                        width: tab.lebar(0, baris.w)
                        text: baris.termin
                        font: Tema.teks.angkaKecil
                        color: Tema.tok.textSecondary
                        elide: Text.ElideRight
                    }
                    Item {
                        width: tab.lebar(1, baris.w)
                        height: pil.implicitHeight
                        Pill {
                            id: pil
                            width: Math.min(implicitWidth, parent.width)
                            label: baris.jenis
                            warna: Tema.tok[baris.warna]
                        }
                    }
                    Label {
                        width: tab.lebar(2, baris.w)
                        text: baris.jatuhTempo
                        font: Tema.teks.angkaKecil
                        color: Tema.tok.text
                        elide: Text.ElideRight
                    }
                    Label {
                        width: tab.lebar(3, baris.w)
                        horizontalAlignment: Text.AlignRight
                        text: baris.persen
                        font: Tema.teks.angkaKecil
                        color: Tema.tok.textSecondary
                        elide: Text.ElideRight
                    }
                    Label {
                        width: tab.lebar(4, baris.w)
                        horizontalAlignment: Text.AlignRight
                        text: baris.nominal
                        font: Tema.teks.angkaKecil
                        color: Tema.tok.text
                        elide: Text.ElideRight
                    }
                    Label {
                        width: tab.lebar(5, baris.w)
                        horizontalAlignment: Text.AlignRight
                        text: baris.ppn
                        font: Tema.teks.angkaKecil
                        color: Tema.tok.textSecondary
                        elide: Text.ElideRight
                    }
                    Label {
                        width: tab.lebar(6, baris.w)
                        horizontalAlignment: Text.AlignRight
                        text: baris.jumlah
                        font: Tema.teks.angkaBaris
                        color: Tema.tok.text
                        elide: Text.ElideRight
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Tema.tok.hairline
                }
            }
        }

        Item {
            objectName: "barisTotal"
            visible: ctl.jumlah > 0
            Layout.fillWidth: true
            // The totals wrap rather than cut an amount; the row grows with them.
            implicitHeight: Math.max(50, barisJumlah.implicitHeight + 16)
            readonly property real w: width - 24
            Row {
                id: barisJumlah
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                // The word takes the three columns that stay empty in this row.
                Label {
                    width: tab.lebar(0, parent.parent.w) + tab.lebar(1, parent.parent.w) + tab.lebar(2, parent.parent.w) + 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: "TOTAL"
                    font: Tema.teks.judulKolomTotal
                    color: Tema.tok.text
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "totalPersen"
                    width: tab.lebar(3, parent.parent.w)
                    horizontalAlignment: Text.AlignRight
                    text: ctl.totalPersen
                    font: Tema.teks.angkaBaris
                    color: Tema.tok.text
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "totalNominal"
                    width: tab.lebar(4, parent.parent.w)
                    horizontalAlignment: Text.AlignRight
                    text: ctl.totalNominal
                    font: Tema.teks.angkaBaris
                    color: Tema.tok.text
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "totalPpn"
                    width: tab.lebar(5, parent.parent.w)
                    horizontalAlignment: Text.AlignRight
                    text: ctl.totalPpn
                    font: Tema.teks.angkaBaris
                    color: Tema.tok.text
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "totalJumlah"
                    width: tab.lebar(6, parent.parent.w)
                    horizontalAlignment: Text.AlignRight
                    text: ctl.totalJumlah
                    font: Tema.teks.angkaTotal
                    color: Tema.tok.accentText
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
