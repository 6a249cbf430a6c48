import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Salvaro

// "Data Booking": the bookings stored in Nexora for a project and period, filtered, sorted and totalled.
Item {
    id: layar

    property BookingListController ctrl
    readonly property real sisi: ctrl ? ctrl.marginSisi(width) : 32
    readonly property var bagian: [3, 4, 3, 3, 2, 3, 2]
    readonly property real lebarTotal: Math.ceil(ukurTotal.advanceWidth) + 2
    // A short window (a laptop's 728 px without its taskbar) is for a page of bookings: the title,
    // filters and tiles tighten (the app bar already names the screen) and the rows get denser.
    readonly property bool pendek: height < 780 * Tema.skala
    readonly property real jarakBlok: pendek ? 6 : 16

    TextMetrics {
        id: ukurTotal
        font: Tema.teks.uangBaris
        text: layar.ctrl ? layar.ctrl.totalTerlebar : ""
    }

    function bukaRentang(awal, akhir, batasAwal, batasAkhir) {
        const d = komponenRentang.createObject(layar, {
            awal: awal, akhir: akhir, batasAwal: batasAwal, batasAkhir: batasAkhir
        })
        d.dipilih.connect(function (a, b) { layar.ctrl.terapkanRentang(a, b) })
        d.open()
    }

    // The search field has the keys once the screen is shown: typing finds a booking at once.
    StackView.onActivated: medanCari.forceActiveFocus()

    Keys.onEscapePressed: {
        if (drawer.opened)
            drawer.close()
        else if (layar.ctrl)
            layar.ctrl.tutup()
    }

    Connections {
        target: layar.ctrl
        function onMintaRentang(awal, akhir, batasAwal, batasAkhir) { layar.bukaRentang(awal, akhir, batasAwal, batasAkhir) }
        function onMintaDrawer() { drawer.open() }
    }

    Component { id: komponenRentang; DateRangeDialog { } }

    FileDialog {
        id: dialogEkspor
        objectName: "dialogEkspor"
        title: "Ekspor data booking"
        fileMode: FileDialog.SaveFile
        // Qt's dialog keeps "Open" on its accept button even when it saves.
        acceptLabel: "Simpan"
        defaultSuffix: "csv"
        nameFilters: ["CSV (*.csv)"]
        currentFolder: layar.ctrl ? layar.ctrl.folderEkspor : ""
        currentFile: currentFolder + "/" + (layar.ctrl ? layar.ctrl.namaEkspor : "booking.csv")
        onAccepted: layar.ctrl.ekspor(selectedFile)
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
        judul: "Data Booking"
        kembali: function () { layar.ctrl.tutup() }
    }

    // The title, filters and totals ride on the list's scroll position but live outside the list:
    // inside it they shared its keys with the rows, and a row that became current took them.
    // Before the list in the tree, so that Tab reaches them before the rows.
    Item {
        objectName: "wadahKepala"
        // Moves with the list: what it cuts off at the bottom is scrolled away, not lost.
        readonly property bool ikutGulir: true
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        z: 1

        Item {
            id: kepalaDaftar
            objectName: "kepalaDaftar"
            y: daftar.headerItem ? daftar.headerItem.y - daftar.contentY : 0
            width: daftar.width
            implicitHeight: kolom.implicitHeight
            height: implicitHeight

            ColumnLayout {
                id: kolom
                x: layar.sisi
                width: daftar.width - 2 * layar.sisi
                spacing: 0

                // Title row with the status line and the actions.
                RowLayout {
                    Layout.topMargin: layar.pendek ? 8 : 28
                    Layout.fillWidth: true
                    spacing: 10
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            visible: !layar.pendek
                            text: "Data Booking"
                            font: Tema.teks.headlineMedium
                        }
                        Label {
                            objectName: "statusBaris"
                            Layout.fillWidth: true
                            text: layar.ctrl ? layar.ctrl.statusBaris : ""
                            font: Tema.teks.bodyMedium
                            color: layar.ctrl && layar.ctrl.statusOffline ? Tema.tok.warning : Tema.tok.textSecondary
                            elide: Text.ElideRight
                        }
                    }
                    Button {
                        objectName: "tombolEkspor"
                        topPadding: layar.pendek ? 6 : 10
                        bottomPadding: topPadding
                        text: "Ekspor"
                        icon.name: "\ue2c4" // file_download
                        enabled: layar.ctrl ? layar.ctrl.bisaEkspor : false
                        onClicked: dialogEkspor.open()
                    }
                    Button {
                        id: tombolMuatUlang
                        objectName: "tombolMuatUlang"
                        text: layar.ctrl && layar.ctrl.memuat ? "Memuat…" : "Muat Ulang"
                        icon.name: layar.ctrl && layar.ctrl.memuat ? "" : "\ue5d5" // refresh
                        // Stays enabled while loading: a disabled button would hand its focus to the list.
                        enabled: layar.ctrl !== null
                        leftPadding: layar.ctrl && layar.ctrl.memuat ? 36 : 20
                        topPadding: layar.pendek ? 6 : 10
                        bottomPadding: topPadding
                        onClicked: if (!layar.ctrl.memuat) layar.ctrl.segarkan()
                        BusyIndicator {
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            visible: layar.ctrl ? layar.ctrl.memuat : false
                            running: visible
                        }
                    }
                }

                // The filter panel.
                Panel {
                    Layout.topMargin: layar.pendek ? layar.jarakBlok : 18
                    Layout.fillWidth: true
                    padding: layar.pendek ? 10 : 22
                    jarak: layar.pendek ? 8 : 14

                    Baris {
                        flex: [2, 3]
                        ColumnLayout {
                            spacing: 6
                            RowLayout {
                                visible: !layar.pendek
                                spacing: 6
                                BookingIkon { nama: "domain"; ukuran: 15; color: Tema.tok.textTertiary }
                                Label { text: "Proyek"; font: Tema.teks.labelMedium; color: Tema.tok.textSecondary }
                            }
                            ComboBox {
                                id: pilihProyek
                                objectName: "pilihProyek"
                                Layout.fillWidth: true
                                Layout.preferredHeight: medanCari.height
                                font: Tema.teks.medanHint
                                background: Rectangle {
                                    radius: 12
                                    color: Tema.tok.fill
                                    border.width: pilihProyek.activeFocus ? 2 : 0
                                    border.color: Tema.tok.fokus
                                }
                                contentItem: Label {
                                    leftPadding: 14
                                    rightPadding: pilihProyek.indicator.width + 8
                                    text: pilihProyek.displayText
                                    font: pilihProyek.font
                                    color: Tema.tok.text
                                    verticalAlignment: Text.AlignVCenter
                                    elide: Text.ElideRight
                                }
                                indicator: BookingIkon {
                                    x: pilihProyek.width - width - 12
                                    y: (pilihProyek.height - height) / 2
                                    nama: "expand_more"
                                    color: Tema.tok.textSecondary
                                }
                                model: layar.ctrl ? layar.ctrl.proyekNama : []
                                currentIndex: layar.ctrl ? layar.ctrl.proyekIndeks : 0
                                onActivated: function (i) { layar.ctrl.pilihProyek(i) }
                            }
                        }
                        ColumnLayout {
                            spacing: 6
                            RowLayout {
                                visible: !layar.pendek
                                spacing: 6
                                BookingIkon { nama: "search"; ukuran: 15; color: Tema.tok.textTertiary }
                                Label { text: "Cari"; font: Tema.teks.labelMedium; color: Tema.tok.textSecondary }
                            }
                            TextField {
                                id: medanCari
                                objectName: "medanCari"
                                // Heard by the label above it, not by its placeholder.
                                Accessible.name: "Cari"
                                Layout.fillWidth: true
                                topPadding: layar.pendek ? 9 : 15
                                bottomPadding: topPadding
                                Layout.preferredHeight: layar.pendek ? 44 : implicitHeight
                                placeholderText: "No. booking, nama, HP, blok, atau marketing"
                                text: layar.ctrl ? layar.ctrl.cari : ""
                                onTextEdited: layar.ctrl.cari = text
                                // Down goes from the query to the first booking it found.
                                Keys.onDownPressed: {
                                    if (daftar.count === 0)
                                        return
                                    daftar.currentIndex = 0
                                    daftar.positionViewAtIndex(0, ListView.Contain)
                                    daftar.forceActiveFocus()
                                }
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        Label {
                            Layout.preferredWidth: 56
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: layar.pendek ? 6 : 8
                            text: "Periode"
                            font: Tema.teks.labelMedium
                            color: Tema.tok.textTertiary
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: layar.ctrl ? layar.ctrl.periodeChips : []
                                delegate: BookingChip {
                                    required property var modelData
                                    required property int index
                                    objectName: "chipPeriode" + index
                                    implicitHeight: layar.pendek ? 30 : 34
                                    text: modelData.label
                                    ikon: modelData.ikon
                                    dipilih: modelData.dipilih
                                    onClicked: layar.ctrl.pilihPeriode(index)
                                }
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        Label {
                            Layout.preferredWidth: 56
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: layar.pendek ? 6 : 8
                            text: "Status"
                            font: Tema.teks.labelMedium
                            color: Tema.tok.textTertiary
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                // A count, not the chips: the chips stay while their figures follow
                                // each keystroke (a new list would build every chip again).
                                model: layar.ctrl ? layar.ctrl.statusChips.length : 0
                                delegate: BookingChip {
                                    required property int index
                                    readonly property var chip: layar.ctrl ? layar.ctrl.statusChips[index]
                                                                           : ({ label: "", jumlah: 0, dipilih: false })
                                    objectName: "chipStatus" + index
                                    implicitHeight: layar.pendek ? 30 : 34
                                    text: chip.label
                                    jumlah: Kit.ribuan(chip.jumlah)
                                    dipilih: chip.dipilih
                                    onClicked: layar.ctrl.pilihStatus(index - 1)
                                }
                            }
                            Item {
                                visible: layar.ctrl ? layar.ctrl.caraBayarOpsi.length > 0 : false
                                width: 17
                                height: layar.pendek ? 30 : 34
                                Rectangle { anchors.centerIn: parent; width: 1; height: 22; color: Tema.tok.hairline }
                            }
                            Repeater {
                                model: layar.ctrl ? layar.ctrl.caraBayarOpsi : []
                                delegate: BookingChip {
                                    required property string modelData
                                    implicitHeight: layar.pendek ? 30 : 34
                                    text: modelData
                                    dipilih: layar.ctrl.caraBayarDipilih === modelData
                                    onClicked: layar.ctrl.pilihCaraBayar(modelData)
                                }
                            }
                        }
                    }
                }

                // The summary tiles, the total twice as wide as each count. Widths come from the
                // width the column gives this row, never from the tiles themselves: a layout that
                // sizes itself from its tiles' widths has no width to share out at first.
                Item {
                    Layout.topMargin: layar.jarakBlok
                    Layout.fillWidth: true
                    implicitHeight: ubinRingkasan.implicitHeight
                    Row {
                        id: ubinRingkasan
                        objectName: "ubinRingkasan"
                        readonly property real satuan: Math.max(0, (width - 3 * spacing) / 5)
                        width: parent.width
                        spacing: 12
                        BookingUbin {
                            ringkas: layar.pendek
                            width: ubinRingkasan.satuan
                            label: "Jumlah Booking"
                            ikon: "receipt"
                            nilai: layar.ctrl ? layar.ctrl.jumlahBooking : 0
                        }
                        BookingUbin {
                            ringkas: layar.pendek
                            width: 2 * ubinRingkasan.satuan
                            label: "Total Nilai Penjualan"
                            ikon: "payments"
                            sorot: true
                            formatter: Kit.rupiah
                            nilai: layar.ctrl ? layar.ctrl.totalNilai : 0
                        }
                        BookingUbin {
                            ringkas: layar.pendek
                            width: ubinRingkasan.satuan
                            label: "Booking Aktif"
                            ikon: "pending_actions"
                            warna: Tema.tok.accentText
                            nilai: layar.ctrl ? layar.ctrl.bookingAktif : 0
                        }
                        BookingUbin {
                            ringkas: layar.pendek
                            width: ubinRingkasan.satuan
                            label: "Kontrak"
                            ikon: "task_alt"
                            warna: Tema.tok.success
                            nilai: layar.ctrl ? layar.ctrl.jumlahKontrak : 0
                        }
                    }
                }

                BookingJudulTabel {
                    id: judulTabel
                    Layout.topMargin: layar.jarakBlok
                    Layout.fillWidth: true
                    lebarTotal: layar.lebarTotal
                    kolom: layar.ctrl ? layar.ctrl.kolomList : []
                    urut: layar.ctrl ? layar.ctrl.kolom : 0
                    turun: layar.ctrl ? layar.ctrl.turun : true
                    onKlik: function (i) { layar.ctrl.klikKolom(i) }
                }
            }
        }
    }

    ListView {
        id: daftar
        objectName: "daftarBooking"
        // The row the keys are on is what a screen reader (and a window journey) hears.
        Accessible.name: currentItem ? currentItem.nomor + ", " + currentItem.konsumen : "Daftar booking"
        Accessible.role: Accessible.List
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: layar.ctrl ? layar.ctrl.model : null
        cacheBuffer: 320
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        // Set by the user's first scroll; until then the page stays at its top.
        property bool digulir: false
        onMovementStarted: digulir = true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        Keys.onReturnPressed: if (currentIndex >= 0) layar.ctrl.buka(currentIndex)
        Keys.onEnterPressed: if (currentIndex >= 0) layar.ctrl.buka(currentIndex)
        // Up from the first row goes back to the query.
        Keys.onUpPressed: event => {
            if (currentIndex <= 0) {
                medanCari.forceActiveFocus()
                positionViewAtBeginning()
            } else {
                event.accepted = false
            }
        }

        // The page scrolls as one: this keeps room for the title, filters and totals, which sit
        // outside the list (see kepalaDaftar) so that rows never take the keys from them.
        header: Item {
            width: daftar.width
            height: kepalaDaftar.implicitHeight
            // The header grows once projects, chips and totals arrive (and when chips wrap); a
            // list view keeps its old offset then, which would cut the title off.
            onHeightChanged: if (!daftar.digulir) Qt.callLater(daftar.positionViewAtBeginning)
        }

        delegate: BookingBaris {
            x: layar.sisi
            width: daftar.width - 2 * layar.sisi
            bagian: layar.bagian
            lebarTotal: layar.lebarTotal
            ringkas: layar.pendek
            terakhir: index === daftar.count - 1
            onClicked: {
                daftar.currentIndex = index
                layar.ctrl.buka(index)
            }
        }

        footer: Item {
            width: daftar.width
            implicitHeight: badan.implicitHeight + 40

            ColumnLayout {
                id: badan
                x: layar.sisi
                width: daftar.width - 2 * layar.sisi
                spacing: 0
                readonly property bool gagal: layar.ctrl ? (!layar.ctrl.adaDaftar && layar.ctrl.galat !== "") : false
                readonly property bool menunggu: layar.ctrl ? (!layar.ctrl.adaDaftar && !gagal) : true

                Repeater {
                    model: badan.menunggu ? 8 : 0
                    delegate: BookingMemuat {
                        required property int index
                        objectName: "barisMemuat"
                        Layout.fillWidth: true
                        bagian: layar.bagian
                        terakhir: index === 7
                    }
                }
                Rectangle {
                    visible: !badan.menunggu && daftar.count === 0
                    Layout.fillWidth: true
                    implicitHeight: blok.implicitHeight
                    color: Tema.tok.surface
                    radius: 18
                    Rectangle { width: parent.width; height: 18; color: Tema.tok.surface }
                    BookingKosong {
                        id: blok
                        objectName: "blokKosong"
                        width: parent.width
                        ikon: badan.gagal ? "cloud_off" : (layar.ctrl && layar.ctrl.daftarKosong ? "inbox" : "search_off")
                        judul: badan.gagal ? "Gagal memuat data booking"
                             : (layar.ctrl && layar.ctrl.daftarKosong ? "Tidak ada booking" : "Tidak ada yang cocok")
                        pesan: badan.gagal ? layar.ctrl.galat
                             : (layar.ctrl && layar.ctrl.daftarKosong ? "Belum ada booking pada proyek & periode ini."
                                                                      : "Ubah kata kunci atau filter status.")
                        tombol: badan.gagal ? "Coba lagi" : ""
                        onDiklik: layar.ctrl.segarkan()
                    }
                }
            }
        }
    }

    // The table header stays at the top while the rows scroll under it.
    BookingJudulTabel {
        id: judulSemat
        objectName: "judulSemat"
        visible: kepalaDaftar.y + judulTabel.y < 0
        anchors.top: header.bottom
        x: layar.sisi
        width: layar.width - 2 * layar.sisi
        lebarTotal: layar.lebarTotal
        kolom: layar.ctrl ? layar.ctrl.kolomList : []
        urut: layar.ctrl ? layar.ctrl.kolom : 0
        turun: layar.ctrl ? layar.ctrl.turun : true
        onKlik: function (i) { layar.ctrl.klikKolom(i) }
    }

    BookingDrawer {
        id: drawer
        objectName: "drawerDetail"
        parent: Overlay.overlay
        ctrl: layar.ctrl ? layar.ctrl.detail : null
        // The keys go back to the row the booking was opened from as soon as the drawer starts to
        // close: handed back once it has slid out, they were taken from wherever the user went meanwhile.
        onAboutToHide: daftar.forceActiveFocus()
    }

    // "<number> disalin." for the 2 seconds the controller keeps it.
    Rectangle {
        objectName: "pesanSalin"
        // The text stays while the message fades out, so the box does not shrink empty first.
        readonly property string pesan: layar.ctrl ? layar.ctrl.detail.pesanSalin : ""
        onPesanChanged: if (pesan !== "") teksSalin.text = pesan
        parent: Overlay.overlay
        z: 1001
        visible: opacity > 0
        opacity: pesan !== "" ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
        width: Math.min(480, teksSalin.implicitWidth + 32)
        height: teksSalin.implicitHeight + 28
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height - 24 : 0
        radius: 12
        color: Tema.tok.gelembung
        Label {
            id: teksSalin
            anchors.centerIn: parent
            font: Tema.teks.bodyMedium
            color: "#ffffff"
        }
    }
}
