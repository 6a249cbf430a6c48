import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The empty state of a picker: a crossed-out magnifier over a short text.
ColumnLayout {
    id: kosong

    property string teks

    spacing: 10
    Ikon {
        Layout.alignment: Qt.AlignHCenter
        nama: Glif.searchOff
        ukuran: 40
        color: Tema.tok.textTertiary
    }
    Label {
        objectName: "teksKosong"
        Layout.alignment: Qt.AlignHCenter
        text: kosong.teks
        font: Tema.teks.bodyMedium
        color: Tema.tok.textSecondary
    }
}
