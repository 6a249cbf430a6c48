pragma Singleton
import QtQuick
import Salvaro

// The shared motion: one easing curve and three durations. Text styles are the theme's (Tema.teks).
QtObject {
    readonly property var kurva: [0.32, 0.72, 0.0, 1.0, 1.0, 1.0]
    readonly property int cepat: 180
    readonly property int sedang: 300
    readonly property int lambat: 420
    // True while a page that is kept built takes another sale's values, until the next frame has
    // been laid out: what follows the values then jumps, as on a freshly built page.
    property bool diam: false

    function diamSampaiBingkai(w) {
        diam = true
        if (!w) {
            Qt.callLater(() => { diam = false })
            return
        }
        const lepas = () => {
            w.afterAnimating.disconnect(lepas)
            diam = false
        }
        w.afterAnimating.connect(lepas)
    }
}
