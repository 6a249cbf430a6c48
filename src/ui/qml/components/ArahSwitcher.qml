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

    // The direction of the last move: +1 forwards (from the right or below), -1 back.
    readonly property int arahTerakhir: _arah
    // The page shown now (the one sliding out is no longer reachable here).
    readonly property Item halamanKini: _halaman

    // The last index seen, taken once from the first index: a binding would follow every change
    // before it is compared, and every move would look like a move forwards.
    property int _terakhir: 0
    property int _arah: 1
    property Item _halaman: null
    property bool _siap: false

    implicitHeight: _halaman ? _halaman.implicitHeight : 0
    clip: true

    function _catatIndeks() {
        if (indeks !== _terakhir) {
            _arah = _terakhir < indeks ? 1 : -1
            _terakhir = indeks
        }
    }

    function _ganti() {
        _catatIndeks()
        const lama = _halaman
        _halaman = bingkai.createObject(switcher, { arah: _arah, masuk: lama !== null })
        if (lama)
            lama.keluar(_arah)
    }

    onIndeksChanged: if (_siap) _catatIndeks()
    // The key and the index often change together; the page switches once both have arrived.
    onKunciChanged: if (_siap) Qt.callLater(_ganti)
    Component.onCompleted: {
        _terakhir = indeks
        _ganti()
        _siap = true
    }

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
                // Disabling a page that holds the focus would push it on to the next control after
                // the page (the step bar); it goes to the incoming page instead, which places it.
                if (pemuat.activeFocus && switcher._halaman && switcher._halaman !== halaman)
                    switcher._halaman.forceActiveFocus()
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
