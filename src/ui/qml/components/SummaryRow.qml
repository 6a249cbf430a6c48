import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

Rectangle {
    id: baris

    property string label
    property bool tegas: false
    property color warna: "transparent"
    property real nilai: 0

    implicitHeight: isi.implicitHeight + 2 * (tegas ? 14 : 11)
    radius: 12
    color: tegas ? Tema.tok.accentSoft : Tema.tok.fill

    RowLayout {
        id: isi
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        Label {
            Layout.fillWidth: true
            text: baris.label
            font: Tema.teks.bodyMedium
            color: baris.tegas ? Tema.tok.accentText : Tema.tok.textSecondary
            elide: Text.ElideRight
        }
        // The amount keeps its width; the label yields.
        AngkaAnimasi {
            objectName: "nilaiRingkasan"
            Layout.minimumWidth: implicitWidth
            nilai: baris.nilai
            font: baris.tegas ? Tema.teks.angkaTegas : Tema.teks.angka
            color: baris.warna.a > 0 ? baris.warna : (baris.tegas ? Tema.tok.accentText : Tema.tok.text)
        }
    }
}
