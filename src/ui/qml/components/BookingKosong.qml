import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// An empty or failure block: icon, title, message and an optional button, centred.
Item {
    id: blok

    property string ikon
    property string judul
    property string pesan
    property string tombol
    signal diklik()

    implicitHeight: kolom.implicitHeight + 120

    ColumnLayout {
        id: kolom
        anchors.centerIn: parent
        width: Math.min(blok.width - 32, 520)
        spacing: 8
        BookingIkon {
            Layout.alignment: Qt.AlignHCenter
            nama: blok.ikon
            ukuran: 40
            color: Tema.tok.textTertiary
        }
        Label {
            objectName: "judulKosong"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: blok.judul
            font: Tema.teks.titleMedium
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "pesanKosong"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: blok.pesan
            font: Tema.teks.bodyMedium
            color: Tema.tok.textSecondary
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "tombolCobaLagi"
            visible: blok.tombol !== ""
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: blok.tombol
            icon.name: "\ue5d5" // refresh, by code point: the kit icon has no such name
            onClicked: blok.diklik()
        }
    }
}
