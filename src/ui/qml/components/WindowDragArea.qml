import QtQuick
import Salvaro

// Moves the window when dragged; its children keep their own clicks. A double click maximises or restores.
Item {
    id: area

    KendaliJendela {
        id: kendali
        window: area.Window.window
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        property point awal
        onPressed: (m) => awal = Qt.point(m.x, m.y)
        onPositionChanged: (m) => {
            if (pressed && Math.abs(m.x - awal.x) + Math.abs(m.y - awal.y) > 2)
                kendali.mulaiGeser()
        }
        onDoubleClicked: kendali.toggleMaximise()
    }
}
