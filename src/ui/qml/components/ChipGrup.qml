import QtQuick
import QtQuick.Controls
import Salvaro

// A group chip: accent when chosen, subtle fill otherwise; no check mark.
AbstractButton {
    id: chip

    property string label
    property bool terpilih: false
    // The chip the keys are on: the row holds the keys and hands the current chip Space and Enter.
    property bool sorot: false

    implicitWidth: teks.implicitWidth + 28
    implicitHeight: 34
    // Not a Tab stop of its own; the row passes the keys on to its current chip.
    focusPolicy: Qt.NoFocus
    Accessible.name: label
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: terpilih
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: height / 2
        color: chip.terpilih ? Tema.tok.accent : (chip.hovered ? Tema.tok.fillStrong : Tema.tok.fill)
        border.width: chip.sorot ? 2 : 0
        border.color: chip.terpilih ? Tema.tok.onAccent : Tema.tok.fokus
        // The ring sits outside a chosen chip's accent, as around every focused accent control.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            visible: chip.sorot && chip.terpilih
            color: "transparent"
            border.width: 2
            border.color: Tema.tok.fokus
        }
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
