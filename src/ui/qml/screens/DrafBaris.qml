import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// One draft in the card of the drafts screen. The card is drawn in slices, one per row, so the
// list stays a virtualised ListView: the first and last slices carry the rounded corners.
Item {
    id: baris

    required property int index
    required property string draftId
    required property string nama
    required property string inisial
    required property string keterangan
    required property string gagal
    required property string catatan
    required property string total
    required property string status
    required property string statusWarna
    required property bool dipilih
    property real lebar: width
    property bool pertama: false
    property bool terakhir: false
    property bool sorot: false

    signal dibuka()
    signal pilihDiubah(bool pilih)

    implicitHeight: tombol.implicitHeight

    AbstractButton {
        id: tombol
        objectName: "barisDraf"
        width: baris.lebar
        x: (baris.width - width) / 2
        implicitHeight: isi.implicitHeight + 28
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        Accessible.name: baris.nama
        Accessible.description: baris.gagal
        onClicked: baris.dibuka()

        // Why a send failed is what the cashier must fix: a reason longer than the row shows in
        // full over it, under the pointer or on the row that holds the keys.
        ToolTip {
            objectName: "tipGalatDraf"
            text: baris.gagal
            visible: galat.truncated && (tombol.hovered || baris.sorot)
            x: (tombol.width - width) / 2
            width: Math.min(implicitWidth, tombol.width - 48)
        }

        // Only the surface is clipped (its slices reach past the row to round the card's corners),
        // never the texts.
        background: Item {
            clip: true
            Rectangle {
                y: baris.pertama ? 0 : -radius
                width: parent.width
                height: parent.height + (baris.pertama ? 0 : radius) + (baris.terakhir ? 0 : radius)
                radius: 18
                color: Tema.tok.surface

                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: Tema.tok.accentSoft
                    opacity: baris.dipilih ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: Tema.tok.accent
                    opacity: tombol.down ? 0.10 : (tombol.hovered ? 0.05 : 0)
                    Behavior on opacity { NumberAnimation { duration: 120 } }
                }
            }
            Rectangle {
                visible: baris.sorot
                anchors.fill: parent
                anchors.margins: 2
                radius: 12
                color: "transparent"
                border.width: 2
                border.color: Tema.tok.fokus
            }
            Rectangle {
                visible: !baris.pertama
                x: 72
                width: parent.width - 72
                height: 1
                color: Tema.tok.hairline
            }
        }

        contentItem: Item {
            implicitHeight: isi.implicitHeight
            RowLayout {
                id: isi
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 8
                anchors.rightMargin: 14
                spacing: 0

                CheckBox {
                    objectName: "centangBaris"
                    focusPolicy: Qt.NoFocus
                    checked: baris.dipilih
                    onToggled: baris.pilihDiubah(checked)
                    Accessible.name: "Pilih " + baris.nama
                }
                Inisial {
                    Layout.leftMargin: 4
                    teks: baris.inisial
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    spacing: 2
                    Label {
                        objectName: "namaDraf"
                        Layout.fillWidth: true
                        text: baris.nama
                        font: Tema.teks.titleSmall
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "keteranganDraf"
                        Layout.fillWidth: true
                        text: baris.keterangan
                        font: Tema.teks.bodySmall
                        color: Tema.tok.textSecondary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Label {
                        id: galat
                        objectName: "galatDraf"
                        visible: baris.gagal !== ""
                        Layout.fillWidth: true
                        Layout.topMargin: 2
                        text: baris.gagal
                        font: Tema.teks.bodySmall
                        color: Tema.tok.danger
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: 4
                    }
                    Label {
                        objectName: "catatanDraf"
                        visible: baris.catatan !== ""
                        Layout.fillWidth: true
                        Layout.topMargin: 2
                        text: baris.catatan
                        font: Tema.teks.bodySmall
                        color: Tema.tok.warning
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: 2
                    }
                }
                ColumnLayout {
                    spacing: 4
                    Label {
                        objectName: "totalDraf"
                        Layout.alignment: Qt.AlignRight
                        text: baris.total
                        font: Tema.teks.uangDraf
                    }
                    Pill {
                        objectName: "statusDraf"
                        Layout.alignment: Qt.AlignRight
                        label: baris.status
                        warna: Tema.tok[baris.statusWarna] || Tema.tok.textTertiary
                    }
                }
                Ikon {
                    Layout.leftMargin: 8
                    nama: "chevron_right"
                    ukuran: 20
                    color: Tema.tok.textTertiary
                }
            }
        }
    }
}
