import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The unsent sales stored on this computer: choose some, continue or send them, or delete them.
// A focus scope: the stack view focuses the page, and the page hands the keys on to the list (on
// opening) or to the control that had them (coming back from the form).
FocusScope {
    id: layar

    property DrafController ctrl
    property string _judulHapus
    readonly property real lebarKolom: Math.min(980, width - 48)
    readonly property bool dimuat: ctrl !== null && !ctrl.model.loading
    readonly property bool kosong: dimuat && ctrl.jumlahDraf === 0

    Keys.onEscapePressed: if (ctrl) ctrl.tutup()

    Connections {
        target: layar.ctrl
        function onMintaKonfirmasiHapus(judul) {
            layar._judulHapus = judul
            Dialogs.tampilDialog(dialogHapus, layar, {
                selesai: function (ya) { if (layar.ctrl) layar.ctrl.jawabHapus(ya === true) }
            })
        }
    }

    Component {
        id: dialogHapus
        DrafDialogHapus { judul: layar._judulHapus }
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.tok.bg
    }

    AppHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        judul: "Draf Penjualan"
        kembali: function () { if (layar.ctrl) layar.ctrl.tutup() }
    }

    // The heading and the toolbar scroll with the list but live outside it: inside its header they
    // shared the list's keys with the rows, and after a round of Shift+Tab (or a dialog) Tab no
    // longer found them. Before the list in the tree, so that Tab reaches them before the rows.
    Item {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        z: 1

        ColumnLayout {
            id: kepala
            y: daftar.headerItem ? daftar.headerItem.y - daftar.contentY : 0
            width: daftar.width
            spacing: 0

            Item { Layout.preferredHeight: 32 }
            Label {
                Layout.preferredWidth: layar.lebarKolom
                Layout.alignment: Qt.AlignHCenter
                text: "Draf Penjualan"
                font: Tema.teks.headlineMedium
            }
            Label {
                Layout.preferredWidth: layar.lebarKolom
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 6
                text: "Tersimpan di komputer ini dan bisa diisi tanpa internet. Kirim ke Nexora saat online."
                font: Tema.teks.bodyMedium
                color: Tema.tok.textSecondary
                wrapMode: Text.Wrap
            }

            RowLayout {
                objectName: "toolbarDraf"
                visible: layar.dimuat && !layar.kosong
                Layout.fillWidth: false
                Layout.preferredWidth: layar.lebarKolom
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 20
                spacing: 8

                CheckBox {
                    id: centangSemua
                    objectName: "centangSemua"
                    tristate: true
                    Accessible.name: "Pilih semua draf"
                    nextCheckState: function () {
                        layar.ctrl.klikCentangSemua()
                        return layar.ctrl.centangSemua
                    }
                    Binding on checkState { value: layar.ctrl ? layar.ctrl.centangSemua : Qt.Unchecked }
                }
                Label {
                    id: teksJumlah
                    objectName: "teksJumlah"
                    text: layar.ctrl ? layar.ctrl.teksJumlah : ""
                    font: Tema.teks.bodyMedium
                    color: Tema.tok.textSecondary
                    Behavior on text {
                        SequentialAnimation {
                            NumberAnimation { target: teksJumlah; property: "opacity"; to: 0; duration: Gaya.cepat / 2; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
                            PropertyAction { }
                            NumberAnimation { target: teksJumlah; property: "opacity"; to: 1; duration: Gaya.cepat / 2; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
                        }
                    }
                }
                Item { Layout.fillWidth: true }

                Button {
                    id: tombolHapus
                    objectName: "tombolHapus"
                    flat: true
                    text: "Hapus"
                    enabled: layar.ctrl && layar.ctrl.bisaHapus && !layar.ctrl.sibuk
                    opacity: layar.ctrl && layar.ctrl.bisaHapus ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
                    onClicked: layar.ctrl.hapus()
                    contentItem: Row {
                        spacing: 8
                        Ikon {
                            anchors.verticalCenter: parent.verticalCenter
                            nama: "\ue872"
                            ukuran: 18
                            color: Tema.tok.danger
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: tombolHapus.text
                            font: tombolHapus.font
                            color: Tema.tok.danger
                        }
                    }
                }
                Button {
                    objectName: "tombolLanjutkan"
                    text: layar.ctrl ? layar.ctrl.teksLanjutkan : ""
                    icon.name: "\ue3c9"
                    enabled: layar.ctrl && !layar.ctrl.sibuk
                    onClicked: layar.ctrl.lanjutkan()
                }
                Button {
                    objectName: "tombolKirim"
                    text: layar.ctrl ? layar.ctrl.teksKirim : ""
                    icon.name: "\ue5d8"
                    highlighted: true
                    enabled: layar.ctrl && !layar.ctrl.sibuk
                    onClicked: layar.ctrl.kirim()
                }
            }

            Item { Layout.preferredHeight: 16 }
        }
    }

    ListView {
        id: daftar
        objectName: "daftarDraf"
        // The row the keys are on is what a screen reader (and a window journey) hears.
        Accessible.name: currentItem ? currentItem.nama : "Daftar draf"
        Accessible.description: "Daftar draf"
        Accessible.role: Accessible.List
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
        clip: true
        activeFocusOnTab: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        currentIndex: -1
        model: layar.ctrl ? layar.ctrl.model : null
        ScrollBar.vertical: ScrollBar { }

        Keys.onSpacePressed: {
            if (currentItem)
                layar.ctrl.setDipilih(currentItem.draftId, !currentItem.dipilih)
        }
        Keys.onReturnPressed: if (currentIndex >= 0) layar.ctrl.bukaBaris(currentIndex)
        Keys.onEnterPressed: if (currentIndex >= 0) layar.ctrl.bukaBaris(currentIndex)
        function kePertama() { if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0 }
        onActiveFocusChanged: kePertama()
        // The screen may get the keys before the drafts are read.
        onCountChanged: kePertama()

        // Room for the heading and the toolbar, which ride on the scroll position outside the
        // list (see kepala).
        header: Item {
            width: daftar.width
            height: kepala.implicitHeight
        }

        delegate: DrafBaris {
            id: barisIni
            // The current row holds the list's keys, so it is what a screen reader hears.
            Accessible.role: Accessible.ListItem
            Accessible.name: nama !== "" ? nama : "Tanpa nama konsumen"
            width: daftar.width
            lebar: layar.lebarKolom
            pertama: index === 0
            terakhir: index === daftar.count - 1
            sorot: ListView.isCurrentItem && daftar.activeFocus
            onDibuka: {
                daftar.currentIndex = index
                layar.ctrl.bukaBaris(index)
            }
            onPilihDiubah: (pilih) => layar.ctrl.setDipilih(draftId, pilih)

            // A row that arrives fades in by itself, not through the list's add transition: the
            // list keeps a row it is adding where it first put it, so a row that then grows (a
            // failed send's reason wrapping onto more lines) lay under the next one.
            ListView.onAdd: muncul.restart()
            NumberAnimation {
                id: muncul
                target: barisIni
                property: "opacity"
                from: 0
                to: 1
                duration: Gaya.sedang
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Gaya.kurva
            }
        }

        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
        }

        footer: Item {
            width: daftar.width
            height: layar.dimuat && !layar.kosong ? 36 : Math.max(kartuKosong.height, cincin.height) + 36

            BusyIndicator {
                id: cincin
                objectName: "memuatDraf"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24
                implicitWidth: 36
                implicitHeight: 36
                running: opacity > 0
                opacity: layar.dimuat ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
            }

            Rectangle {
                id: kartuKosong
                objectName: "kartuKosong"
                width: layar.lebarKolom
                x: (parent.width - width) / 2
                height: kolomKosong.implicitHeight + 64
                radius: 18
                color: Tema.tok.surface
                opacity: layar.kosong ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }

                ColumnLayout {
                    id: kolomKosong
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 0
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 64
                        implicitHeight: 64
                        radius: 18
                        color: Tema.tok.accentSoft
                        Ikon {
                            anchors.centerIn: parent
                            nama: "inventory_2"
                            ukuran: 30
                            color: Tema.tok.accentText
                        }
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 16
                        text: "Belum ada draf"
                        font: Tema.teks.titleMedium
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        horizontalAlignment: Text.AlignHCenter
                        text: "Penjualan yang belum terkirim otomatis tersimpan di sini."
                        font: Tema.teks.bodyMedium
                        color: Tema.tok.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
