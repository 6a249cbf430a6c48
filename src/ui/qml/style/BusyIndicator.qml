import QtQuick
import QtQuick.Templates as T
import Salvaro

T.BusyIndicator {
    id: control

    property color warna: Tema.tok.accent

    implicitWidth: 20
    implicitHeight: 20

    // The ring is drawn once and turned by the render thread.
    contentItem: Item {
        Busur {
            id: cincin
            anchors.fill: parent
            visible: control.running
            warna: control.warna
            tebal: 2.5
            sapuan: 270
            RotationAnimator on rotation {
                running: control.running && control.visible
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
            }
        }
    }
}
