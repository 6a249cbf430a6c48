import QtQuick
import QtQuick.Shapes

// A diagonal gradient from the top-left to the bottom-right corner through three colours.
Shape {
    id: latar

    property color warna1
    property color warna2
    property color warna3

    ShapePath {
        strokeWidth: -1
        fillGradient: LinearGradient {
            x1: 0; y1: 0
            x2: latar.width; y2: latar.height
            GradientStop { position: 0; color: latar.warna1 }
            GradientStop { position: 0.5; color: latar.warna2 }
            GradientStop { position: 1; color: latar.warna3 }
        }
        startX: 0; startY: 0
        PathLine { x: latar.width; y: 0 }
        PathLine { x: latar.width; y: latar.height }
        PathLine { x: 0; y: latar.height }
        PathLine { x: 0; y: 0 }
    }
}
