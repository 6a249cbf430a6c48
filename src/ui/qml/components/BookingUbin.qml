import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// A summary tile: icon, label over a counting value; the highlighted one on the accent colour.
Rectangle {
    id: ubin

    property string label
    property string ikon
    property real nilai: 0
    property var formatter: Kit.ribuan
    property bool sorot: false
    property color warna: "transparent"
    readonly property bool berwarna: warna.a > 0
    // One line, the label beside its figure, where the window is short.
    property bool ringkas: false
    readonly property real tepi: ringkas ? 8 : 18

    radius: ringkas ? 14 : 18
    color: sorot ? Tema.tok.accent : Tema.tok.surface
    implicitHeight: isi.implicitHeight + 2 * tepi

    RowLayout {
        id: isi
        anchors.fill: parent
        anchors.margins: ubin.tepi
        anchors.leftMargin: ubin.ringkas ? 14 : 18
        anchors.rightMargin: anchors.leftMargin
        spacing: ubin.ringkas ? 10 : 12
        BookingIkon {
            nama: ubin.ikon
            ukuran: ubin.ringkas ? 18 : 22
            color: ubin.sorot ? Tema.tok.onAccent : (ubin.berwarna ? ubin.warna : Tema.tok.accentText)
        }
        GridLayout {
            Layout.fillWidth: true
            columns: ubin.ringkas ? 2 : 1
            columnSpacing: 10
            rowSpacing: 2
            Label {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.alignment: Qt.AlignVCenter
                text: ubin.label
                font: Tema.teks.keteranganBaris
                color: ubin.sorot ? Kit.alfa(Tema.tok.onAccent, 0.75) : Tema.tok.textSecondary
                elide: Text.ElideRight
            }
            AngkaAnimasi {
                objectName: "nilaiUbin"
                // Beside its label the figure keeps its width and the label yields.
                Layout.fillWidth: !ubin.ringkas
                Layout.minimumWidth: ubin.ringkas ? implicitWidth : 0
                nilai: ubin.nilai
                formatter: ubin.formatter
                font: Tema.teks.angkaUbinRapat
                color: ubin.sorot ? Tema.tok.onAccent : (ubin.berwarna ? ubin.warna : Tema.tok.text)
                // A figure is never cut; a narrow tile wraps it, a one-line tile shrinks its label.
                wrapMode: ubin.ringkas ? Text.NoWrap : Text.Wrap
            }
        }
    }
}
