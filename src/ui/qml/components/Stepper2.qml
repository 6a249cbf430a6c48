import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// A whole number from 1 to 120 with minus and plus; it reports, the owner stores.
Rectangle {
    id: stepper

    property string label
    property int nilai: 1
    property bool aktif: true
    readonly property int min: 1
    readonly property int maks: 120
    signal ubah(int n)

    // The width its label needs on one line: its owner gives it that (TabJadwal); narrower still,
    // the label takes more lines instead of being cut.
    implicitWidth: baris.implicitWidth + baris.anchors.leftMargin + baris.anchors.rightMargin
    implicitHeight: Math.max(52, labelTeks.implicitHeight + 16)
    radius: 14
    color: Tema.tok.fill

    RowLayout {
        id: baris
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 6
        spacing: 6
        Label {
            id: labelTeks
            objectName: "labelStepper"
            Layout.fillWidth: true
            text: stepper.label
            font: Tema.teks.bodyMedium
            color: Tema.tok.textSecondary
            wrapMode: Text.Wrap
        }
        ToolButton {
            objectName: "kurang"
            Accessible.name: "Kurangi " + stepper.label
            enabled: stepper.aktif && stepper.nilai > stepper.min
            icon.name: "remove"
            icon.color: Tema.tok.accentText
            background: Rectangle { implicitWidth: 36; implicitHeight: 36; radius: 18; color: Tema.tok.surface }
            onClicked: stepper.ubah(stepper.nilai - 1)
        }
        Label {
            objectName: "angka"
            Layout.minimumWidth: 36
            horizontalAlignment: Text.AlignHCenter
            text: stepper.nilai
            font: Tema.teks.stepper
            color: stepper.aktif ? Tema.tok.text : Tema.tok.textTertiary
        }
        ToolButton {
            objectName: "tambah"
            Accessible.name: "Tambah " + stepper.label
            enabled: stepper.aktif && stepper.nilai < stepper.maks
            icon.name: "add"
            icon.color: Tema.tok.accentText
            background: Rectangle { implicitWidth: 36; implicitHeight: 36; radius: 18; color: Tema.tok.surface }
            onClicked: stepper.ubah(stepper.nilai + 1)
        }
    }
}
