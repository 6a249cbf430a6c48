import QtQuick
import Salvaro

// Slides from one page to the next in the direction the index moved, over 300 ms.
// By default every key gets a page of its own that goes away once it has slid out. `simpan` keeps
// one page per key, built once, and slides it back in when its key returns; `daur` keeps only two
// pages and hands the incoming one the new key in `properti`, so a page that follows its key by
// bindings is never built again.
Item {
    id: switcher

    property var kunci
    property int indeks: 0
    property bool vertikal: false
    property real geser: 0.08
    property bool penuh: true
    property Component isi
    property bool simpan: false
    property bool daur: false
    // The content's property that receives its page's key (with `daur`).
    property string properti: ""

    // A page has come in (again): its content, for whoever places the focus in it; `gerak` when
    // it slid in, not when it is the first or its owner's key moved.
    signal masuk(Item isi, bool gerak)

    // The direction of the last move: +1 forwards (from the right or below), -1 back.
    readonly property int arahTerakhir: _arah
    // The page shown now (the one sliding out is no longer reachable here).
    readonly property Item halamanKini: _halaman

    // The last index seen, taken once from the first index: a binding would follow every change
    // before it is compared, and every move would look like a move forwards.
    property int _terakhir: 0
    property int _arah: 1
    property Item _halaman: null
    property var _simpanan: []
    property bool _siap: false

    implicitHeight: _halaman ? _halaman.implicitHeight : 0
    clip: true

    function _catatIndeks() {
        if (indeks !== _terakhir) {
            _arah = _terakhir < indeks ? 1 : -1
            _terakhir = indeks
        }
    }

    function _cariHalaman(lama) {
        for (const h of _simpanan) {
            if (daur ? h !== lama : h.kunciIni === kunci)
                return h
        }
        return null
    }

    // Without `gerak` the page is simply there (its owner's key changed, not the user's place).
    function _ganti(gerak) {
        _catatIndeks()
        const lama = _halaman
        if (lama && lama.kunciIni === kunci)
            return
        const dapat = (simpan || daur) ? _cariHalaman(lama) : null
        const baru = dapat || bingkai.createObject(switcher, { kunciIni: kunci })
        if (!dapat && (simpan || daur))
            _simpanan.push(baru)
        _halaman = baru
        if (dapat && daur)
            Gaya.diamSampaiBingkai(switcher.Window.window)
        baru.tampil(kunci, _arah, lama !== null && gerak)
        if (lama)
            lama.keluar(_arah, gerak)
        if (baru.isi)
            masuk(baru.isi, lama !== null && gerak)
    }

    // Goes to the current key at once, without sliding.
    function lompat() {
        if (_siap)
            _ganti(false)
    }

    onIndeksChanged: if (_siap) _catatIndeks()
    // The key and the index often change together; the page switches once both have arrived.
    onKunciChanged: if (_siap) Qt.callLater(_ganti, true)
    Component.onCompleted: {
        _terakhir = indeks
        _ganti(false)
        _siap = true
    }

    Component {
        id: bingkai
        Item {
            id: halaman
            property var kunciIni
            property int arah: 1
            property bool masuk: false
            property real geserX: 0
            property real geserY: 0
            // Made here rather than by a Loader, so that it is built with its key already given.
            property Item isi: null
            readonly property real jarakGeser: switcher.geser * (switcher.vertikal ? switcher.height : switcher.width)
            width: switcher.width
            height: switcher.penuh ? switcher.height : implicitHeight
            implicitHeight: isi ? isi.implicitHeight : 0
            transform: Translate { x: halaman.geserX; y: halaman.geserY }

            function _berikanKunci() {
                if (switcher.properti !== "" && isi)
                    isi[switcher.properti] = kunciIni
            }

            function tampil(k, a, gerak) {
                keluarAnim.stop()
                anim.stop()
                kunciIni = k
                arah = a
                masuk = gerak
                geserX = 0
                geserY = 0
                opacity = 1
                z = 0
                enabled = true
                visible = true
                _berikanKunci()
                if (gerak)
                    anim.start()
            }

            function keluar(a, gerak) {
                // Disabling a page that holds the focus would push it on to the next control after
                // the page (the step bar); it goes to the incoming page instead, which places it.
                if (pemuat.activeFocus && switcher._halaman && switcher._halaman !== halaman)
                    switcher._halaman.forceActiveFocus()
                enabled = false
                z = -1
                anim.stop()
                if (!gerak) {
                    keluarAnim.stop()
                    selesai()
                    return
                }
                keluarAnim.jarak = -a * jarakGeser
                keluarAnim.start()
            }

            // A kept page only hides: it comes back with another key or its own.
            function selesai() {
                if (switcher.simpan || switcher.daur)
                    visible = false
                else
                    halaman.destroy()
            }

            FocusScope {
                id: pemuat
                width: parent.width
                height: switcher.penuh ? parent.height : halaman.implicitHeight
            }
            Component.onCompleted: {
                if (!switcher.isi)
                    return
                const awal = {}
                if (switcher.properti !== "")
                    awal[switcher.properti] = kunciIni
                const o = switcher.isi.createObject(pemuat, awal)
                o.width = Qt.binding(() => pemuat.width)
                if (switcher.penuh)
                    o.height = Qt.binding(() => pemuat.height)
                isi = o
            }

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
                ScriptAction { script: halaman.selesai() }
            }
        }
    }
}
