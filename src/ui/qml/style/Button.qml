import QtQuick
import QtQuick.Templates as T
import Salvaro

// highlighted: the filled button; flat: the text button; otherwise outlined.
T.Button {
    id: control

    readonly property color warnaIsi: control.highlighted
        ? (control.enabled ? Tema.tok.onAccent : Tema.tok.textTertiary)
        : (control.enabled ? Tema.tok.accentText : Tema.tok.textTertiary)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    leftPadding: control.flat ? 14 : (control.highlighted ? 22 : 20)
    rightPadding: leftPadding
    topPadding: 10
    bottomPadding: 10
    spacing: 8
    font: Tema.teks.button
    icon.width: 18
    icon.height: 18

    // Enter clicks as Space does, here once for every button; a held key clicks only once.
    function _klikKeyboard(e) {
        if (!e.isAutoRepeat) {
            if (control.checkable)
                control.toggle()
            control.clicked()
        }
    }
    Accessible.name: control.text
    Keys.onReturnPressed: (e) => control._klikKeyboard(e)
    Keys.onEnterPressed: (e) => control._klikKeyboard(e)

    contentItem: Item {
      implicitWidth: baris.implicitWidth
      implicitHeight: baris.implicitHeight
      Row {
        id: baris
        anchors.centerIn: parent
        spacing: control.spacing
        Ikon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.icon.name !== ""
            nama: control.icon.name
            ukuran: control.icon.width
            color: control.warnaIsi
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            visible: control.text !== ""
            text: control.text
            font: control.font
            color: control.warnaIsi
            elide: Text.ElideRight
        }
      }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 44
        radius: height / 2
        color: control.highlighted ? (control.enabled ? Tema.tok.accent : Tema.tok.fill)
             : control.flat ? "transparent" : Tema.tok.surface
        border.width: !control.highlighted && !control.flat ? 1 : 0
        border.color: Tema.tok.hairline

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.highlighted ? "#ffffff" : Tema.tok.accent
            opacity: control.down ? 0.16 : (control.hovered || control.visualFocus ? 0.08 : 0)
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
        // A ring around the button that the keyboard is on, also when a dialog opened on it.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Tema.tok.fokus
            visible: control.visualFocus || (control.activeFocus && control.focusReason === Qt.PopupFocusReason)
        }
    }
}
