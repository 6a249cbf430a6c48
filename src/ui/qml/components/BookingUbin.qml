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

    radius: 18
    color: sorot ? Tema.tok.accent : Tema.tok.surface
    implicitHeight: isi.implicitHeight + 36

    RowLayout {
        id: isi
        anchors.fill: parent
        anchors.margins: 18
        spacing: 12
        BookingIkon {
            nama: ubin.ikon
            ukuran: 22
            color: ubin.sorot ? Tema.tok.onAccent : (ubin.berwarna ? ubin.warna : Tema.tok.accentText)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: ubin.label
                font: Tema.teks.keteranganBaris
                color: ubin.sorot ? Kit.alfa(Tema.tok.onAccent, 0.75) : Tema.tok.textSecondary
                elide: Text.ElideRight
            }
            AngkaAnimasi {
                objectName: "nilaiUbin"
                Layout.fillWidth: true
                nilai: ubin.nilai
                formatter: ubin.formatter
                font: { var f = Tema.teks.angkaUbin; f.letterSpacing = -0.4; return f }
                color: ubin.sorot ? Tema.tok.onAccent : (ubin.berwarna ? ubin.warna : Tema.tok.text)
                // A figure is never cut; a narrow tile wraps it.
                wrapMode: Text.Wrap
            }
        }
    }
}
