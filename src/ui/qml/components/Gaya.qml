pragma Singleton
import QtQuick
import Salvaro

// The shared motion: one easing curve and three durations. Text styles are the theme's (Tema.teks).
QtObject {
    readonly property var kurva: [0.32, 0.72, 0.0, 1.0, 1.0, 1.0]
    readonly property int cepat: 180
    readonly property int sedang: 300
    readonly property int lambat: 420
}
