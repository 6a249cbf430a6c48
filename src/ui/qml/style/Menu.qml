import QtQuick
import QtQuick.Templates as T
import Salvaro

T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    margins: 0
    padding: 6
    overlap: 1

    delegate: MenuItem { }

    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex
        ScrollIndicator.vertical: ScrollIndicator { }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        radius: 12
        color: Tema.tok.surface
        border.width: 1
        border.color: Tema.tok.hairline
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.38) }
    T.Overlay.modeless: Rectangle { color: "transparent" }
}
