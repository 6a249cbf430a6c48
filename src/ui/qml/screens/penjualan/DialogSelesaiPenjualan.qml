import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// `_dialogSelesai`: the whole batch went through; closing it leaves the form.
Rectangle {
    id: dialogSelesai

    property PenjualanFormController ctrl
    property var dialog: null

    // The frame focuses this root when it opens; Enter belongs to the main button.
    onActiveFocusChanged: if (activeFocus) tombolSelesai.forceActiveFocus()

    // The table's columns grow with the text size; so does the room left for the names.
    implicitWidth: Math.round(660 * Tema.skala) + 2 * 28
    implicitHeight: kolom.implicitHeight + 2 * 28
    radius: 22
    color: Tema.tok.surface

    ColumnLayout {
        id: kolom
        anchors.fill: parent
        anchors.margins: 28
        spacing: 0

        Ikon {
            Layout.alignment: Qt.AlignHCenter
            nama: "check_circle"
            ukuran: 64
            color: Tema.tok.success
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 12
            horizontalAlignment: Text.AlignHCenter
            text: "Semua penjualan terkirim"
            font: Tema.teks.titleLarge
        }
        TabelRingkas {
            Layout.fillWidth: true
            Layout.topMargin: 20
            model: dialogSelesai.ctrl ? dialogSelesai.ctrl.ringkasSelesai : null
            tinggiMaks: 360
        }
        Button {
            id: tombolSelesai
            objectName: "tombolSelesai"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            Layout.preferredWidth: 160
            highlighted: true
            focus: true
            text: "Selesai"
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Selesai (Enter)"
            onClicked: if (dialogSelesai.dialog) dialogSelesai.dialog.tutup(true)
        }
    }
}
