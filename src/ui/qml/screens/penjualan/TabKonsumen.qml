import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// "Data Konsumen": identity, profession and addresses, marketing and coordinator of one sale.
ColumnLayout {
    id: tab

    property FormCtx ctx
    readonly property var input: ctx ? ctx.input : null
    readonly property bool locked: ctx ? ctx.locked : true
    readonly property bool validasi: ctx ? ctx.tampilMasalah : false

    // Picker fields validate only while problems are shown, on every change of the sale.
    function _validasiPicker() {
        for (const f of [fieldMarketing, fieldKoordinator]) {
            if (validasi)
                f.validasi()
            else
                f.galat = ""
        }
    }
    // `sesudah` runs once the dialog is gone, when the focus it hands back may have nowhere to go.
    function _buka(komponen, sesudah) {
        Dialogs.tampilDialog(komponen, tab, {
            selesai: function () {
                tab._validasiPicker()
                if (sesudah)
                    Qt.callLater(sesudah)
            }
        })
    }
    // The control that took a pressed control's place gets the keys, as if Tab had gone there.
    function _fokusKe(item) {
        Qt.callLater(() => {
            // Never from behind a dialog that opened meanwhile.
            const atas = tab.Overlay.overlay
            for (let i = 0; atas && i < atas.children.length; ++i)
                if (atas.children[i].visible)
                    return
            if (item.visible && item.enabled)
                item.forceActiveFocus(Qt.TabFocusReason)
        })
    }

    spacing: 16
    onValidasiChanged: _validasiPicker()
    Component.onCompleted: _validasiPicker()

    TabKonsumenController {
        id: ctl
        ctx: tab.ctx
        onDiperbarui: tab._validasiPicker()
    }

    Component {
        id: cariKonsumen
        SearchPicker { picker: ctl.pickerKonsumen() }
    }
    Component {
        id: cariMarketing
        SearchPicker { picker: ctl.pickerMarketing() }
    }
    Component {
        id: cariKoordinator
        SearchPicker { picker: ctl.pickerKoordinator() }
    }

    Baris {
        objectName: "barisPanel"
        spacing: 16
        Panel {
            objectName: "panelIdentitas"
            judul: "Identitas Konsumen"
            subjudul: ctl.subjudul
            ikon: Glif.badge
            padding: 22
            jarak: 14
            aksi: ctl.terhubung ? tab._tombolLepas : tab._tombolCari

            MedanTeks {
                objectName: "medanNama"
                Layout.fillWidth: true
                field: tab.input ? tab.input.nama : null
                judul: "Nama Konsumen"
                ikon: Glif.person
                wajibIsi: true
                locked: tab.locked
                validasi: tab.validasi
            }
            MedanTeks {
                objectName: "medanNik"
                Layout.fillWidth: true
                field: tab.input ? tab.input.nik : null
                judul: "Nomor Identitas (KTP, SIM, Paspor)"
                hint: "16 digit NIK"
                ikon: Glif.creditCard
                wajibIsi: true
                locked: tab.locked
                validasi: tab.validasi
            }
            Muncul {
                objectName: "nikTerdaftar"
                Layout.fillWidth: true
                isi: ctl.nikTerdaftar !== "" ? kotakNik : null
            }
            MedanTeks {
                id: medanHp
                objectName: "medanHp"
                Layout.fillWidth: true
                field: tab.input ? tab.input.hp : null
                judul: "Nomor Handphone"
                ikon: Glif.phone
                angka: true
                wajibIsi: true
                locked: tab.locked
                validasi: tab.validasi
            }
            Baris {
                MedanTeks {
                    objectName: "medanNpwp"
                    field: tab.input ? tab.input.npwp : null
                    judul: "NPWP"
                    ikon: Glif.receipt
                    angka: true
                    locked: tab.locked
                }
                MedanTeks {
                    objectName: "medanEmail"
                    field: tab.input ? tab.input.email : null
                    judul: "Email"
                    ikon: Glif.mail
                    locked: tab.locked
                }
            }
        }

        Panel {
            objectName: "panelProfesi"
            judul: "Profesi & Alamat"
            ikon: Glif.work
            padding: 22
            jarak: 14

            MedanSaran {
                objectName: "medanProfesi"
                Layout.fillWidth: true
                field: tab.input ? tab.input.profesi : null
                judul: "Profesi"
                wajibIsi: true
                locked: tab.locked
                validasi: tab.validasi
                saran: ctl.saring(ctl.saranProfesi, text)
                onBerubahTeks: ctl.berubah()
            }
            MedanSaran {
                objectName: "medanProfesiDesc"
                Layout.fillWidth: true
                field: tab.input ? tab.input.profesiDesc : null
                judul: "Deskripsi Profesi"
                locked: tab.locked
                saran: ctl.saring(ctl.saranDeskripsi, text)
                onBerubahTeks: ctl.berubah()
            }
            MedanTeksPanjang {
                objectName: "medanAlamat"
                Layout.fillWidth: true
                field: tab.input ? tab.input.alamat : null
                judul: "Alamat Sesuai Identitas"
                ikon: Glif.home
                maxLines: 3
                locked: tab.locked
            }
            MedanTeksPanjang {
                objectName: "medanAlamatSurat"
                Layout.fillWidth: true
                field: tab.input ? tab.input.alamatSurat : null
                judul: "Alamat Surat Menyurat"
                ikon: Glif.mailbox
                maxLines: 3
                locked: tab.locked
            }
            Button {
                objectName: "samaAlamat"
                Layout.alignment: Qt.AlignLeft
                flat: true
                text: "Sama dengan alamat identitas"
                icon.name: Glif.copy
                enabled: !tab.locked
                onClicked: ctl.samaAlamat()
            }
        }
    }

    Panel {
        objectName: "panelMarketing"
        Layout.fillWidth: true
        judul: "Marketing"
        subjudul: "Koordinator terisi otomatis dari atasan marketing"
        ikon: Glif.supportAgent
        padding: 22
        jarak: 14

        Baris {
            PickerField {
                id: fieldMarketing
                objectName: "fieldMarketing"
                label: "Nama Marketing *"
                nilai: ctl.marketingTeks
                hint: ctl.hintMarketing
                ikon: Glif.personPin
                onTap: ctl.bisaPilih ? function () { tab._buka(cariMarketing) } : null
                validator: function () { return ctl.galatMarketing }
            }
            PickerField {
                id: fieldKoordinator
                objectName: "fieldKoordinator"
                label: "Koordinator Marketing *"
                nilai: ctl.koordinatorTeks
                hint: ctl.hintKoordinator
                ikon: Glif.supervisor
                onTap: ctl.bisaPilih ? function () { tab._buka(cariKoordinator) } : null
                validator: function () { return ctl.galatKoordinator }
            }
        }
    }

    property Item _tombolLepas: Button {
        objectName: "tombolLepas"
        visible: ctl.terhubung
        flat: true
        text: "Lepas"
        icon.name: Glif.linkOff
        enabled: !tab.locked
        onClicked: {
            ctl.lepas()
            tab._fokusKe(tab._tombolCari)
        }
    }
    property Item _tombolCari: TombolTonal {
        objectName: "tombolCari"
        visible: !ctl.terhubung
        text: "Cari terdaftar"
        ikon: Glif.personSearch
        enabled: ctl.bisaPilih
        // A registered customer replaces this button by "Lepas", which then has the keys.
        onClicked: tab._buka(cariKonsumen, () => { if (ctl.terhubung) tab._fokusKe(tab._tombolLepas) })
    }

    Component {
        id: kotakNik
        Rectangle {
            implicitHeight: barisNik.implicitHeight + 16
            radius: 12
            color: Tema.tok.warningSoft
            RowLayout {
                id: barisNik
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 6
                spacing: 10
                Ikon {
                    nama: Glif.info
                    ukuran: 18
                    color: Tema.tok.warning
                }
                Label {
                    objectName: "teksNikTerdaftar"
                    Layout.fillWidth: true
                    text: ctl.nikTerdaftar
                    wrapMode: Text.Wrap
                    font: Tema.teks.segmen
                    color: Tema.tok.warning
                }
                Button {
                    objectName: "gunakanNik"
                    flat: true
                    text: "Gunakan"
                    // The note goes with this button: the keys go on to the field after the number.
                    onClicked: {
                        ctl.gunakanNik()
                        tab._fokusKe(medanHp)
                    }
                }
            }
        }
    }
}
