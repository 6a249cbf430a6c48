import QtQuick
import QtQuick.Layouts
import Salvaro

// A placeholder row while the first list loads: a rounded bar per column, pulsing.
Rectangle {
    id: baris

    property var bagian: [3, 4, 3, 3, 2, 3, 2]
    property bool terakhir: false

    implicitHeight: 64
    color: Tema.tok.surface
    radius: terakhir ? 18 : 0

    Rectangle { visible: baris.terakhir; width: parent.width; height: 18; color: Tema.tok.surface }
    Rectangle {
        visible: !baris.terakhir
        anchors.bottom: parent.bottom
        x: 20
        width: parent.width - 40
        height: 1
        color: Tema.tok.hairline
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 12
        Repeater {
            model: baris.bagian
            delegate: Item {
                required property int index
                required property var modelData
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.preferredWidth: modelData * 1000
                implicitHeight: 11
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(parent.width, index === 1 ? 140 : 80)
                    height: 11
                    radius: 5.5
                    color: Tema.tok.fill
                }
            }
        }
    }

    SequentialAnimation on opacity {
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.45; duration: 900; easing.type: Easing.InOutSine }
        NumberAnimation { from: 0.45; to: 1; duration: 900; easing.type: Easing.InOutSine }
    }
}
