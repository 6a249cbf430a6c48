import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The header row of a picker: title, subtitle and a close button that closes with nothing.
RowLayout {
    id: kepala

    property string judul
    property string subjudul
    signal tutup()

    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label {
            Layout.fillWidth: true
            text: kepala.judul
            font: Tema.teks.headlineSmall
            color: Tema.tok.text
            elide: Text.ElideRight
        }
        Label {
            objectName: "subjudulPemilih"
            Layout.fillWidth: true
            text: kepala.subjudul
            font: Tema.teks.bodySmall
            color: Tema.tok.textSecondary
            elide: Text.ElideRight
        }
    }
    ToolButton {
        objectName: "tutupPemilih"
        icon.name: Glif.close
        focusPolicy: Qt.NoFocus
        ToolTip.visible: hovered
        ToolTip.text: "Tutup"
        Accessible.name: "Tutup"
        onClicked: kepala.tutup()
    }
}
