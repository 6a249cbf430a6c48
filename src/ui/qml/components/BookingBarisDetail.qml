import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// One line of the detail body. A section is a title line, its lines and an end line, drawn as one card.
Item {
    id: baris

    required property string jenis
    required property string judul
    required property string ikon
    required property string label
    required property string nilai
    required property bool tebal
    required property string nomor
    required property string teks
    required property string tanggal
    required property string jumlah
    required property bool ada
    required property bool wajib
    required property bool angka

    implicitHeight: jenis === "ujung" ? 18 + 14 : isi.implicitHeight + (jenis === "kop" ? 18 + 10 : 10)

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: baris.jenis === "ujung" ? 14 : 0
        color: Tema.tok.surface
        radius: baris.jenis === "kop" || baris.jenis === "ujung" ? 18 : 0
        Rectangle {
            visible: baris.jenis === "kop" || baris.jenis === "ujung"
            width: parent.width
            height: Math.min(18, parent.height / 2)
            y: baris.jenis === "kop" ? parent.height - height : 0
            color: Tema.tok.surface
        }
    }

    Loader {
        id: isi
        x: 18
        y: baris.jenis === "kop" ? 18 : 0
        width: baris.width - 36
        active: baris.jenis !== "ujung"
        sourceComponent: baris.jenis === "kop" ? kop
                       : baris.jenis === "baris" ? barisNilai
                       : baris.jenis === "termin" ? termin
                       : baris.jenis === "dokumen" ? dokumen : hadiah
    }

    Component {
        id: kop
        RowLayout {
            spacing: 8
            BookingIkon { nama: baris.ikon; ukuran: 18; color: Tema.tok.accentText }
            Label {
                Layout.fillWidth: true
                text: baris.judul
                font: Tema.teks.titleMedium
                elide: Text.ElideRight
            }
        }
    }
    Component {
        id: barisNilai
        RowLayout {
            spacing: 8
            Label {
                Layout.preferredWidth: 150
                Layout.alignment: Qt.AlignTop
                text: baris.label
                font: Tema.teks.teksBaris
                color: Tema.tok.textSecondary
                elide: Text.ElideRight
            }
            Label {
                objectName: "nilaiBaris"
                Layout.fillWidth: true
                text: baris.nilai
                font: baris.angka ? (baris.tebal ? Tema.teks.nilaiTegasAngka : Tema.teks.infoNilaiAngka)
                                  : (baris.tebal ? Tema.teks.nilaiTegas : Tema.teks.infoNilai)
                color: baris.tebal ? Tema.tok.accentText : Tema.tok.text
                wrapMode: Text.Wrap
            }
        }
    }
    Component {
        id: termin
        RowLayout {
            spacing: 8
            Label {
                Layout.preferredWidth: 24
                text: baris.nomor
                font: Tema.teks.keteranganBaris
                color: Tema.tok.textTertiary
            }
            Label {
                Layout.fillWidth: true
                Layout.preferredWidth: 3000
                Layout.minimumWidth: 0
                text: baris.teks
                font: Tema.teks.segmen
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                Layout.preferredWidth: 2000
                Layout.minimumWidth: 0
                text: baris.tanggal
                font: Tema.teks.keteranganBaris
                color: Tema.tok.textSecondary
            }
            Label {
                Layout.fillWidth: true
                Layout.preferredWidth: 3000
                Layout.minimumWidth: 0
                horizontalAlignment: Text.AlignRight
                text: baris.jumlah
                font: Tema.teks.angkaBaris
            }
        }
    }
    Component {
        id: dokumen
        RowLayout {
            spacing: 10
            BookingIkon {
                nama: baris.ada ? "check_circle" : "radio_button_unchecked"
                ukuran: 17
                color: baris.ada ? Tema.tok.success : Tema.tok.textTertiary
            }
            Label {
                Layout.fillWidth: true
                text: baris.teks
                font: Tema.teks.teksBaris
                elide: Text.ElideRight
            }
            Pill {
                visible: baris.wajib
                label: "Wajib"
                warna: Tema.tok.warning
            }
        }
    }
    Component {
        id: hadiah
        Label {
            text: baris.nilai
            font: Tema.teks.teksBaris
            wrapMode: Text.Wrap
        }
    }
}
