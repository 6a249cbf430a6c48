import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// `_TabBar`: the three steps of a sale; a raised highlight slides under the current one.
Rectangle {
    id: tabBar

    property FormCtx ctx
    readonly property var segmen: ctx ? ctx.segmen : []
    readonly property int tab: ctx ? ctx.tab : 0

    implicitHeight: 72
    radius: 18
    color: Tema.tok.fill

    Rectangle {
        id: sorot
        readonly property real lebarSegmen: (tabBar.width - 8) / 3
        x: 4 + tabBar.tab * lebarSegmen
        y: 4
        width: lebarSegmen
        height: tabBar.height - 8
        radius: 14
        color: Tema.tok.surface
        border.width: 1
        border.color: Tema.tok.hairline
        Behavior on x {
            enabled: !Gaya.diam
            NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
        }
        // A soft shadow under the raised segment.
        Rectangle {
            z: -1
            x: 0
            y: 2
            width: parent.width
            height: parent.height
            radius: parent.radius
            color: Qt.rgba(0, 0, 0, Tema.gelap ? 0.35 : 0.06)
        }
    }

    Row {
        x: 4
        y: 4
        Repeater {
            model: 3
            delegate: Segmen {
                required property int index
                width: sorot.lebarSegmen
                height: tabBar.height - 8
                data_: tabBar.segmen.length > index ? tabBar.segmen[index] : null
                onDipilih: tabBar.ctx.keTab(index)
            }
        }
    }

    // `_Segmen`: badge, name and the status line of one step.
    component Segmen: AbstractButton {
        id: seg
        property var data_: null
        readonly property bool sekarang: data_ ? data_.sekarang : false
        readonly property string badge: data_ ? data_.badge : "biasa"
        readonly property string aksesLabel: data_ ? data_.aksesLabel : ""
        signal dipilih()

        objectName: "segmen" + (data_ ? data_.nomor : "")
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: aksesLabel
        Accessible.selectable: true
        Accessible.selected: sekarang
        onClicked: dipilih()
        Keys.onReturnPressed: dipilih()
        Keys.onEnterPressed: dipilih()
        Keys.onSpacePressed: dipilih()
        scale: down ? 0.98 : 1
        Behavior on scale { NumberAnimation { duration: 120 } }

        // The focus ring sits apart from the hover fill, which is transparent most of the time.
        background: Item {
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: Tema.tok.fillStrong
                opacity: !seg.sekarang && seg.hovered ? 0.7 : 0
                Behavior on opacity { NumberAnimation { duration: 120 } }
            }
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: "transparent"
                visible: seg.visualFocus
                border.width: 2
                border.color: Tema.tok.fokus
            }
        }

        contentItem: RowLayout {
            spacing: 12
            Rectangle {
                id: lencana
                objectName: "lencana"
                Layout.leftMargin: 14
                implicitWidth: seg.height < 52 ? 26 : 30
                implicitHeight: implicitWidth
                radius: implicitWidth / 2
                color: seg.badge === "lengkap" ? Tema.tok.success
                     : seg.badge === "masalah" ? Tema.tok.danger
                     : seg.badge === "sekarang" ? Tema.tok.accent : Tema.tok.surface
                border.width: seg.badge === "biasa" ? 1.2 : 0
                border.color: Tema.tok.hairline
                Behavior on color { enabled: !Gaya.diam; ColorAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
                Ikon {
                    anchors.centerIn: parent
                    visible: seg.badge === "lengkap"
                    nama: "check"
                    ukuran: 17
                    color: "#ffffff"
                }
                Label {
                    objectName: "teksLencana"
                    anchors.centerIn: parent
                    visible: seg.badge !== "lengkap"
                    text: !seg.data_ ? "" : seg.badge === "masalah" ? seg.data_.jumlahMasalah : seg.data_.nomor
                    font: Tema.teks.angkaTegasKecil
                    color: seg.badge === "masalah" ? "#ffffff"
                         : seg.badge === "sekarang" ? Tema.tok.onAccent : Tema.tok.textSecondary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.rightMargin: 10
                spacing: 1
                Label {
                    objectName: "namaSegmen"
                    Layout.fillWidth: true
                    text: seg.data_ ? seg.data_.nama : ""
                    font: Tema.teks.labelLarge
                    color: seg.sekarang ? Tema.tok.text : Tema.tok.textSecondary
                    elide: Text.ElideRight
                }
                Label {
                    id: statusSegmen
                    objectName: "statusSegmen"
                    Layout.fillWidth: true
                    text: seg.data_ ? seg.data_.statusTeks : ""
                    font: Tema.teks.bodySmall
                    color: seg.data_ ? Tema.tok[seg.data_.statusWarna] : Tema.tok.textTertiary
                    elide: Text.ElideRight
                    Behavior on color { enabled: !Gaya.diam; ColorAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
                    onTextChanged: if (!Gaya.diam) ganti.restart()
                    NumberAnimation {
                        id: ganti
                        target: statusSegmen; property: "opacity"; from: 0.2; to: 1; duration: Gaya.cepat
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: Gaya.kurva
                    }
                }
            }
        }
    }
}
