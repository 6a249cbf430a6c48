import QtQuick
import QtQuick.Controls
import Salvaro

// The modal frame of tampilDialog: a 38 % black barrier, a 300 ms fade and grow from 94 %.
Popup {
    id: bingkai

    property Component isi
    property bool barrierDismissible: true
    property var hasil: undefined
    property var saatSelesai: null

    function tutup(nilai) {
        hasil = nilai
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: barrierDismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose
    background: null

    contentItem: Loader {
        id: pemuat
        sourceComponent: bingkai.isi
        focus: true
        onLoaded: {
            if (item.hasOwnProperty("dialog"))
                item.dialog = bingkai
            bingkai.fokuskan()
        }
    }

    // The content names its natural first control as `fokusAwal`; without one the content itself.
    // Focused as by Tab, so a button shows its focus ring and the user sees what Enter does.
    function fokuskan() {
        const i = pemuat.item
        if (!i)
            return
        const f = i.fokusAwal !== undefined && i.fokusAwal ? i.fokusAwal : i
        f.forceActiveFocus(Qt.TabFocusReason)
    }

    onOpened: fokuskan()

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
        NumberAnimation { property: "scale"; from: 0.94; to: 1; duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Gaya.sedang; easing.type: Easing.InCubic }
        NumberAnimation { property: "scale"; from: 1; to: 0.94; duration: Gaya.sedang; easing.type: Easing.InCubic }
    }

    onClosed: {
        const f = saatSelesai
        const h = hasil
        saatSelesai = null
        bingkai.destroy()
        if (f)
            f(h)
    }
}
