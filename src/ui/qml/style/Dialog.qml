import QtQuick
import QtQuick.Templates as T
import Salvaro

T.Dialog {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    padding: 24
    font: Tema.teks.bodyLarge

    background: Rectangle {
        radius: 22
        color: Tema.tok.surface
    }

    header: Text {
        textFormat: Text.PlainText
        text: control.title
        visible: control.title
        elide: Text.ElideRight
        font: Tema.teks.titleLarge
        color: Tema.tok.text
        padding: 24
        bottomPadding: 0
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.38) }
    T.Overlay.modeless: Rectangle { color: "transparent" }
}
