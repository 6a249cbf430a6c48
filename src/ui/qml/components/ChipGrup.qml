import QtQuick
import QtQuick.Controls
import Salvaro

// A group chip: accent when chosen, subtle fill otherwise; no check mark.
AbstractButton {
    id: chip

    property string label
    property bool terpilih: false

    implicitWidth: teks.implicitWidth + 28
    implicitHeight: 34
    focusPolicy: Qt.NoFocus
    Accessible.name: label

    background: Rectangle {
        radius: height / 2
        color: chip.terpilih ? Tema.tok.accent : (chip.hovered ? Tema.tok.fillStrong : Tema.tok.fill)
    }
    contentItem: Label {
        id: teks
        text: chip.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Tema.teks.segmen
        color: chip.terpilih ? Tema.tok.onAccent : Tema.tok.text
    }
}
