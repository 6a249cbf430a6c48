import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The booking detail on the right: the header from the clicked row at once, the body when it arrives.
Drawer {
    id: drawer

    property BookingDetailController ctrl

    edge: Qt.RightEdge
    width: 580
    height: parent ? parent.height : 0
    padding: 0
    dim: true
    focus: true
    // Each opening starts with the keys in the body, not on a button used the time before.
    onAboutToShow: badan.focus = true

    background: Rectangle {
        color: Tema.tok.bg
        radius: 22
        Rectangle { anchors.right: parent.right; width: 22; height: parent.height; color: Tema.tok.bg }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: kepala.implicitHeight + 40
            color: Tema.tok.surface
            radius: 22
            Rectangle { anchors.right: parent.right; width: 22; height: parent.height; color: Tema.tok.surface }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 22; color: Tema.tok.surface }

            RowLayout {
                id: kepala
                anchors.fill: parent
                anchors.leftMargin: 26
                anchors.topMargin: 22
                anchors.rightMargin: 14
                anchors.bottomMargin: 18
                spacing: 8

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 0
                    Pill {
                        label: drawer.ctrl ? drawer.ctrl.statusLabel : ""
                        warna: drawer.ctrl && drawer.ctrl.warnaStatus !== undefined ? drawer.ctrl.warnaStatus
                                                                                      : Tema.tok.textTertiary
                    }
                    RowLayout {
                        Layout.topMargin: 8
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            objectName: "nomorDetail"
                            Layout.maximumWidth: 400
                            text: drawer.ctrl ? drawer.ctrl.nomor : ""
                            font: Tema.teks.headlineSmall
                            elide: Text.ElideRight
                        }
                        ToolButton {
                            objectName: "tombolSalin"
                            icon.name: "\ue14d" // content_copy
                            icon.width: 16
                            ToolTip.visible: hovered
                            ToolTip.delay: 500
                            ToolTip.text: "Salin nomor booking"
                            onClicked: drawer.ctrl.salin()
                        }
                        Item { Layout.fillWidth: true }
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: drawer.ctrl ? drawer.ctrl.barisTanggal : ""
                        font: Tema.teks.bodyMedium
                        color: Tema.tok.textSecondary
                        elide: Text.ElideRight
                    }
                }
                ToolButton {
                    objectName: "tombolTutupDrawer"
                    Layout.alignment: Qt.AlignTop
                    icon.name: "close"
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: "Tutup"
                    onClicked: drawer.close()
                }
            }
        }

        // The body has the keys once the drawer opens: arrows, PageUp/PageDown and Home/End
        // scroll the detail, as in a document.
        Item {
            id: badan
            objectName: "badanDetail"
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Pane
            Accessible.name: "Detail booking " + (drawer.ctrl ? drawer.ctrl.nomor : "")

            readonly property real langkah: 48
            function gulir(ke) {
                if (!isi.visible)
                    return
                const akhir = isi.originY + Math.max(0, isi.contentHeight - isi.height)
                isi.contentY = Math.max(isi.originY, Math.min(akhir, ke))
            }
            Keys.onPressed: (event) => {
                switch (event.key) {
                case Qt.Key_Down: gulir(isi.contentY + langkah); break
                case Qt.Key_Up: gulir(isi.contentY - langkah); break
                case Qt.Key_PageDown: gulir(isi.contentY + isi.height - langkah); break
                case Qt.Key_PageUp: gulir(isi.contentY - isi.height + langkah); break
                case Qt.Key_Home: isi.positionViewAtBeginning(); break
                case Qt.Key_End: isi.positionViewAtEnd(); break
                default: return
                }
                event.accepted = true
            }

            // Where the keys are: a thin ring inside the body.
            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                z: 2
                radius: 16
                color: "transparent"
                border.width: 2
                border.color: Tema.tok.accent
                visible: badan.activeFocus && badan.tampilCincin
            }
            // Shown after a key, not when the drawer opens with the keys already here.
            property bool tampilCincin: false
            onActiveFocusChanged: tampilCincin = activeFocus && drawer.opened

            BusyIndicator {
                anchors.centerIn: parent
                running: opacity > 0
                opacity: drawer.ctrl && drawer.ctrl.keadaan === BookingDetailController.Memuat ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
            }

            BookingKosong {
                anchors.centerIn: parent
                width: parent.width
                visible: opacity > 0
                opacity: drawer.ctrl && drawer.ctrl.keadaan === BookingDetailController.Gagal ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
                ikon: "cloud_off"
                judul: "Gagal memuat data booking"
                pesan: drawer.ctrl ? drawer.ctrl.galat : ""
                tombol: "Coba lagi"
                onDiklik: drawer.ctrl.cobaLagi()
            }

            ListView {
                id: isi
                objectName: "isiDetail"
                anchors.fill: parent
                visible: opacity > 0
                opacity: drawer.ctrl && drawer.ctrl.keadaan === BookingDetailController.Siap ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // Every row of a detail is made at once (a few hundred at most), so the length is
                // known and a page key moves by exactly a page, back and forth.
                cacheBuffer: 40000
                model: drawer.ctrl ? drawer.ctrl.model : null
                header: Item { width: 1; height: 18 }
                footer: Item { width: 1; height: 16 }
                ScrollBar.vertical: ScrollBar { }
                delegate: BookingBarisDetail {
                    x: 20
                    width: isi.width - 40
                }
            }
        }
    }
}
