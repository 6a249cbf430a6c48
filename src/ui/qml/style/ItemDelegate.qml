import QtQuick
import QtQuick.Templates as T
import Salvaro

T.ItemDelegate {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 12
    leftPadding: 16
    rightPadding: 16
    font: Tema.teks.bodyLarge

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: !control.enabled ? Tema.tok.textTertiary : (control.highlighted ? Tema.tok.onAccent : Tema.tok.text)
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 44
        // `highlighted` marks the row the arrow keys are on in drop-down lists: drawn as a selection,
        // since a fill is white on white over the list's surface.
        color: control.highlighted && control.enabled ? Tema.tok.accent
             : control.down ? Tema.tok.fillStrong
             : (control.hovered || control.visualFocus ? Tema.tok.fill : "transparent")
    }
}
