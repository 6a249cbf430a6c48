import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The search picker dialog: a search field, an optional group row and a virtualised list over a
// PickerCari model, which does all filtering. Closes with true after a choice, else nothing.
Rectangle {
    id: dlg

    property PickerCari picker: null
    property var dialog: null

    function tutup(nilai) {
        if (dialog)
            dialog.tutup(nilai)
    }
    function pilih(baris) {
        if (picker && picker.pilih(baris))
            tutup(true)
    }

    implicitWidth: 640
    implicitHeight: 620
    radius: 22
    color: Tema.tok.surface
    // The dialog frame focuses this once it is open: typing goes straight into the search.
    readonly property Item fokusAwal: cari

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 22
        anchors.bottomMargin: 12
        spacing: 12

        KepalaPemilih {
            Layout.fillWidth: true
            judul: dlg.picker ? dlg.picker.judul : ""
            subjudul: dlg.picker ? dlg.picker.subjudul : ""
            onTutup: dlg.tutup(undefined)
        }

        TextField {
            id: cari
            objectName: "cariPicker"
            Layout.fillWidth: true
            ikonDepan: Glif.search
            placeholderText: dlg.picker ? dlg.picker.hint : ""
            onTextChanged: if (dlg.picker) dlg.picker.query = text
            Keys.onDownPressed: daftar.incrementCurrentIndex()
            Keys.onUpPressed: daftar.decrementCurrentIndex()
            Keys.onReturnPressed: dlg.pilih(daftar.currentIndex)
            Keys.onEnterPressed: dlg.pilih(daftar.currentIndex)
        }

        ListView {
            id: barisGrup
            objectName: "barisGrup"
            Layout.fillWidth: true
            Layout.preferredHeight: 46
            visible: dlg.picker !== null && dlg.picker.termuat && dlg.picker.grup.length > 0
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dlg.picker ? [""].concat(Array.from(dlg.picker.grup)) : []
            // One Tab stop for the row: Left/Right move between the chips, Space/Enter choose.
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Accessible.role: Accessible.List
            Accessible.name: "Grup"
            onActiveFocusChanged: {
                if (activeFocus && dlg.picker)
                    currentIndex = Math.max(0, model.indexOf(dlg.picker.grupDipilih))
            }
            delegate: ChipGrup {
                required property string modelData
                required property int index
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: modelData === "" ? "Semua grup" : modelData
                terpilih: dlg.picker !== null && dlg.picker.grupDipilih === modelData
                sorot: ListView.isCurrentItem && barisGrup.activeFocus
                onClicked: dlg.picker.grupDipilih = modelData
            }
        }

        Label {
            objectName: "jumlahPicker"
            Layout.fillWidth: true
            text: dlg.picker ? dlg.picker.teksJumlah : ""
            font: Tema.teks.bodySmall
            color: Tema.tok.textTertiary
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: -22
            Layout.rightMargin: -22
            implicitHeight: 1
            color: Tema.tok.hairline
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            MuatAtauGalat {
                anchors.centerIn: parent
                visible: dlg.picker !== null && !dlg.picker.termuat
                loading: dlg.picker !== null && dlg.picker.loading
                galat: dlg.picker ? dlg.picker.galat : ""
                // The button hides while the list loads again: the keys go to the search, where
                // typing meanwhile still counts.
                onCobaLagi: {
                    cari.forceActiveFocus(Qt.OtherFocusReason)
                    dlg.picker.muatUlang()
                }
            }

            Kosong {
                anchors.centerIn: parent
                visible: dlg.picker !== null && dlg.picker.termuat && dlg.picker.jumlah === 0
                teks: "Tidak ada data yang cocok"
            }

            ListView {
                id: daftar
                objectName: "daftarPicker"
                anchors.fill: parent
                anchors.topMargin: 4
                visible: dlg.picker !== null && dlg.picker.termuat
                model: dlg.picker
                clip: true
                reuseItems: true
                cacheBuffer: 0
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                currentIndex: 0
                ScrollBar.vertical: ScrollBar { }

                delegate: AbstractButton {
                    id: baris
                    required property int index
                    required property string judul
                    required property string keterangan
                    required property string kanan
                    required property string pill

                    width: ListView.view.width
                    implicitHeight: 60
                    focusPolicy: Qt.NoFocus
                    Accessible.name: judul
                    onClicked: dlg.pilih(index)

                    background: Rectangle {
                        radius: 12
                        color: baris.pressed ? Tema.tok.fillStrong
                             : (baris.hovered || baris.ListView.isCurrentItem) ? Tema.tok.fill : "transparent"
                        Rectangle {
                            x: 62
                            width: parent.width - 62 - 16
                            anchors.bottom: parent.bottom
                            height: 1
                            color: Tema.tok.hairline
                        }
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        Item { implicitWidth: 0 }
                        Inisial {
                            nama: baris.judul
                            radiusLingkaran: 18
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: baris.judul
                                font: Tema.teks.judulPilihan
                                color: Tema.tok.text
                                elide: Text.ElideRight
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: baris.keterangan !== ""
                                text: baris.keterangan
                                font: Tema.teks.bodySmall
                                color: Tema.tok.textTertiary
                                elide: Text.ElideRight
                            }
                        }
                        Label {
                            visible: baris.kanan !== ""
                            text: baris.kanan
                            font: Tema.teks.keteranganKecil
                            color: Tema.tok.textTertiary
                        }
                        Pill {
                            visible: baris.pill !== ""
                            label: baris.pill
                        }
                        Item { implicitWidth: 4 }
                    }
                }
            }
        }
    }
}
