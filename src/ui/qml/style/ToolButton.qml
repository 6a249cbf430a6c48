import QtQuick
import QtQuick.Templates as T
import Salvaro

// The icon button: an icon in textSecondary (or icon.color) on a round hover tint.
T.ToolButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    padding: 8
    spacing: 6
    icon.width: 20
    icon.height: 20
    icon.color: Tema.tok.textSecondary
    font: Tema.teks.button

    contentItem: Row {
        spacing: control.spacing
        Ikon {
            anchors.verticalCenter: parent.verticalCenter
            nama: control.icon.name
            ukuran: control.icon.width
            color: control.icon.color
            opacity: control.enabled ? 1 : 0.4
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            visible: control.text !== "" && control.display !== T.AbstractButton.IconOnly
            text: control.text
            font: control.font
            color: control.icon.color
        }
    }

    background: Rectangle {
        implicitWidth: 36
        implicitHeight: 36
        radius: height / 2
        color: control.icon.color
        opacity: control.down ? 0.2 : (control.hovered || control.visualFocus ? 0.1 : 0)
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
}
