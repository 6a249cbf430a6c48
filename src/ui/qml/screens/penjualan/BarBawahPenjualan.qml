import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The step bar under the form: previous, save draft, where we are, and the primary step.
// Narrower than 760 × text scale it keeps icons only; the tooltips carry the same texts.
Rectangle {
    id: bar

    property PenjualanFormController ctrl
    readonly property bool lebar: width >= 760 * Tema.skala
    signal lanjut()

    // A short window gives its height to the form above.
    implicitHeight: Window.height > 0 && Window.height < 760 * Tema.skala ? 56 : 68
    color: Tema.tok.surface

    Rectangle {
        width: parent.width
        height: 1
        color: Tema.tok.hairline
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 10

        Button {
            objectName: "tombolSebelumnya"
            text: bar.lebar ? "Sebelumnya" : ""
            icon.name: "chevron_left"
            enabled: bar.ctrl ? bar.ctrl.sebelumnyaAktif : false
            Accessible.name: "Sebelumnya"
            ToolTip.visible: hovered || visualFocus
            property string tip: "Sebelumnya (Ctrl+Shift+Enter)"
            ToolTip.text: tip
            onClicked: bar.ctrl.sebelumnya()
        }
        Button {
            objectName: "tombolSimpan"
            text: bar.lebar ? "Simpan Draf" : ""
            icon.name: "\ue161"
            enabled: bar.ctrl ? bar.ctrl.simpanAktif : false
            Accessible.name: "Simpan Draf"
            ToolTip.visible: hovered || visualFocus
            property string tip: "Simpan Draf (Ctrl+S)"
            ToolTip.text: tip
            onClicked: bar.ctrl.simpanManual()
        }
        Label {
            objectName: "teksLangkah"
            Layout.fillWidth: true
            Layout.leftMargin: 6
            text: bar.ctrl ? bar.ctrl.teksLangkah : ""
            font: Tema.teks.keteranganBaris
            color: Tema.tok.textTertiary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Button {
            id: tombolLanjut
            objectName: "tombolLanjut"
            readonly property bool terakhir: bar.ctrl ? bar.ctrl.langkahTerakhir : false
            highlighted: true
            text: bar.ctrl ? (bar.lebar ? bar.ctrl.labelLanjut : bar.ctrl.labelLanjutPendek) : ""
            // The check list leads on the last step; otherwise the chevron trails the label.
            icon.name: terakhir ? "\ue6b1" : ""
            enabled: bar.ctrl ? bar.ctrl.lanjutAktif : false
            Accessible.name: bar.ctrl ? bar.ctrl.labelLanjut : ""
            ToolTip.visible: hovered || visualFocus
            property string tip: (bar.ctrl ? bar.ctrl.labelLanjut : "") + " (Ctrl+Enter)"
            ToolTip.text: tip
            rightPadding: !terakhir ? 44 : leftPadding
            onClicked: bar.lanjut()
            Ikon {
                visible: !tombolLanjut.terakhir
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                nama: "chevron_right"
                ukuran: 18
                color: tombolLanjut.warnaIsi
            }
        }
    }
}
