import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// "Penjualan": unit and payment method, selling price and down payment of one sale. Every figure
// is read from the sale; every field change calls one operation of the sale through the controller.
ColumnLayout {
    id: tab

    property FormCtx ctx
    readonly property var input: ctx ? ctx.input : null
    readonly property bool locked: ctx ? ctx.locked : true
    readonly property bool validasi: ctx ? ctx.tampilMasalah : false

    function _validasiPicker() {
        if (validasi)
            fieldUnit.validasi()
        else
            fieldUnit.galat = ""
    }

    spacing: 16
    onValidasiChanged: _validasiPicker()
    Component.onCompleted: _validasiPicker()

    TabPenjualanController {
        id: ctl
        ctx: tab.ctx
        onDiperbarui: tab._validasiPicker()
    }

    Component {
        id: pilihUnit
        UnitPicker { picker: ctl.pickerUnit() }
    }

    Panel {
        objectName: "panelUnit"
        Layout.fillWidth: true
        judul: "Unit & Cara Pembayaran"
        ikon: Glif.house
        padding: 22
        jarak: 14

        Baris {
            flex: [3, 2]
            PickerField {
                id: fieldUnit
                objectName: "fieldUnit"
                label: "No. Unit *"
                nilai: ctl.unitTeks
                hint: ctl.hintUnit
                ikon: Glif.home
                onTap: ctl.bisaPilihUnit ? function () {
                    Dialogs.tampilDialog(pilihUnit, tab, { selesai: function () { tab._validasiPicker() } })
                } : null
                validator: function () { return ctl.galatUnit }
            }
            PilihanDropdown {
                objectName: "caraBayar"
                label: "Cara Pembayaran *"
                ikon: Glif.bank
                opsi: ctl.opsiCaraBayar
                nilai: ctl.caraBayarId
                bantuan: ctl.bantuanCaraBayar
                enabled: ctl.caraBayarAktif
                galat: tab.validasi ? ctl.galatCaraBayar : ""
                onDipilih: (id) => ctl.pilihCaraBayar(id)
            }
        }

        Muncul {
            objectName: "areaKartuUnit"
            Layout.fillWidth: true
            isi: ctl.kartuUnit.id !== undefined ? kartuUnit : null
            kunci: ctl.kartuUnit.id || ""
        }
    }

    Baris {
        objectName: "barisPanel"
        spacing: 16
        Panel {
            objectName: "panelHarga"
            judul: "Harga Jual"
            ikon: Glif.sell
            padding: 22
            jarak: 14
            aksi: ctl.aksiHarga === "ulang" ? tab._tombolUlangHarga : (ctl.aksiHarga === "muat" ? tab._putarHarga : null)

            MedanUang {
                objectName: "hargaStandar"
                Layout.fillWidth: true
                field: tab.input ? tab.input.hargaStandar : null
                judul: "Harga Standar"
                wajibIsi: true
                helper: ctl.bantuanHarga
                locked: tab.locked
                validasi: tab.validasi
                validator: function () { return ctl.galatHargaStandar }
                onBerubahTeks: ctl.hitungUlangPersen()
            }
            MedanUang {
                objectName: "tambahan"
                Layout.fillWidth: true
                field: tab.input ? tab.input.tambahan : null
                judul: "Tambahan Biaya"
                locked: tab.locked
                onBerubahTeks: ctl.hitungUlangPersen()
            }
            Baris {
                flex: [2, 3]
                MedanPersen {
                    objectName: "diskonPersen"
                    field: tab.input ? tab.input.diskonPersen : null
                    judul: "Diskon"
                    locked: tab.locked
                    onBerubahTeks: ctl.diskonDariPersen()
                }
                MedanUang {
                    objectName: "diskon"
                    field: tab.input ? tab.input.diskon : null
                    judul: "Nilai Diskon"
                    locked: tab.locked
                    validasi: tab.validasi
                    validator: function () { return ctl.galatDiskon }
                    onBerubahTeks: ctl.diskonKePersen()
                }
            }
            Rectangle {
                objectName: "barisPpn"
                Layout.fillWidth: true
                implicitHeight: 56
                radius: 12
                color: Tema.tok.fill
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 14
                    spacing: 10
                    Label {
                        text: "PPN"
                        font: Tema.teks.labelLarge
                        color: Tema.tok.text
                    }
                    Switch {
                        objectName: "saklarPpn"
                        checked: tab.input ? tab.input.ppnAktif : false
                        enabled: !tab.locked
                        Accessible.name: "PPN"
                        onToggled: ctl.setPpnAktif(checked)
                    }
                    Item { Layout.fillWidth: true }
                    TextField {
                        id: ppnPersen
                        objectName: "ppnPersen"
                        visible: tab.input ? tab.input.ppnAktif : false
                        Layout.preferredWidth: 90
                        implicitHeight: 40
                        topPadding: 8
                        bottomPadding: 8
                        horizontalAlignment: TextInput.AlignRight
                        akhiran: "%"
                        enabled: !tab.locked
                        Accessible.name: "Persen PPN"
                        Accessible.description: ctl.galatPpn
                        readonly property var sumber: tab.input ? tab.input.ppnPersen : null
                        Component.onCompleted: text = sumber ? sumber.text : ""
                        // Another sale: its text, without the undo steps typed into the last one.
                        onSumberChanged: {
                            const t = sumber ? sumber.text : ""
                            text = t + " "
                            text = t
                        }
                        onTextEdited: {
                            if (tab.input)
                                tab.input.ppnPersen.text = text
                            ctl.hitungUlangPersen()
                        }
                        Connections {
                            target: tab.input ? tab.input.ppnPersen : null
                            function onTextChanged() {
                                if (ppnPersen.text !== tab.input.ppnPersen.text)
                                    ppnPersen.text = tab.input.ppnPersen.text
                            }
                        }
                    }
                    Label {
                        objectName: "nomPpn"
                        text: Kit.rupiah(tab.input ? tab.input.nomPpn : 0)
                        font: Tema.teks.angka
                        color: tab.input && tab.input.ppnAktif ? Tema.tok.text : Tema.tok.textTertiary
                    }
                }
            }
            Label {
                objectName: "galatPpn"
                Layout.fillWidth: true
                Layout.topMargin: -8
                visible: text !== ""
                text: ctl.galatPpn
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                font: Tema.teks.bodySmall
                color: Tema.tok.danger
            }
            SummaryRow {
                objectName: "subtotal"
                Layout.fillWidth: true
                label: "Subtotal"
                nilai: tab.input ? tab.input.subtotal : 0
            }
            MedanUang {
                objectName: "biayaLain"
                Layout.fillWidth: true
                field: tab.input ? tab.input.biayaLain : null
                judul: "Biaya / Potongan Lainnya"
                helper: "Ditambahkan ke total harga jual"
                locked: tab.locked
                onBerubahTeks: ctl.hitungUlangPersen()
            }
            SummaryRow {
                objectName: "totalHargaJual"
                Layout.fillWidth: true
                label: "Total Harga Jual"
                tegas: true
                nilai: ctl.totalHargaJual
            }
        }

        Panel {
            objectName: "panelUangMuka"
            judul: "Uang Muka & Booking Fee"
            ikon: Glif.payments
            padding: 22
            jarak: 14

            Baris {
                flex: [2, 3]
                MedanPersen {
                    objectName: "umPersen"
                    field: tab.input ? tab.input.umPersen : null
                    judul: "Uang Muka"
                    locked: tab.locked
                    onBerubahTeks: ctl.umDariPersen()
                }
                MedanUang {
                    objectName: "uangMuka"
                    field: tab.input ? tab.input.uangMuka : null
                    judul: "Nilai Uang Muka"
                    locked: tab.locked
                    validasi: tab.validasi
                    validator: function () { return ctl.galatUangMuka }
                    onBerubahTeks: ctl.umKePersen()
                }
            }
            MedanUang {
                objectName: "diskonUm"
                Layout.fillWidth: true
                field: tab.input ? tab.input.diskonUm : null
                judul: "Diskon Uang Muka"
                locked: tab.locked
                validasi: tab.validasi
                validator: function () { return ctl.galatDiskonUm }
                onBerubahTeks: ctl.berubah()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Label {
                    text: "Status Booking Fee *"
                    font: Tema.teks.labelKecil
                    color: Tema.tok.textSecondary
                }
                Segmented {
                    objectName: "statusBookingFee"
                    Layout.fillWidth: true
                    model: [{ label: "Termasuk harga jual" }, { label: "Tidak termasuk" }]
                    indeks: tab.input && !tab.input.bookingFeeTermasuk ? 1 : 0
                    enabled: !tab.locked
                    onDipilih: (i) => ctl.setBookingFeeTermasuk(i === 0)
                }
            }
            MedanUang {
                objectName: "bookingFee"
                Layout.fillWidth: true
                field: tab.input ? tab.input.bookingFee : null
                judul: "Nilai Booking Fee"
                helper: ctl.bantuanBookingFee
                locked: tab.locked
                validasi: tab.validasi
                validator: function () { return ctl.galatBookingFee }
                onBerubahTeks: ctl.berubah()
            }
            SummaryRow {
                objectName: "sisaUm"
                Layout.fillWidth: true
                label: "Sisa Uang Muka"
                nilai: tab.input ? tab.input.sisaUm : 0
                warna: tab.input && tab.input.sisaUm < 0 ? Tema.tok.danger : "transparent"
            }
            SummaryRow {
                objectName: "sisaAngsuran"
                Layout.fillWidth: true
                label: ctl.labelSisaAngsuran
                nilai: tab.input ? tab.input.sisaAngsuran : 0
            }
            SummaryRow {
                objectName: "sisaBayar"
                Layout.fillWidth: true
                label: "Nilai Sisa yang Harus Dibayar"
                tegas: true
                nilai: tab.input ? tab.input.sisaBayar : 0
            }
            MedanTeksPanjang {
                objectName: "keterangan"
                Layout.fillWidth: true
                field: tab.input ? tab.input.keterangan : null
                judul: "Keterangan"
                ikon: Glif.notes
                maxLines: 2
                locked: tab.locked
                onBerubahTeks: ctl.berubah()
            }
        }
    }

    property Item _tombolUlangHarga: ToolButton {
        objectName: "ulangHarga"
        visible: ctl.aksiHarga === "ulang"
        icon.name: Glif.refresh
        ToolTip.visible: hovered
        ToolTip.text: "Ambil ulang harga"
        Accessible.name: "Ambil ulang harga"
        onClicked: ctl.muatHarga()
    }
    property Item _putarHarga: BusyIndicator {
        visible: ctl.aksiHarga === "muat"
        running: visible
        implicitWidth: 22
        implicitHeight: 22
    }

    Component {
        id: kartuUnit
        Rectangle {
            id: kartu
            // The card keeps the unit it was made for: while it fades out for another unit it must not
            // show the new one. The controller rebuilds its map on every keystroke; that is no change.
            property var u: ({})
            objectName: "kartuUnit"
            Component.onCompleted: u = ctl.kartuUnit
            implicitHeight: Math.max(isiKartu.implicitHeight + 28, 96)
            radius: 16
            color: Tema.tok.fill
            Connections {
                target: ctl
                function onDiperbarui() {
                    if (ctl.kartuUnit.id === kartu.u.id)
                        kartu.u = ctl.kartuUnit
                }
            }

            Rectangle {
                id: lencana
                objectName: "lencanaKartu"
                x: 12
                y: 12
                width: 88
                height: parent.height - 24
                radius: 12
                color: Tema.tok.accent
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 12
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "BLOK"
                        font: Tema.teks.labelMini
                        color: Kit.alfa(Tema.tok.onAccent, 0.7)
                    }
                    Label {
                        objectName: "blokKartu"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: kartu.u.blok || ""
                        font: Tema.teks.blokKartu
                        color: Tema.tok.onAccent
                        elide: Text.ElideRight
                    }
                }
            }
            ColumnLayout {
                id: isiKartu
                anchors.left: lencana.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        width: Math.min(implicitWidth, parent.width)
                        text: kartu.u.judul || ""
                        font: Tema.teks.judulKartu
                        color: Tema.tok.text
                        elide: Text.ElideRight
                    }
                    Repeater {
                        model: kartu.u.tags || []
                        TagChip {
                            required property var modelData
                            tag: modelData
                        }
                    }
                }
                Baris {
                    flex: [1, 1, 1, 2]
                    InfoTile { label: "LB / LT"; nilai: kartu.u.luas || "" }
                    InfoTile { label: "Jenis"; nilai: kartu.u.jenis || "" }
                    InfoTile { label: "Kategori"; nilai: kartu.u.kategori || "" }
                    InfoTile { label: "Harga Standar Unit"; nilai: kartu.u.harga || ""; tegas: true; uang: true }
                }
            }
        }
    }
}
