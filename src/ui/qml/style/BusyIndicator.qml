import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T
import Salvaro

T.BusyIndicator {
    id: control

    property color warna: Tema.tok.accent

    implicitWidth: 20
    implicitHeight: 20

    contentItem: Item {
        Shape {
            id: cincin
            anchors.fill: parent
            visible: control.running
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                strokeColor: control.warna
                strokeWidth: 2.5
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: cincin.width / 2
                    centerY: cincin.height / 2
                    radiusX: cincin.width / 2 - 2
                    radiusY: cincin.height / 2 - 2
                    startAngle: 0
                    sweepAngle: 270
                }
            }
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
