import QtQuick
import QtQuick.Templates as T
import Salvaro

T.MenuItem {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 10
    leftPadding: 14
    rightPadding: 14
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
        implicitWidth: 180
        implicitHeight: 40
        radius: 8
        // The entry under the keys (or the pointer) stands out from the surface as a selection
        // does: a fill would be white on white.
        color: !control.highlighted ? "transparent" : (control.enabled ? Tema.tok.accent : Tema.tok.fill)
    }
}
