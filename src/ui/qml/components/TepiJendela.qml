import QtQuick
import Salvaro

// The edges and corners of the frameless window: dragging one resizes the window through the window
// manager, as a system frame would. Corners are larger than edges so they are easy to catch.
Item {
    id: tepi

    property int tebal: 6
    property int sudut: 14
    property bool aktif: true
    signal mulai(int tepi)

    KendaliJendela {
        id: kendali
        window: tepi.Window.window
    }
    onMulai: (t) => kendali.mulaiUbahUkuran(t)

    visible: aktif && !kendali.maximised

    Repeater {
        model: [
            { x: 0, y: 0, w: 0, h: 0, tepi: Qt.TopEdge | Qt.LeftEdge, kursor: Qt.SizeFDiagCursor },
            { x: 1, y: 0, w: 0, h: 0, tepi: Qt.TopEdge | Qt.RightEdge, kursor: Qt.SizeBDiagCursor },
            { x: 0, y: 1, w: 0, h: 0, tepi: Qt.BottomEdge | Qt.LeftEdge, kursor: Qt.SizeBDiagCursor },
            { x: 1, y: 1, w: 0, h: 0, tepi: Qt.BottomEdge | Qt.RightEdge, kursor: Qt.SizeFDiagCursor },
            { x: -1, y: 0, w: 1, h: 0, tepi: Qt.TopEdge, kursor: Qt.SizeVerCursor },
            { x: -1, y: 1, w: 1, h: 0, tepi: Qt.BottomEdge, kursor: Qt.SizeVerCursor },
            { x: 0, y: -1, w: 0, h: 1, tepi: Qt.LeftEdge, kursor: Qt.SizeHorCursor },
            { x: 1, y: -1, w: 0, h: 1, tepi: Qt.RightEdge, kursor: Qt.SizeHorCursor }
        ]
        MouseArea {
            required property var modelData
            readonly property int tepiArea: modelData.tepi
            // A corner is `sudut` square; an edge runs between the corners, `tebal` thick.
            width: modelData.w ? tepi.width - 2 * tepi.sudut : (modelData.h ? tepi.tebal : tepi.sudut)
            height: modelData.h ? tepi.height - 2 * tepi.sudut : (modelData.w ? tepi.tebal : tepi.sudut)
            x: modelData.w ? tepi.sudut : (modelData.x === 1 ? tepi.width - width : 0)
            y: modelData.h ? tepi.sudut : (modelData.y === 1 ? tepi.height - height : 0)
            cursorShape: modelData.kursor
            acceptedButtons: Qt.LeftButton
            onPressed: tepi.mulai(tepiArea)
        }
    }
}
