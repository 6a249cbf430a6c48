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
    // An icon-only button is named by its tooltip, the text a sighted user reads for it.
    Accessible.name: control.text !== "" ? control.text : control.ToolTip.text

    // Enter clicks as Space does, here once for every button; a held key clicks only once.
    function _klikKeyboard(e) {
        if (!e.isAutoRepeat) {
            if (control.checkable)
                control.toggle()
            control.clicked()
        }
    }
    Keys.onReturnPressed: (e) => control._klikKeyboard(e)
    Keys.onEnterPressed: (e) => control._klikKeyboard(e)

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
