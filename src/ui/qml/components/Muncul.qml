import QtQuick
import Salvaro

// Shows `isi` or nothing; appearing and replacing cross-fade over 180 ms while the height eases over 300 ms.
Item {
    id: muncul

    property Component isi: null

    clip: true
    implicitHeight: pemuat.item && muncul.isi ? pemuat.item.implicitHeight : 0
    Behavior on implicitHeight {
        NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
    }

    Loader {
        id: pemuat
        width: parent.width
        anchors.top: parent.top
        sourceComponent: muncul.isi
        opacity: status === Loader.Ready ? 1 : 0
        onSourceComponentChanged: { opacity = 0; masuk.restart() }
        NumberAnimation { id: masuk; target: pemuat; property: "opacity"; from: 0; to: 1; duration: Gaya.cepat }
    }
}
