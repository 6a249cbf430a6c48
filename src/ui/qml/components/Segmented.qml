import QtQuick
import QtQuick.Controls
import Salvaro

// A segmented control: a fill band with a 3 px edge, the chosen segment raised on surface.
Rectangle {
    id: seg

    // Each entry: { label, ikon (optional) }.
    property var model: []
    property int indeks: -1
    signal dipilih(int i)

    implicitHeight: 40
    radius: height / 2
    color: Tema.tok.fill

    Row {
        anchors.fill: parent
        anchors.margins: 3
        Repeater {
            model: seg.model
            delegate: AbstractButton {
                id: tombol
                required property var modelData
                required property int index
                width: (seg.width - 6) / seg.model.length
                height: seg.height - 6
                checked: index === seg.indeks
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData.label
                onClicked: seg.dipilih(index)
                Keys.onReturnPressed: seg.dipilih(index)

                background: Rectangle {
                    radius: height / 2
                    color: tombol.checked ? Tema.tok.surface : "transparent"
                    border.width: tombol.visualFocus ? 2 : 0
                    border.color: Tema.tok.accent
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
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tombol.modelData.label
                        font: Gaya.huruf(13, tombol.checked ? Font.DemiBold : Font.Medium)
                        color: tombol.checked ? Tema.tok.text : Tema.tok.textSecondary
                    }
                  }
                }
            }
        }
    }
}
