import QtQuick
import QtQuick.Controls
import Salvaro

// A segmented control: a fill band with a 3 px edge, the chosen segment raised on surface.
Rectangle {
    id: seg

    // Each entry: { label, ikon (optional) }.
    property var model: []
    property int indeks: -1
    // The segment that takes the focus when the control is the first one of a dialog.
    readonly property Item fokusItem: pengulang.count > 0 ? pengulang.itemAt(Math.max(0, indeks)) : null
    signal dipilih(int i)

    implicitHeight: 40
    radius: height / 2
    color: Tema.tok.fill

    Row {
        anchors.fill: parent
        anchors.margins: 3
        Repeater {
            id: pengulang
            model: seg.model
            delegate: AbstractButton {
                id: tombol
                required property var modelData
                required property int index
                width: (seg.width - 6) / seg.model.length
                height: seg.height - 6
                checked: index === seg.indeks
                focusPolicy: Qt.StrongFocus
                text: modelData.label
                Accessible.name: modelData.label
                onClicked: seg.dipilih(index)
                Keys.onReturnPressed: seg.dipilih(index)
                Keys.onEnterPressed: seg.dipilih(index)
                // Arrows move between the segments; Space or Enter chooses.
                Keys.onLeftPressed: if (index > 0) pengulang.itemAt(index - 1).forceActiveFocus(Qt.TabFocusReason)
                Keys.onRightPressed: if (index < pengulang.count - 1) pengulang.itemAt(index + 1).forceActiveFocus(Qt.TabFocusReason)

                background: Rectangle {
                    radius: height / 2
                    color: tombol.checked ? Tema.tok.surface : "transparent"
                    border.width: tombol.visualFocus || (tombol.activeFocus && tombol.focusReason === Qt.PopupFocusReason) ? 2 : 0
                    border.color: Tema.tok.fokus
                }
                contentItem: Item {
                  Row {
                    spacing: 6
                    anchors.centerIn: parent
                    Ikon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: tombol.modelData.ikon !== undefined
                        nama: tombol.modelData.ikon || ""
                        ukuran: 16
                        color: tombol.checked ? Tema.tok.text : Tema.tok.textSecondary
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tombol.modelData.label
                        font: tombol.checked ? Tema.teks.segmenPilih : Tema.teks.segmen
                        color: tombol.checked ? Tema.tok.text : Tema.tok.textSecondary
                    }
                  }
                }
            }
        }
    }
}
