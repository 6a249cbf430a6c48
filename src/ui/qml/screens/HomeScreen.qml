import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The home screen: greeting, who the user is in Nexora, and the entry points they may use.
Item {
    id: layar

    property HomeController ctrl

    Connections {
        target: layar.ctrl
        function onMintaPrompt() {
            layar._bertanya = true
            Dialogs.tanyaPenjualanHariIni(layar, function (n) {
                layar._bertanya = false
                layar.ctrl.jawabPrompt(n)
                // Without a sale to enter the user stays here: the keys go to the first card.
                Qt.callLater(layar.fokusKartu)
            })
        }
    }

    // The card that opened the screen on top, so the keys come back to it.
    property Item _kartuTerakhir: null
    property bool _bertanya: false
    function fokusKartu() {
        if (_bertanya || (layar.StackView.view && layar.StackView.status !== StackView.Active))
            return
        const k = _kartuTerakhir && _kartuTerakhir.visible ? _kartuTerakhir
                : (kartuPenjualan.visible ? kartuPenjualan : kartuBooking)
        k.forceActiveFocus(Qt.TabFocusReason)
    }
    // Shown (again, after the form or another screen closed): the keys go to a card, not nowhere.
    StackView.onActivated: Qt.callLater(layar.fokusKartu)

    Rectangle {
        anchors.fill: parent
        color: Tema.tok.bg
    }

    AppHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        judul: "Salvaro"

        ToolButton {
            objectName: "tombolKeluar"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            height: 36
            text: "Keluar"
            display: AbstractButton.TextBesideIcon
            icon.name: "logout"
            icon.width: 18
            icon.color: Tema.tok.onBrand
            enabled: !ctrl.sibuk
            onClicked: ctrl.logout()
        }
    }

    Flickable {
        id: gulir
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: kolom.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { }

        ColumnLayout {
            id: kolom
            width: Math.min(640, gulir.width - 48)
            x: (gulir.width - width) / 2
            spacing: 0

            Item { Layout.preferredHeight: 36 }

            Label {
                text: ctrl.tanggal
                font: Tema.teks.bodyMedium
                color: Tema.tok.textTertiary
            }
            Label {
                Layout.topMargin: 6
                text: "Selamat datang,"
                font: Tema.teks.sapaan
                color: Tema.tok.textSecondary
            }
            Label {
                objectName: "namaPengguna"
                Layout.fillWidth: true
                text: ctrl.namaTampilan
                font: Tema.teks.displaySmall
                elide: Text.ElideRight
            }

            Rectangle {
                objectName: "kartuInfo"
                Layout.fillWidth: true
                Layout.topMargin: 24
                implicitHeight: info.implicitHeight + 8
                radius: 18
                color: Tema.tok.surface

                ColumnLayout {
                    id: info
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0
                    BarisInfo {
                        objectName: "barisJabatan"
                        ikon: "badge"
                        label: "Jabatan"
                        nilai: ctrl.jabatan
                        tegas: true
                        cobaLagi: ctrl.jabatanGagal
                        onCoba: ctrl.cobaJabatanLagi()
                    }
                    BarisInfo { ikon: "admin_panel_settings"; label: "Role Akses"; nilai: ctrl.role }
                    BarisInfo { ikon: "apartment"; label: "Perusahaan"; nilai: ctrl.perusahaan }
                    BarisInfo { ikon: "person"; label: "Username"; nilai: ctrl.username; terakhir: true }
                }
            }

            KartuMenu {
                id: kartuPenjualan
                objectName: "kartuPenjualan"
                visible: ctrl.aksesPenjualan
                Layout.topMargin: 16
                menonjol: true
                ikon: "point_of_sale"
                judul: "Input Penjualan Hari Ini"
                subjudul: "Buat booking baru ke Nexora"
                onDiklik: ctrl.inputPenjualan()
            }

            KartuMenu {
                objectName: "kartuDraf"
                visible: ctrl.aksesPenjualan
                Layout.topMargin: 12
                ikon: "inventory_2"
                judul: "Draf Penjualan"
                subjudul: ctrl.subjudulDraf
                lencana: ctrl.jumlahDraf
                onDiklik: ctrl.bukaDraf()
            }

            KartuMenu {
                id: kartuBooking
                objectName: "kartuBooking"
                Layout.topMargin: 12
                ikon: "table_rows"
                judul: "Data Booking"
                subjudul: "Lihat & cari booking yang tersimpan di Nexora"
                onDiklik: ctrl.bukaBooking()
            }

            Item { Layout.preferredHeight: 36 }
        }
    }

    component BarisInfo: Item {
        id: barisInfo
        property string ikon
        property string label
        property string nilai
        property bool tegas: false
        property bool terakhir: false
        property bool cobaLagi: false
        signal coba()
        Layout.fillWidth: true
        implicitHeight: 52

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            spacing: 12
            Ikon { nama: barisInfo.ikon; ukuran: 20; color: Tema.tok.textTertiary }
            Label {
                Layout.preferredWidth: 130
                text: barisInfo.label
                font: Tema.teks.bodyMedium
                color: Tema.tok.textSecondary
            }
            Label {
                objectName: "nilai"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: barisInfo.nilai
                elide: Text.ElideRight
                font: barisInfo.tegas ? Tema.teks.infoTegas : Tema.teks.bodyLarge
                color: barisInfo.tegas ? Tema.tok.accentText : Tema.tok.text
            }
            Button {
                objectName: "tombolCobaLagi"
                visible: barisInfo.cobaLagi
                flat: true
                text: "Coba lagi"
                implicitHeight: 36
                onClicked: barisInfo.coba()
            }
        }
        Rectangle {
            visible: !barisInfo.terakhir
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            height: 1
            color: Tema.tok.hairline
        }
    }

    component KartuMenu: AbstractButton {
        id: kartu
        property string ikon
        property string judul
        property string subjudul
        property bool menonjol: false
        property int lencana: 0
        signal diklik()

        Layout.fillWidth: true
        implicitHeight: 84
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.name: judul
        function buka() {
            layar._kartuTerakhir = kartu
            diklik()
        }
        onClicked: buka()
        Keys.onReturnPressed: buka()
        Keys.onEnterPressed: buka()

        background: Rectangle {
            radius: 18
            color: kartu.menonjol ? Tema.tok.accent : Tema.tok.surface
            border.width: kartu.visualFocus ? 2 : 0
            border.color: kartu.menonjol ? Tema.tok.onAccent : Tema.tok.fokus
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: kartu.menonjol ? Tema.tok.onAccent : Tema.tok.accent
                opacity: kartu.down ? 0.12 : (kartu.hovered ? 0.06 : 0)
                Behavior on opacity { NumberAnimation { duration: 120 } }
            }
        }

        contentItem: RowLayout {
            spacing: 16
            Rectangle {
                Layout.leftMargin: 18
                implicitWidth: kartu.menonjol ? 48 : 44
                implicitHeight: implicitWidth
                radius: kartu.menonjol ? 14 : 13
                color: kartu.menonjol ? Kit.alfa(Tema.tok.onAccent, 0.16) : Tema.tok.accentSoft
                Ikon {
                    anchors.centerIn: parent
                    nama: kartu.ikon
                    ukuran: 24
                    color: kartu.menonjol ? Tema.tok.onAccent : Tema.tok.accentText
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: kartu.judul
                    font: Tema.teks.titleMedium
                    color: kartu.menonjol ? Tema.tok.onAccent : Tema.tok.text
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "subjudul"
                    Layout.fillWidth: true
                    text: kartu.subjudul
                    font: Tema.teks.bodyMedium
                    color: kartu.menonjol ? Kit.alfa(Tema.tok.onAccent, 0.75) : Tema.tok.textSecondary
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                id: badge
                objectName: "lencana"
                visible: kartu.lencana > 0
                implicitWidth: Math.max(24, angka.implicitWidth + 12)
                implicitHeight: 24
                radius: 12
                color: Tema.tok.danger
                Label {
                    id: angka
                    anchors.centerIn: parent
                    text: kartu.lencana
                    font: Tema.teks.lencana
                    color: "#ffffff"
                }
                Connections {
                    target: kartu
                    function onLencanaChanged() { pop.restart() }
                }
                NumberAnimation {
                    id: pop
                    target: badge
                    property: "scale"
                    from: 0.4
                    to: 1
                    duration: 300
                    easing.type: Easing.OutBack
                }
            }
            Ikon {
                Layout.rightMargin: 18
                nama: "arrow_forward_ios"
                ukuran: 16
                color: kartu.menonjol ? Tema.tok.onAccent : Tema.tok.textTertiary
            }
        }
    }
}
