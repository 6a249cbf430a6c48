import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// Today's batch beside the form: full (296) or compact (76). The width eases between the two
// while both contents keep their own width and cross-fade, so nothing reflows during the move.
Rectangle {
    id: sidebar

    property PenjualanFormController ctrl
    // A window too narrow for the form beside the full list (853 wide at 150 % scaling) keeps the
    // compact one whatever the user chose; the choice stays for a wider window.
    property bool sempit: false
    readonly property bool ciut: sempit || (ctrl ? ctrl.sidebarCiut : false)
    readonly property var model: ctrl ? ctrl.sidebar : null

    implicitWidth: ciut ? 76 : 296
    Layout.preferredWidth: implicitWidth
    color: Tema.tok.surfaceAlt
    clip: true

    Behavior on implicitWidth {
        NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
    }

    // Outgoing content fades during the first 30 % of the move, the incoming one during the last 60 %.
    Component.onCompleted: {
        penuh.opacity = ciut ? 0 : 1
        ringkas.opacity = ciut ? 1 : 0
    }
    onCiutChanged: {
        if (ciut) {
            silang.keluar = penuh
            silang.masuk = ringkas
        } else {
            silang.keluar = ringkas
            silang.masuk = penuh
        }
        silang.restart()
    }
    SequentialAnimation {
        id: silang
        property Item keluar: null
        property Item masuk: null
        PropertyAction { target: silang.masuk; property: "opacity"; value: 0 }
        NumberAnimation { target: silang.keluar; property: "opacity"; to: 0; duration: Gaya.sedang * 0.3; easing.type: Easing.InCubic }
        PauseAnimation { duration: Gaya.sedang * 0.1 }
        NumberAnimation { target: silang.masuk; property: "opacity"; to: 1; duration: Gaya.sedang * 0.6; easing.type: Easing.OutCubic }
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Tema.tok.hairline
        z: 2
    }

    // Full mode.
    ColumnLayout {
        id: penuh
        objectName: "sidebarPenuh"
        width: 296
        height: parent.height
        visible: opacity > 0
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 18
            Layout.leftMargin: 20
            Layout.rightMargin: 10
            spacing: 4
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: "Penjualan Hari Ini"
                    font: Tema.teks.titleLarge
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "tanggalHariIni"
                    Layout.fillWidth: true
                    text: sidebar.ctrl ? sidebar.ctrl.tanggalHariIni : ""
                    font: Tema.teks.bodySmall
                    color: Tema.tok.textTertiary
                    elide: Text.ElideRight
                }
            }
            ToolButton {
                objectName: "tombolCiutkan"
                Layout.alignment: Qt.AlignTop
                icon.name: "\ueac3"
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Ciutkan panel (Ctrl+B)"
                Accessible.name: "Ciutkan panel"
                onClicked: sidebar.ctrl.toggleSidebar()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 6
            Ikon { nama: "business"; ukuran: 15; color: Tema.tok.textTertiary }
            Label {
                objectName: "teksPerusahaan"
                Layout.fillWidth: true
                text: sidebar.ctrl ? sidebar.ctrl.teksPerusahaan : ""
                font: Tema.teks.labelMedium
                color: Tema.tok.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        StatusSimpan {
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            ctrl: sidebar.ctrl
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Label {
                objectName: "teksSiap"
                Layout.fillWidth: true
                text: sidebar.model ? sidebar.model.teksSiap : ""
                font: Tema.teks.statusSidebar
                color: Tema.tok.textSecondary
            }
            Label {
                objectName: "teksTerkirim"
                visible: text !== ""
                text: sidebar.model ? sidebar.model.teksTerkirim : ""
                font: Tema.teks.statusSidebar
                color: Tema.tok.success
            }
        }
        Progres {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            tinggi: 5
            model: sidebar.model
        }

        ListView {
            id: daftar
            objectName: "daftarPenjualan"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 12
            clip: true
            spacing: 2
            boundsBehavior: Flickable.StopAtBounds
            model: sidebar.model
            currentIndex: sidebar.model ? sidebar.model.sekarang : -1
            highlightFollowsCurrentItem: false
            keyNavigationEnabled: false
            ScrollBar.vertical: ScrollBar { }
            reuseItems: true
            onCurrentIndexChanged: if (visible) positionViewAtIndex(currentIndex, ListView.Contain)
            onVisibleChanged: if (visible) positionViewAtIndex(currentIndex, ListView.Contain)
            delegate: SidebarItem {
                width: daftar.width
                onDipilih: sidebar.ctrl.pilihPenjualan(index)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: Tema.tok.hairline
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.topMargin: 14
            spacing: 2
            Label {
                text: "Total nilai penjualan"
                font: Tema.teks.bodySmall
                color: Tema.tok.textTertiary
            }
            AngkaAnimasi {
                objectName: "totalSidebar"
                Layout.fillWidth: true
                nilai: sidebar.model ? sidebar.model.total : 0
                font: Tema.teks.angkaUbin
                color: Tema.tok.accentText
                wrapMode: Text.Wrap
            }
            Button {
                id: tombolKirim
                objectName: "tombolKirimSemua"
                Layout.fillWidth: true
                Layout.topMargin: 10
                highlighted: true
                enabled: sidebar.ctrl ? sidebar.ctrl.kirimAktif : false
                text: sidebar.ctrl ? sidebar.ctrl.labelKirim : ""
                icon.name: sidebar.ctrl && sidebar.ctrl.mengirim ? "" : "\ue5d8"
                ToolTip.visible: hovered && enabled
                ToolTip.text: "Kirim semua penjualan ke Nexora"
                onClicked: sidebar.ctrl.kirimSemua()
                BusyIndicator {
                    visible: sidebar.ctrl ? sidebar.ctrl.mengirim : false
                    running: visible
                    width: 18
                    height: 18
                    warna: Tema.tok.textTertiary
                    anchors.verticalCenter: parent.verticalCenter
                    x: parent.contentItem.x + (parent.contentItem.width - parent.contentItem.implicitWidth) / 2 - width - 8
                }
            }
        }
    }

    // Compact mode.
    ColumnLayout {
        id: ringkas
        objectName: "sidebarRingkas"
        width: 76
        height: parent.height
        opacity: 0
        visible: opacity > 0
        spacing: 0

        ToolButton {
            objectName: "tombolPerluas"
            visible: !sidebar.sempit
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 14
            icon.name: "\ueac3"
            rotation: 180
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Perluas panel (Ctrl+B)"
            Accessible.name: "Perluas panel"
            onClicked: sidebar.ctrl.toggleSidebar()
        }
        Progres {
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            tinggi: 4
            model: sidebar.model
        }
        ListView {
            id: daftarRingkas
            objectName: "daftarRingkas"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 10
            clip: true
            spacing: 6
            boundsBehavior: Flickable.StopAtBounds
            model: sidebar.model
            currentIndex: sidebar.model ? sidebar.model.sekarang : -1
            highlightFollowsCurrentItem: false
            keyNavigationEnabled: false
            reuseItems: true
            // Hidden while the panel is wide: it scrolls to the current sale when it is shown.
            onCurrentIndexChanged: if (visible) positionViewAtIndex(currentIndex, ListView.Contain)
            onVisibleChanged: if (visible) positionViewAtIndex(currentIndex, ListView.Contain)
            delegate: ItemRingkas {
                width: daftarRingkas.width
                onDipilih: sidebar.ctrl.pilihPenjualan(index)
            }
        }
        RoundButton {
            id: kirimRingkas
            objectName: "tombolKirimRingkas"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            Layout.bottomMargin: 18
            implicitWidth: 48
            implicitHeight: 48
            enabled: sidebar.ctrl ? sidebar.ctrl.kirimAktif : false
            focusPolicy: Qt.StrongFocus
            Accessible.name: sidebar.ctrl ? sidebar.ctrl.tooltipKirimRingkas : ""
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: sidebar.ctrl ? sidebar.ctrl.tooltipKirimRingkas : ""
            onClicked: sidebar.ctrl.kirimSemua()
            Keys.onReturnPressed: clicked()
            background: Rectangle {
                radius: width / 2
                color: kirimRingkas.enabled ? Tema.tok.accent : Tema.tok.fill
                border.width: kirimRingkas.visualFocus ? 2 : 0
                border.color: Tema.tok.text
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: "#ffffff"
                    opacity: kirimRingkas.down ? 0.16 : (kirimRingkas.hovered ? 0.08 : 0)
                }
            }
            contentItem: Item {
                Ikon {
                    anchors.centerIn: parent
                    visible: !(sidebar.ctrl && sidebar.ctrl.mengirim)
                    nama: "\ue5d8"
                    ukuran: 22
                    color: kirimRingkas.enabled ? Tema.tok.onAccent : Tema.tok.textTertiary
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: sidebar.ctrl ? sidebar.ctrl.mengirim : false
                    running: visible
                    warna: Tema.tok.textTertiary
                }
            }
        }
    }

    // `_Progres`: the share of complete sales, in success once every sale is complete.
    component Progres: Item {
        id: progres
        property var model: null
        property real tinggi: 5
        property real nilai: model ? model.progress : 0
        implicitHeight: tinggi
        Behavior on nilai {
            NumberAnimation { duration: Gaya.lambat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Tema.tok.fill
        }
        Rectangle {
            objectName: "isiProgres"
            width: parent.width * Math.max(0, Math.min(1, progres.nilai))
            height: parent.height
            radius: height / 2
            color: progres.model && progres.model.semuaSiap ? Tema.tok.success : Tema.tok.accent
        }
    }

    // `_StatusSimpan`: a failed save, offline since, not saved yet, or the time of the last save; changes cross-fade.
    component StatusSimpan: Item {
        id: status
        property PenjualanFormController ctrl
        readonly property string teks: ctrl ? ctrl.statusSimpanTeks : ""
        readonly property string jenis: ctrl ? ctrl.statusSimpanIkon : ""
        readonly property color warna: ctrl ? Tema.tok[ctrl.statusSimpanWarna] : Tema.tok.textTertiary
        implicitHeight: 20
        // Read from the controller itself: the readonly copies may not have followed yet.
        function isi(baris) {
            baris.teks = ctrl ? ctrl.statusSimpanTeks : ""
            baris.ikon = ikonDari(ctrl ? ctrl.statusSimpanIkon : "")
            baris.warna = ctrl ? Tema.tok[ctrl.statusSimpanWarna] : Tema.tok.textTertiary
        }
        function ikonDari(j) {
            if (j === "gagal")
                return "\ue000"
            return j === "offline" ? "\ue2c1" : (j === "tersimpan" ? "\ue2bf" : "\ue161")
        }
        onTeksChanged: {
            lama.teks = baru.teks
            lama.ikon = baru.ikon
            lama.warna = baru.warna
            lama.opacity = 1
            isi(baru)
            baru.opacity = 0
            silang.restart()
        }
        onJenisChanged: isi(baru)
        onWarnaChanged: isi(baru)
        Component.onCompleted: {
            isi(baru)
            baru.opacity = 1
        }
        ParallelAnimation {
            id: silang
            NumberAnimation { target: lama; property: "opacity"; to: 0; duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
            NumberAnimation { target: baru; property: "opacity"; to: 1; duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
        }
        BarisStatus { id: lama; opacity: 0 }
        BarisStatus { id: baru; objectName: "statusSimpan" }
    }
    component BarisStatus: Row {
        property string teks
        property string ikon
        property color warna
        readonly property alias text: label.text
        spacing: 6
        height: 20
        Ikon { anchors.verticalCenter: parent.verticalCenter; nama: parent.ikon; ukuran: 15; color: parent.warna }
        Label {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: parent.teks
            font: Tema.teks.bodySmall
            color: parent.warna
        }
    }

    // `_Bulatan`: the number bubble of a sale.
    component Bulatan: Rectangle {
        id: bulatan
        property int nomor
        property bool terkirim
        property bool sekarang
        property bool cincin
        property color warnaCincin
        property real ukuran: 32
        // False while a reused row takes another sale's values: those are simply there.
        property bool gerak: true
        implicitWidth: ukuran
        implicitHeight: ukuran
        radius: ukuran / 2
        color: terkirim ? Tema.tok.success : (sekarang ? Tema.tok.accent : Tema.tok.fill)
        Behavior on color { enabled: bulatan.gerak; ColorAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            visible: bulatan.cincin && !bulatan.terkirim && !bulatan.sekarang
            border.width: 2
            border.color: Kit.alfa(bulatan.warnaCincin, 0.9)
        }
        Ikon {
            anchors.centerIn: parent
            visible: bulatan.terkirim
            nama: "check"
            ukuran: bulatan.ukuran * 0.55
            color: "#ffffff"
        }
        Label {
            anchors.centerIn: parent
            visible: !bulatan.terkirim
            text: bulatan.nomor
            font: bulatan.ukuran > 36 ? Tema.teks.stepper : Tema.teks.angkaTegasKecil
            color: bulatan.sekarang ? Tema.tok.onAccent : Tema.tok.textSecondary
        }
    }

    // `_SidebarItem`: bubble, title and unit line, and the state pill (a spinner while sending).
    component SidebarItem: AbstractButton {
        id: item
        required property int index
        required property int nomor
        required property string judul
        required property string subjudul
        required property string label
        required property string warna
        required property bool sekarang
        required property bool mengirim
        required property bool terkirim
        required property bool cincin
        // The list reuses its rows: a row taken from the pool shows its new sale without motion.
        property bool _dariKolam: false
        signal dipilih()
        implicitHeight: Math.max(60, contentItem.implicitHeight + 14)
        hoverEnabled: true
        ListView.onPooled: _dariKolam = true
        ListView.onReused: _dariKolam = false
        focusPolicy: Qt.StrongFocus
        Accessible.name: judul + ", " + label
        onClicked: dipilih()
        Keys.onReturnPressed: dipilih()
        Keys.onSpacePressed: dipilih()

        background: Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            radius: 12
            color: item.sekarang ? Tema.tok.accentSoft
                 : item.hovered ? Kit.alfa(Tema.tok.fillStrong, 0.7) : "transparent"
            border.width: item.visualFocus ? 2 : 0
            border.color: Tema.tok.fokus
        }
        contentItem: RowLayout {
            spacing: 12
            Bulatan {
                Layout.leftMargin: 20
                nomor: item.nomor
                terkirim: item.terkirim
                sekarang: item.sekarang
                cincin: item.cincin
                warnaCincin: Tema.tok[item.warna]
                ukuran: 32
                gerak: !item._dariKolam
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.rightMargin: 20
                spacing: 1
                // The status sits beside the name, so the line under it, which may end in the
                // sale's amount, has the whole width.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        objectName: "judulItem"
                        Layout.fillWidth: true
                        text: item.judul
                        font: Tema.teks.titleSmall
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Item {
                        implicitWidth: item.mengirim ? 18 : pill.implicitWidth
                        implicitHeight: pill.implicitHeight
                        BusyIndicator {
                            anchors.centerIn: parent
                            visible: item.mengirim
                            running: visible
                            width: 18
                            height: 18
                        }
                        Pill {
                            id: pill
                            objectName: "pillStatus"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !item.mengirim
                            label: item.label
                            warna: Tema.tok[item.warna]
                            // A new label pops in: fade and grow from 85 %.
                            onLabelChanged: if (!item._dariKolam) muncul.restart()
                            ParallelAnimation {
                                id: muncul
                                NumberAnimation { target: pill; property: "opacity"; from: 0; to: 1; duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
                                NumberAnimation { target: pill; property: "scale"; from: 0.85; to: 1; duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
                            }
                        }
                    }
                }
                Label {
                    objectName: "subjudulItem"
                    Layout.fillWidth: true
                    text: item.subjudul
                    font: Tema.teks.angkaKeterangan
                    color: Tema.tok.textTertiary
                    // The line may end in the sale's amount: it wraps rather than cut it.
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    // `_ItemRingkas`: only the large bubble; its tooltip names the sale and its state.
    component ItemRingkas: AbstractButton {
        id: ringkasItem
        required property int index
        required property int nomor
        required property string warna
        required property string tooltip
        required property bool sekarang
        required property bool terkirim
        required property bool cincin
        property bool _dariKolam: false
        signal dipilih()
        objectName: "itemRingkas"
        ListView.onPooled: _dariKolam = true
        ListView.onReused: _dariKolam = false
        implicitHeight: 48
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: tooltip
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: tooltip
        onClicked: dipilih()
        Keys.onReturnPressed: dipilih()
        Keys.onSpacePressed: dipilih()
        background: Rectangle {
            anchors.centerIn: parent
            width: 46
            height: 46
            radius: 23
            color: ringkasItem.hovered && !ringkasItem.sekarang ? Kit.alfa(Tema.tok.fillStrong, 0.7) : "transparent"
            border.width: ringkasItem.visualFocus ? 2 : 0
            border.color: Tema.tok.fokus
        }
        contentItem: Item {
            Bulatan {
                anchors.centerIn: parent
                nomor: ringkasItem.nomor
                terkirim: ringkasItem.terkirim
                sekarang: ringkasItem.sekarang
                cincin: ringkasItem.cincin
                warnaCincin: Tema.tok[ringkasItem.warna]
                ukuran: 40
                gerak: !ringkasItem._dariKolam
            }
        }
    }
}
