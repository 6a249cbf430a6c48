import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// `_konfirmasiKirim`: what is about to become bookings, and its total. Closes with true to send.
Rectangle {
    id: dialogKirim

    property PenjualanFormController ctrl
    property var dialog: null

    // The frame focuses this root when it opens; Enter belongs to the main button.
    onActiveFocusChanged: if (activeFocus) tombolKirim.forceActiveFocus()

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

        Label {
            Layout.fillWidth: true
            text: "Kirim ke Nexora?"
            font: Tema.teks.titleLarge
        }
        Label {
            objectName: "teksKonfirmasi"
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: dialogKirim.ctrl ? dialogKirim.ctrl.konfirmasiTeks : ""
            wrapMode: Text.Wrap
            font: Tema.teks.bodyLarge
            color: Tema.tok.textSecondary
        }
        TabelRingkas {
            Layout.fillWidth: true
            Layout.topMargin: 20
            model: dialogKirim.ctrl ? dialogKirim.ctrl.ringkasKonfirmasi : null
            tinggiMaks: 320
        }
        SummaryRow {
            objectName: "totalKonfirmasi"
            Layout.fillWidth: true
            Layout.topMargin: 16
            label: "Total nilai"
            tegas: true
            nilai: dialogKirim.ctrl ? dialogKirim.ctrl.ringkasKonfirmasi.total : 0
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 24
            spacing: 12
            Button {
                objectName: "tombolPeriksaLagi"
                text: "Periksa lagi"
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Periksa lagi (Esc)"
                onClicked: if (dialogKirim.dialog) dialogKirim.dialog.tutup(false)
            }
            Button {
                id: tombolKirim
            objectName: "tombolKirimSekarang"
                highlighted: true
                focus: true
                text: "Kirim Sekarang"
                icon.name: "\ue5d8"
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Kirim Sekarang (Enter)"
                onClicked: if (dialogKirim.dialog) dialogKirim.dialog.tutup(true)
            }
        }
    }
}
