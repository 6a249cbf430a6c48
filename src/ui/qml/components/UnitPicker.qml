import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The unit picker dialog: search and four drop-downs over a PickerUnit model, which filters;
// units another sale holds are dimmed and cannot be chosen. Closes with true after a choice.
Rectangle {
    id: dlg

    property PickerUnit picker: null
    property var dialog: null
    // Shares of the width of the six columns before the price.
    readonly property var bagian: [3, 4, 4, 2, 2, 2]
    readonly property real lebarIsi: daftar.width - 32

    function tutup(nilai) {
        if (dialog)
            dialog.tutup(nilai)
    }
    // Why the unit under the keys cannot be chosen, until they move on.
    property string pesanTolak: ""
    function pilih(baris) {
        if (!picker)
            return
        if (picker.pilih(baris)) {
            tutup(true)
            return
        }
        pesanTolak = picker.alasanTolak(baris)
    }
    // The price column is as wide as the longest price (and its title); the other columns share
    // what is left by `bagian`, eliding their texts, so an amount is never cut.
    readonly property real lebarHarga: Math.ceil(Math.max(ukurHarga.advanceWidth, ukurJudulHarga.advanceWidth)) + 2
    function lebar(kolom) {
        if (kolom === 6)
            return lebarHarga
        return Math.max(0, lebarIsi - 6 * 12 - lebarHarga) * bagian[kolom] / 17
    }
    TextMetrics {
        id: ukurHarga
        font: Tema.teks.uangBaris
        text: dlg.picker ? dlg.picker.hargaTerpanjang : ""
    }
    TextMetrics {
        id: ukurJudulHarga
        font: Tema.teks.judulKolom
        text: "HARGA"
    }
    function opsiTeks(daftarOpsi) {
        return [{ nilai: "", teks: "Semua" }].concat(Array.from(daftarOpsi).map(o => ({ nilai: o, teks: o })))
    }

    implicitWidth: 1020
    implicitHeight: 680
    radius: 22
    color: Tema.tok.surface
    // The dialog frame focuses this once it is open: typing goes straight into the search.
    readonly property Item fokusAwal: cari.visible ? cari : dlg

    Connections {
        target: dlg.picker
        function onKeadaanChanged() {
            if (dlg.picker.termuat && !cari.activeFocus)
                Qt.callLater(() => cari.forceActiveFocus())
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 22
        anchors.bottomMargin: 14
        spacing: 12

        KepalaPemilih {
            Layout.fillWidth: true
            judul: "Pilih Unit"
            subjudul: dlg.picker ? dlg.picker.subjudul : ""
            onTutup: dlg.tutup(undefined)
        }

        RowLayout {
            objectName: "barisFilter"
            Layout.fillWidth: true
            visible: dlg.picker !== null && dlg.picker.termuat
            spacing: 10
            TextField {
                id: cari
                objectName: "cariUnit"
                Layout.fillWidth: true
                Layout.preferredWidth: 3000
                Layout.minimumWidth: 0
                ikonDepan: Glif.search
                placeholderText: "Cari blok, cluster, atau tipe…"
                onTextChanged: if (dlg.picker) dlg.picker.query = text
                Keys.onDownPressed: daftar.incrementCurrentIndex()
                Keys.onUpPressed: daftar.decrementCurrentIndex()
                Keys.onReturnPressed: dlg.pilih(daftar.currentIndex)
                Keys.onEnterPressed: dlg.pilih(daftar.currentIndex)
            }
            PilihanDropdown {
                objectName: "filterCluster"
                Layout.fillWidth: true
                Layout.preferredWidth: 1000
                Layout.minimumWidth: 0
                label: "Cluster"
                opsi: dlg.picker ? dlg.opsiTeks(dlg.picker.opsiCluster) : []
                nilai: dlg.picker ? dlg.picker.cluster : ""
                onDipilih: (v) => dlg.picker.cluster = v
            }
            PilihanDropdown {
                objectName: "filterTipe"
                Layout.fillWidth: true
                Layout.preferredWidth: 1000
                Layout.minimumWidth: 0
                label: "Tipe"
                opsi: dlg.picker ? dlg.opsiTeks(dlg.picker.opsiTipe) : []
                nilai: dlg.picker ? dlg.picker.tipe : ""
                onDipilih: (v) => dlg.picker.tipe = v
            }
            PilihanDropdown {
                objectName: "filterKategori"
                Layout.fillWidth: true
                Layout.preferredWidth: 1000
                Layout.minimumWidth: 0
                label: "Kategori"
                opsi: dlg.picker ? dlg.opsiTeks(dlg.picker.opsiKategori) : []
                nilai: dlg.picker ? dlg.picker.kategori : ""
                onDipilih: (v) => dlg.picker.kategori = v
            }
            PilihanDropdown {
                objectName: "filterLot"
                Layout.fillWidth: true
                Layout.preferredWidth: 1000
                Layout.minimumWidth: 0
                label: "LOT"
                opsi: dlg.picker ? [{ nilai: "", teks: "Semua" }].concat(dlg.picker.opsiLot.map(o => ({ nilai: o.id, teks: o.judul }))) : []
                nilai: dlg.picker ? dlg.picker.tag : ""
                onDipilih: (v) => dlg.picker.tag = v
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 36
            radius: 8
            color: Tema.tok.fill
            Row {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Repeater {
                    model: ["BLOK", "CLUSTER", "TIPE", "LB/LT", "KATEGORI", "LOT", "HARGA"]
                    Label {
                        required property string modelData
                        required property int index
                        width: dlg.lebar(index)
                        text: modelData
                        horizontalAlignment: index === 6 ? Text.AlignRight : Text.AlignLeft
                        elide: index === 6 ? Text.ElideNone : Text.ElideRight
                        font: Tema.teks.judulKolom
                        color: Tema.tok.textTertiary
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            MuatAtauGalat {
                anchors.centerIn: parent
                visible: dlg.picker !== null && !dlg.picker.termuat
                loading: dlg.picker !== null && dlg.picker.loading
                galat: dlg.picker ? dlg.picker.galat : ""
                onCobaLagi: dlg.picker.muatUlang()
            }
            Kosong {
                anchors.centerIn: parent
                visible: dlg.picker !== null && dlg.picker.termuat && dlg.picker.jumlah === 0
                teks: "Tidak ada unit yang cocok dengan filter"
            }

            ListView {
                id: daftar
                objectName: "daftarUnit"
                anchors.fill: parent
                visible: dlg.picker !== null && dlg.picker.termuat
                model: dlg.picker
                clip: true
                reuseItems: true
                cacheBuffer: 0
                boundsBehavior: Flickable.StopAtBounds
                // Rows differ in height; a resizing highlight (unseen here) would draw frames of its own.
                highlightMoveDuration: 0
                highlightResizeDuration: 0
                currentIndex: 0
                onCurrentIndexChanged: dlg.pesanTolak = ""
                onCountChanged: dlg.pesanTolak = ""
                ScrollBar.vertical: ScrollBar { }

                delegate: AbstractButton {
                    id: baris
                    required property int index
                    required property string blok
                    required property string cluster
                    required property string tipe
                    required property string luas
                    required property string kategori
                    required property var tags
                    required property string harga
                    required property int dipakaiDi

                    width: ListView.view.width
                    implicitHeight: Math.max(56, isi.implicitHeight + 20)
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: dipakaiDi === 0
                    Accessible.name: blok
                    onClicked: dlg.pilih(index)

                    background: Rectangle {
                        radius: 10
                        // The row under the keys shows even when its unit is taken (only its text is dimmed).
                        color: baris.ListView.isCurrentItem ? Tema.tok.fill
                             : baris.dipakaiDi > 0 ? "transparent"
                             : baris.pressed ? Tema.tok.fillStrong
                             : baris.hovered ? Tema.tok.fill : "transparent"
                        Rectangle {
                            x: 16
                            width: parent.width - 32
                            anchors.bottom: parent.bottom
                            height: 1
                            color: Tema.tok.hairline
                        }
                    }
                    contentItem: Item {
                        opacity: baris.dipakaiDi > 0 ? 0.45 : 1
                        Row {
                            id: isi
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 12
                            Column {
                                width: dlg.lebar(0)
                                anchors.verticalCenter: parent.verticalCenter
                                Label {
                                    width: parent.width
                                    text: baris.blok
                                    font: Tema.teks.blokUnit
                                    color: Tema.tok.accentText
                                    elide: Text.ElideRight
                                }
                                Label {
                                    width: parent.width
                                    visible: baris.dipakaiDi > 0
                                    text: "Dipilih di Penjualan " + baris.dipakaiDi
                                    font: Tema.teks.catatanKecil
                                    color: Tema.tok.danger
                                    elide: Text.ElideRight
                                }
                            }
                            Label {
                                width: dlg.lebar(1)
                                anchors.verticalCenter: parent.verticalCenter
                                text: baris.cluster
                                font: Tema.teks.teksBaris
                                color: Tema.tok.text
                                elide: Text.ElideRight
                            }
                            Label {
                                width: dlg.lebar(2)
                                anchors.verticalCenter: parent.verticalCenter
                                text: baris.tipe
                                font: Tema.teks.teksBaris
                                color: Tema.tok.text
                                elide: Text.ElideRight
                            }
                            Label {
                                width: dlg.lebar(3)
                                anchors.verticalCenter: parent.verticalCenter
                                text: baris.luas
                                font: Tema.teks.angkaKecil
                                color: Tema.tok.textSecondary
                                elide: Text.ElideRight
                            }
                            Item {
                                width: dlg.lebar(4)
                                height: Math.max(pillKategori.implicitHeight, 20)
                                anchors.verticalCenter: parent.verticalCenter
                                Pill {
                                    id: pillKategori
                                    visible: baris.kategori !== ""
                                    width: Math.min(implicitWidth, parent.width)
                                    label: baris.kategori
                                }
                                Label {
                                    visible: baris.kategori === ""
                                    text: "–"
                                    color: Tema.tok.textTertiary
                                }
                            }
                            Item {
                                width: dlg.lebar(5)
                                height: Math.max(1, aliranTag.height)
                                anchors.verticalCenter: parent.verticalCenter
                                Flow {
                                    id: aliranTag
                                    width: parent.width
                                    spacing: 4
                                    Repeater {
                                        model: baris.tags
                                        TagChip {
                                            required property var modelData
                                            // A long title is shortened inside its column, never over the price.
                                            width: Math.min(implicitWidth, aliranTag.width)
                                            tag: modelData
                                        }
                                    }
                                }
                            }
                            Label {
                                objectName: "hargaUnit"
                                width: dlg.lebar(6)
                                anchors.verticalCenter: parent.verticalCenter
                                horizontalAlignment: Text.AlignRight
                                text: baris.harga
                                font: Tema.teks.uangBaris
                                color: Tema.tok.text
                            }
                        }
                    }
                }
            }
        }

        Label {
            objectName: "footerUnit"
            Layout.fillWidth: true
            visible: dlg.picker !== null && dlg.picker.termuat
            text: dlg.pesanTolak !== "" ? dlg.pesanTolak : (dlg.picker ? dlg.picker.footer : "")
            font: Tema.teks.bodySmall
            color: dlg.pesanTolak !== "" ? Tema.tok.danger : Tema.tok.textTertiary
            Accessible.role: dlg.pesanTolak !== "" ? Accessible.AlertMessage : Accessible.StaticText
            Accessible.name: text
            elide: Text.ElideRight
        }
    }
}
