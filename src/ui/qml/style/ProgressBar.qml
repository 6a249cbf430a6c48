import QtQuick
import QtQuick.Templates as T
import Salvaro

T.ProgressBar {
    id: control

    property color warnaJalur: Tema.tok.fill
    property color warnaIsi: Tema.tok.accent

    implicitWidth: 200
    implicitHeight: 4

    contentItem: Item {
        clip: true
        Rectangle {
            visible: !control.indeterminate
            width: control.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: control.warnaIsi
        }
        Rectangle {
            id: berjalan
            visible: control.indeterminate
            width: parent.width * 0.35
            height: parent.height
            radius: height / 2
            color: control.warnaIsi
            XAnimator on x {
                running: control.indeterminate && control.visible
                from: -berjalan.width
                to: control.width
                duration: 1100
                loops: Animation.Infinite
                easing.type: Easing.InOutCubic
            }
        }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 4
        radius: height / 2
        color: control.warnaJalur
    }
}
