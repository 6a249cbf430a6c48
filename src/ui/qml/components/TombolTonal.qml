import QtQuick
import QtQuick.Controls
import Salvaro

// A tonal button: accentSoft behind accentText, 36 px high.
AbstractButton {
    id: tombol

    property string ikon: ""

    implicitWidth: isi.implicitWidth + 28
    implicitHeight: 36
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: height / 2
        color: tombol.enabled ? (tombol.pressed ? Qt.darker(Tema.tok.accentSoft, 1.08) : Tema.tok.accentSoft) : Tema.tok.fill
        border.width: tombol.visualFocus ? 2 : 0
        border.color: Tema.tok.fokus
    }
    contentItem: Item {
        implicitWidth: isi.implicitWidth
        implicitHeight: isi.implicitHeight
        Row {
            id: isi
            anchors.centerIn: parent
            spacing: 6
            Ikon {
                anchors.verticalCenter: parent.verticalCenter
                visible: tombol.ikon !== ""
                nama: tombol.ikon
                ukuran: 18
                color: tombol.enabled ? Tema.tok.accentText : Tema.tok.textTertiary
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: tombol.text
                font: Tema.teks.button
                color: tombol.enabled ? Tema.tok.accentText : Tema.tok.textTertiary
            }
        }
    }
}
