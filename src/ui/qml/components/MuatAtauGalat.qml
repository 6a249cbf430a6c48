import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// A picker's list while it loads (spinner) or after it failed (message and "Coba lagi").
ColumnLayout {
    id: keadaan

    property bool loading: true
    property string galat: ""
    signal cobaLagi()

    spacing: 12
    width: Math.min(implicitWidth, parent ? parent.width - 48 : implicitWidth)

    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: keadaan.loading || keadaan.galat === ""
        running: visible
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        visible: keadaan.loading || keadaan.galat === ""
        text: "Memuat data…"
        font: Tema.teks.bodyMedium
        color: Tema.tok.textSecondary
    }
    Ikon {
        Layout.alignment: Qt.AlignHCenter
        visible: !keadaan.loading && keadaan.galat !== ""
        nama: Glif.cloudOff
        ukuran: 40
        color: Tema.tok.textTertiary
    }
    Label {
        objectName: "pesanGalat"
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 420
        visible: !keadaan.loading && keadaan.galat !== ""
        text: keadaan.galat
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: Tema.teks.bodyMedium
        color: Tema.tok.textSecondary
    }
    Button {
        objectName: "cobaLagi"
        Layout.alignment: Qt.AlignHCenter
        visible: !keadaan.loading && keadaan.galat !== ""
        text: "Coba lagi"
        icon.name: Glif.refresh
        onClicked: keadaan.cobaLagi()
    }
}
