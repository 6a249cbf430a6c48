import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// One booking row: seven cells of one or two lines, the status pill; the last row closes the card.
ItemDelegate {
    id: baris

    required property int index
    required property string nomor
    required property string tanggal
    required property string konsumen
    required property string hp
    required property string unit
    required property string unitBawah
    required property string marketing
    required property string koordinator
    required property string caraBayar
    required property string total
    required property string status
    required property var warnaStatus

    Accessible.name: nomor + ", " + konsumen
    property var bagian: [3, 4, 3, 3, 2, 3, 2]
    property bool terakhir: false
    // The widest amount of the list: the TOTAL column never cuts one, the other columns yield.
    property real lebarTotal: 0

    // Denser rows where the window is short, never tighter than their two lines.
    property bool ringkas: false
    implicitHeight: ringkas ? Math.max(48, implicitContentHeight + 10) : 64
    topPadding: 0
    bottomPadding: 0
    leftPadding: 20
    rightPadding: 20
    highlighted: ListView.isCurrentItem && ListView.view.activeFocus

    component Sel: ColumnLayout {
        id: sel
        property string atas
        property string bawah
        spacing: 2
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Label {
            Layout.fillWidth: true
            text: sel.atas
            font: Tema.teks.judulBaris
            color: Tema.tok.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            Layout.fillWidth: true
            visible: sel.bawah !== ""
            text: sel.bawah
            font: Tema.teks.bodySmall
            color: Tema.tok.textTertiary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    background: Rectangle {
        color: Tema.tok.surface
        radius: baris.terakhir ? 18 : 0
        Rectangle {
            visible: baris.terakhir
            width: parent.width
            height: 18
            color: Tema.tok.surface
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Tema.tok.accentSoft
            opacity: baris.hovered || baris.highlighted ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
        }
        Rectangle {
            visible: !baris.terakhir
            anchors.bottom: parent.bottom
            x: 20
            width: parent.width - 40
            height: 1
            color: Tema.tok.hairline
        }
    }

    contentItem: RowLayout {
        spacing: 12
        Sel { Layout.preferredWidth: baris.bagian[0] * 1000; atas: baris.nomor; bawah: baris.tanggal }
        Sel { Layout.preferredWidth: baris.bagian[1] * 1000; atas: baris.konsumen; bawah: baris.hp }
        Sel { Layout.preferredWidth: baris.bagian[2] * 1000; atas: baris.unit; bawah: baris.unitBawah }
        Sel { Layout.preferredWidth: baris.bagian[3] * 1000; atas: baris.marketing; bawah: baris.koordinator }
        Label {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: baris.bagian[4] * 1000
            text: baris.caraBayar
            font: Tema.teks.teksBaris
            color: Tema.tok.textSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            Layout.fillWidth: true
            Layout.preferredWidth: baris.bagian[5] * 1000
            Layout.minimumWidth: baris.lebarTotal
            horizontalAlignment: Text.AlignRight
            text: baris.total
            font: Tema.teks.uangBaris
            color: Tema.tok.text
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: baris.bagian[6] * 1000
            implicitHeight: pill.implicitHeight
            Pill {
                id: pill
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                label: baris.status
                warna: baris.warnaStatus !== undefined ? baris.warnaStatus : Tema.tok.textTertiary
            }
        }
    }
}
