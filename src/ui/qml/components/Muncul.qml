import QtQuick
import Salvaro

// Shows `isi` or nothing. Appearing, disappearing and replacing cross-fade over 180 ms (the old
// content fades out while the new one fades in) as the height eases over 300 ms, anchored at the top.
Item {
    id: muncul

    property Component isi: null
    // What the content shows: a new key with the same component cross-fades to a fresh copy, while
    // anything else (a rebuilt value with the same key) leaves the shown content alone.
    property string kunci
    // The content shown now; the one fading out is no longer reachable here.
    readonly property Item item: _lapisan ? _lapisan.item : null

    property Loader _lapisan: null
    property string _kunciLapisan
    property bool _siap: false

    clip: true
    implicitHeight: item ? item.implicitHeight : 0
    Behavior on implicitHeight {
        enabled: muncul._siap && !Gaya.diam
        NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
    }

    function _ganti() {
        // What is there when the view first shows, or when a kept page takes another sale, is simply there.
        const gerak = _siap && !Gaya.diam
        if (_lapisan)
            _lapisan.pergi(gerak)
        _kunciLapisan = kunci
        _lapisan = isi ? lapisan.createObject(muncul, { sourceComponent: isi, opacity: gerak ? 0 : 1 }) : null
    }

    onIsiChanged: if (_siap) _ganti()
    onKunciChanged: if (_siap && isi && kunci !== _kunciLapisan) _ganti()
    Component.onCompleted: {
        _ganti()
        _siap = true
    }

    Component {
        id: lapisan
        Loader {
            id: pemuat
            width: muncul.width
            anchors.top: parent.top
            Component.onCompleted: if (opacity < 1) masuk.start()

            function pergi(gerak) {
                enabled = false
                z = -1
                masuk.stop()
                if (gerak)
                    keluar.start()
                else
                    pemuat.destroy()
            }

            NumberAnimation {
                id: masuk
                target: pemuat; property: "opacity"; to: 1; duration: Gaya.cepat; easing.type: Easing.OutCubic
            }
            SequentialAnimation {
                id: keluar
                NumberAnimation { target: pemuat; property: "opacity"; to: 0; duration: Gaya.cepat; easing.type: Easing.InCubic }
                ScriptAction { script: pemuat.destroy() }
            }
        }
    }
}
