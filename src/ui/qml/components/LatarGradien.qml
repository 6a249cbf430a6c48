import QtQuick

// A diagonal gradient from the top-left to the bottom-right corner through three colours: a
// vertical gradient as long as the diagonal, turned onto it and clipped to the area.
Item {
    id: latar

    property color warna1
    property color warna2
    property color warna3

    readonly property real _diagonal: Math.sqrt(width * width + height * height)

    clip: true

    Rectangle {
        // Its top edge runs through the top-left corner across the diagonal, its bottom edge
        // through the bottom-right corner; as wide as it is long, it covers every corner.
        width: latar._diagonal
        height: latar._diagonal
        x: (latar.width - width) / 2
        y: (latar.height - height) / 2
        rotation: -Math.atan2(latar.width, latar.height) * 180 / Math.PI
        gradient: Gradient {
            GradientStop { position: 0; color: latar.warna1 }
            GradientStop { position: 0.5; color: latar.warna2 }
            GradientStop { position: 1; color: latar.warna3 }
        }
    }
}
