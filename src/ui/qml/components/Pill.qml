import QtQuick
import QtQuick.Controls
import Salvaro

Rectangle {
    id: pill

    property string label
    property color warna: Tema.tok.accentText

    implicitWidth: teks.implicitWidth + 20
    implicitHeight: teks.implicitHeight + 8
    radius: height / 2
    color: Kit.alfa(warna, 0.12)

    Label {
        id: teks
        anchors.centerIn: parent
        text: pill.label
        font: Tema.teks.chip
        color: pill.warna
    }
}
