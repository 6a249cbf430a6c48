import QtQuick
import QtQuick.Controls
import Salvaro

// A filter chip: a fully rounded label with an optional icon in front and a number behind it.
AbstractButton {
    id: chip

    property bool dipilih: false
    property string ikon
    property string jumlah

    focusPolicy: Qt.StrongFocus
    implicitHeight: 34
    implicitWidth: baris.implicitWidth + 28
    Accessible.name: text

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: height / 2
        color: chip.dipilih ? Tema.tok.accent : Tema.tok.fill
        border.width: chip.activeFocus ? 2 : 0
        border.color: Tema.tok.accentText
        Behavior on color { ColorAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
    }

    contentItem: Item {
        Row {
            id: baris
            anchors.centerIn: parent
            spacing: 6
            BookingIkon {
                visible: chip.ikon !== ""
                anchors.verticalCenter: parent.verticalCenter
                nama: chip.ikon
                ukuran: 15
                color: chip.dipilih ? Tema.tok.onAccent : Tema.tok.text
                Behavior on color { ColorAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                font: Tema.teks.segmen
                color: chip.dipilih ? Tema.tok.onAccent : Tema.tok.text
                Behavior on color { ColorAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
            }
            Label {
                visible: chip.jumlah !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: chip.jumlah
                font: Tema.teks.angkaChip
                color: chip.dipilih ? Kit.alfa(Tema.tok.onAccent, 0.75) : Tema.tok.textTertiary
                Behavior on color { ColorAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
            }
        }
    }
}
