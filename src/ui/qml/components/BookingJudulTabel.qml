import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The table header: the column titles in their shares, the sort column in accent with its arrow.
Rectangle {
    id: judul

    property var kolom: []
    property int urut: 0
    property bool turun: true
    // The TOTAL column's least width, as the rows keep it (BookingBaris.lebarTotal).
    property real lebarTotal: 0
    signal klik(int i)

    implicitHeight: 14 * Tema.skala + 30
    color: Tema.tok.bg

    Rectangle {
        anchors.fill: parent
        color: Tema.tok.surface
        radius: 18
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: Tema.tok.surface }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Tema.tok.hairline
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 12
        Repeater {
            model: judul.kolom
            delegate: AbstractButton {
                id: sel
                required property var modelData
                required property int index
                readonly property bool aktif: index === judul.urut
                objectName: "kolom" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: modelData.bagian * 1000
                Layout.minimumWidth: modelData.kanan ? judul.lebarTotal : 0
                focusPolicy: Qt.StrongFocus
                Keys.onReturnPressed: judul.klik(index)
                onClicked: judul.klik(index)
                contentItem: Item {
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.right: sel.modelData.kanan ? parent.right : undefined
                        anchors.left: sel.modelData.kanan ? undefined : parent.left
                        // The right-aligned title keeps its text on the edge, the arrow goes before it.
                        layoutDirection: sel.modelData.kanan ? Qt.RightToLeft : Qt.LeftToRight
                        spacing: 4
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: sel.modelData.judul
                            font: Tema.teks.judulKolom
                            color: sel.aktif ? Tema.tok.accentText : Tema.tok.textTertiary
                            Behavior on color { ColorAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
                        }
                        BookingIkon {
                            objectName: "panah"
                            anchors.verticalCenter: parent.verticalCenter
                            nama: "arrow_downward"
                            ukuran: 13
                            color: Tema.tok.accentText
                            opacity: sel.aktif ? 1 : 0
                            rotation: judul.turun ? 0 : 180
                            Behavior on opacity { NumberAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
                            Behavior on rotation {
                                NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
                            }
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 4
                        visible: sel.activeFocus
                        color: "transparent"
                        border.width: 1
                        border.color: Tema.tok.accentText
                        radius: 6
                    }
                }
            }
        }
    }
}
