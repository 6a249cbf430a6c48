import QtQuick
import QtQuick.Templates as T
import Salvaro

T.Popup {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 12

    background: Rectangle {
        radius: 12
        color: Tema.tok.surface
        border.width: 1
        border.color: Tema.tok.hairline
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.38) }
    T.Overlay.modeless: Rectangle { color: "transparent" }
}
