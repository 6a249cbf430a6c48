pragma Singleton
import QtQuick
import Salvaro

// The shared motion and the ad-hoc text sizes, all following the theme's font and text scale.
QtObject {
    readonly property var kurva: [0.32, 0.72, 0.0, 1.0, 1.0, 1.0]
    readonly property int cepat: 180
    readonly property int sedang: 300
    readonly property int lambat: 420

    function huruf(px, berat, jarak) {
        return Qt.font({
            family: Tema.keluarga,
            pointSize: px * Tema.skala * 0.75,
            weight: berat === undefined ? Font.Normal : berat,
            letterSpacing: jarak === undefined ? 0 : jarak
        })
    }

    function angka(px, berat) {
        var f = huruf(px, berat)
        f.features = { "tnum": 1 }
        return f
    }
}
