import QtQuick
import Salvaro

// Slides from one page to the next in the direction the index moved, over 300 ms.
Item {
    id: switcher

    property var kunci
    property int indeks: 0
    property bool vertikal: false
    property real geser: 0.08
    property bool penuh: true
    property Component isi

    property int _terakhir: indeks
    property int _arah: 1
    property var _halaman: null

    implicitHeight: _halaman ? _halaman.implicitHeight : 0
    clip: true

    function _ganti() {
        if (indeks !== _terakhir) {
            _arah = _terakhir < indeks ? 1 : -1
            _terakhir = indeks
        }
        const lama = _halaman
        const baru = bingkai.createObject(switcher, { arah: _arah, masuk: lama !== null })
        _halaman = baru
        if (lama)
            lama.keluar(_arah)
    }

    onKunciChanged: _ganti()
    Component.onCompleted: if (!_halaman) _ganti()

    Component {
        id: bingkai
        Item {
            id: halaman
            property int arah: 1
            property bool masuk: false
            property real geserX: 0
            property real geserY: 0
            readonly property real jarakGeser: switcher.geser * (switcher.vertikal ? switcher.height : switcher.width)
            width: switcher.width
            height: switcher.penuh ? switcher.height : implicitHeight
            implicitHeight: pemuat.item ? pemuat.item.implicitHeight : 0
            transform: Translate { x: halaman.geserX; y: halaman.geserY }

            function keluar(a) {
                enabled = false
                z = -1
                anim.stop()
                keluarAnim.jarak = -a * jarakGeser
                keluarAnim.start()
            }

            Loader {
                id: pemuat
                anchors.fill: switcher.penuh ? parent : undefined
                width: parent.width
                sourceComponent: switcher.isi
            }

            Component.onCompleted: if (masuk) anim.start()

            ParallelAnimation {
                id: anim
                NumberAnimation {
                    target: halaman; property: switcher.vertikal ? "geserY" : "geserX"
                    from: halaman.arah * halaman.jarakGeser; to: 0
                    duration: 300; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva
                }
                SequentialAnimation {
                    PropertyAction { target: halaman; property: "opacity"; value: 0 }
                    PauseAnimation { duration: 90 }
                    NumberAnimation { target: halaman; property: "opacity"; to: 1; duration: 210; easing.type: Easing.OutCubic }
                }
            }
            SequentialAnimation {
                id: keluarAnim
                property real jarak: 0
                ParallelAnimation {
                    NumberAnimation {
                        target: halaman; property: switcher.vertikal ? "geserY" : "geserX"
                        to: keluarAnim.jarak; duration: 300; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva
                    }
                    NumberAnimation { target: halaman; property: "opacity"; to: 0; duration: 120; easing.type: Easing.InCubic }
                }
                ScriptAction { script: halaman.destroy() }
            }
        }
    }
}
