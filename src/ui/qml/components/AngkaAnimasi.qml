import QtQuick
import QtQuick.Controls
import Salvaro

// Counts from the shown number to a new one over 420 ms; the first value appears at once.
Label {
    id: angka

    property real nilai: 0
    property var formatter: Kit.rupiah
    property real _tampil: nilai
    property bool _siap: false

    text: formatter(Kit.bulat(_tampil))
    font: Tema.teks.angka

    Behavior on _tampil {
        enabled: angka._siap && !Gaya.diam
        NumberAnimation { duration: Gaya.lambat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
    }
    Component.onCompleted: _siap = true
}
