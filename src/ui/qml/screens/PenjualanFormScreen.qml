import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The sales form: header, the batch in the sidebar, the current sale's page and the step bar.
// Every label, enabled state and figure comes from the controller; this file only lays them out.
Item {
    id: layar

    objectName: "layarForm"
    property PenjualanFormController ctrl
    property var _dialogKirim: null
    property var _dialogSelesai: null

    function _bukaKonfirmasi() {
        if (_dialogKirim || !ctrl)
            return
        _dialogKirim = Dialogs.tampilDialog(konfirmasiKomponen, layar, {
            selesai: function (ya) {
                layar._dialogKirim = null
                if (layar.ctrl && layar.ctrl.konfirmasiTerbuka)
                    layar.ctrl.jawabKonfirmasi(ya === true)
            }
        })
    }
    function _bukaSelesai() {
        if (_dialogSelesai || !ctrl)
            return
        _dialogSelesai = Dialogs.tampilDialog(selesaiKomponen, layar, {
            selesai: function () {
                layar._dialogSelesai = null
                if (layar.ctrl && layar.ctrl.selesaiTerbuka)
                    layar.ctrl.tutupSelesai()
            }
        })
    }
    // Ctrl+Enter and the primary button go through one place so the enabled state is honoured.
    function _lanjut() {
        if (ctrl && ctrl.lanjutAktif)
            ctrl.berikutnya()
    }

    focus: true
    property bool _sudahSiap: false
    function _mulai() {
        _ikutiPenjualan()
        if (ctrl && !_sudahSiap) {
            _sudahSiap = true
            // After the first frame: with "kirim" the controller opens its confirmation at once.
            Qt.callLater(() => { if (layar.ctrl) layar.ctrl.siap() })
        }
    }
    Component.onCompleted: _mulai()

    function _ikutiPenjualan() {
        if (!ctrl || halamanPenjualan.kunci === ctrl.ctx)
            return
        halamanPenjualan.indeks = ctrl.idx
        halamanPenjualan.kunci = ctrl.ctx
    }
    onCtrlChanged: _mulai()

    Connections {
        target: layar.ctrl
        function onIdxChanged() { layar._ikutiPenjualan() }
        function onKonfirmasiTerbukaChanged() {
            if (layar.ctrl.konfirmasiTerbuka)
                layar._bukaKonfirmasi()
            else if (layar._dialogKirim)
                layar._dialogKirim.tutup(false)
        }
        function onSelesaiTerbukaChanged() {
            if (layar.ctrl.selesaiTerbuka)
                layar._bukaSelesai()
            else if (layar._dialogSelesai)
                layar._dialogSelesai.tutup()
        }
        function onPeringatanMuncul(teks) { peringatan.tampil(teks) }
    }
    // The application's short messages (a draft saved by Ctrl+S) show here too, not in the snack
    // bar at the window's bottom, which would lie over the step bar and the last fields.
    readonly property bool pesanSendiri: true
    Connections {
        target: Pesan
        function onMuncul(teks) { pesanBiasa.tampil(teks) }
    }
    // Escape puts a message away; the keys stay where they were.
    Keys.onEscapePressed: (event) => {
        if (pesanForm.tampak)
            pesanForm.tutup()
        else
            event.accepted = false
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.tok.bg
    }

    AppHeader {
        id: header
        objectName: "headerForm"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        judul: layar.ctrl ? layar.ctrl.judulHeader : ""
        kembali: layar.ctrl && layar.ctrl.kembaliAda ? function () { layar.ctrl.kembali() } : null
    }

    RowLayout {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 0

        SidebarPenjualan {
            id: sidebar
            objectName: "sidebar"
            Layout.fillHeight: true
            ctrl: layar.ctrl
            // Not before the screen has a width, so a wide window opens without a move of the sidebar.
            sempit: layar.width > 0 && layar.width < 960
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ArahSwitcher {
                id: halamanPenjualan
                objectName: "halamanPenjualan"
                Layout.fillWidth: true
                Layout.fillHeight: true
                // Only the first values are bound; later ones are set by hand, index first, so the
                // direction is known before the page is swapped.
                kunci: layar.ctrl ? layar.ctrl.ctx : null
                indeks: layar.ctrl ? layar.ctrl.idx : 0
                Component.onCompleted: {
                    kunci = kunci
                    indeks = indeks
                }
                vertikal: true
                geser: 0.035
                penuh: true
                // Two pages take turns: the outgoing one keeps showing its own sale while it slides
                // out, the incoming one takes the new sale's context instead of being built again.
                daur: true
                properti: "ctx"
                isi: Component {
                    PenjualanFormView { ruangBawah: pesanForm.ruang }
                }
                onMasuk: (isi) => Qt.callLater(() => { if (isi) isi.fokusPertama(isi) })

                // Messages float over the page's bottom, above the step bar. While one shows, the
                // page keeps as much room under its last field and lifts the field with the keys
                // above it, so the field a message asks for can still be seen and reached.
                Column {
                    id: pesanForm
                    objectName: "pesanForm"
                    readonly property bool tampak: peringatan.visible || pesanBiasa.visible
                    readonly property real ruang: tampak ? height + anchors.bottomMargin + 8 : 0
                    function tutup() {
                        peringatan.tutup()
                        pesanBiasa.tutup()
                    }
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 16
                    spacing: 8
                    z: 10

                    Peringatan {
                        id: pesanBiasa
                        objectName: "pesanBiasa"
                        bahaya: false
                    }
                    Peringatan { id: peringatan }
                }
            }

            BarBawahPenjualan {
                objectName: "barBawah"
                Layout.fillWidth: true
                ctrl: layar.ctrl
                onLanjut: layar._lanjut()
            }
        }
    }

    // Keyboard-first entry: the same operations as the buttons, under the same enabled rules.
    Shortcut {
        sequences: ["Ctrl+S"]
        enabled: layar.ctrl !== null && layar.ctrl.simpanAktif
        onActivated: layar.ctrl.simpanManual()
    }
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: layar.ctrl !== null
        onActivated: layar._lanjut()
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Return", "Ctrl+Shift+Enter"]
        enabled: layar.ctrl !== null && layar.ctrl.sebelumnyaAktif
        onActivated: layar.ctrl.sebelumnya()
    }
    Shortcut {
        sequences: ["Ctrl+1"]
        enabled: layar.ctrl !== null
        onActivated: layar.ctrl.pilihTab(0)
    }
    Shortcut {
        sequences: ["Ctrl+2"]
        enabled: layar.ctrl !== null
        onActivated: layar.ctrl.pilihTab(1)
    }
    Shortcut {
        sequences: ["Ctrl+3"]
        enabled: layar.ctrl !== null
        onActivated: layar.ctrl.pilihTab(2)
    }
    Shortcut {
        sequences: ["Ctrl+PgDown"]
        enabled: layar.ctrl !== null
        onActivated: layar.ctrl.penjualanBerikutnya()
    }
    Shortcut {
        sequences: ["Ctrl+PgUp"]
        enabled: layar.ctrl !== null
        onActivated: layar.ctrl.penjualanSebelumnya()
    }
    Shortcut {
        sequences: ["Ctrl+B"]
        enabled: layar.ctrl !== null && !sidebar.sempit
        onActivated: layar.ctrl.toggleSidebar()
    }

    Component {
        id: konfirmasiKomponen
        DialogKirimPenjualan { ctrl: layar.ctrl }
    }
    Component {
        id: selesaiKomponen
        DialogSelesaiPenjualan { ctrl: layar.ctrl }
    }

    // A message over the bottom of the page: on the danger colour (incomplete sales, failed
    // sends) or, with `bahaya` off, as the snack bar draws it. A click or Escape puts it away.
    component Peringatan: Rectangle {
        id: kartu
        objectName: "peringatan"
        property alias teks: isi.text
        property bool bahaya: true

        function tampil(t) {
            isi.text = t
            visible = true
            opacity = 1
            tahan.restart()
        }
        function tutup() {
            tahan.stop()
            opacity = 0
        }

        visible: false
        opacity: 0
        width: Math.min(520, halamanPenjualan.width - 48)
        height: baris.implicitHeight + 24
        radius: 12
        color: bahaya ? Tema.tok.danger : Tema.tok.gelembung
        Behavior on opacity { NumberAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
        onOpacityChanged: if (opacity === 0) visible = false

        RowLayout {
            id: baris
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 12
            spacing: 10
            Ikon { visible: kartu.bahaya; nama: "\ue000"; ukuran: 18; color: "#ffffff" }
            Label {
                id: isi
                objectName: kartu.bahaya ? "teksPeringatan" : "teksPesan"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font: kartu.bahaya ? Tema.teks.infoNilai : Tema.teks.bodyMedium
                color: "#ffffff"
            }
            Ikon { nama: "close"; ukuran: 16; color: "#ffffff"; opacity: 0.8 }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: kartu.tutup()
        }
        Timer {
            id: tahan
            interval: kartu.bahaya ? 5000 : 4000
            onTriggered: kartu.tutup()
        }
    }
}
