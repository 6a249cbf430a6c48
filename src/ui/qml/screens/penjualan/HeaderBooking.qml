import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// `_HeaderBooking`: project, booking date and booking number of one sale, in one row 4 : 2 : 3.
Panel {
    id: header

    property FormCtx ctx
    readonly property bool terkunci: ctx ? ctx.locked : true
    readonly property var proyek: ctx ? ctx.daftarProyek : null

    padding: 18

    // One row 4 : 2 : 3; too narrow for the labels and the number, the project takes a row of its
    // own above the date and the number.
    KisiLentur {
        id: tata
        readonly property bool sempit: width < 900 * Tema.skala
        Layout.fillWidth: true
        columns: sempit ? 2 : 3
        columnSpacing: 12
        rowSpacing: 12

        // "Proyek *": loading, failed with a retry, or the drop-down of projects.
        Item {
            Layout.columnSpan: tata.sempit ? 2 : 1
            Layout.fillWidth: true
            Layout.preferredWidth: tata.sempit ? -1 : 4000
            Layout.minimumWidth: 0
            Layout.alignment: Qt.AlignTop
            implicitHeight: pilihanProyek.visible
                            ? pilihanProyek.implicitHeight + (bantuanProyek.visible ? 22 : 0)
                            : gagalProyek.implicitHeight

            PickerField {
                id: pilihanProyek
                objectName: "medanProyek"
                width: parent.width
                visible: !(header.proyek && header.proyek.galat !== "")
                label: "Proyek *"
                ikon: "apartment"
                hint: "Pilih proyek"
                readonly property int indeks: header.ctx && header.proyek && header.proyek.count >= 0
                                              ? header.ctx.proyekIndeks : -1
                // The name shortens, the unit count after it stays whole.
                nilai: indeks >= 0 ? header.proyek.data(header.proyek.index(indeks, 0), ProyekModel.NamaRole) : ""
                ekor: indeks >= 0 ? "  ·  " + header.proyek.data(header.proyek.index(indeks, 0), ProyekModel.JumlahUnitRole) : ""
                galat: header.ctx ? header.ctx.galatProyek : ""
                validator: function () { return header.ctx ? header.ctx.galatProyek : "" }
                // Focusable while the list loads, so the form opens with the focus on its first field.
                onTap: header.proyek && !header.terkunci
                       ? function () { if (!header.proyek.loading) daftarProyek.buka() } : null
                Label {
                    id: bantuanProyek
                    objectName: "bantuanProyek"
                    visible: header.proyek !== null && header.proyek.loading
                    x: 14
                    y: pilihanProyek.tinggiKotak + 6
                    text: "Memuat daftar proyek…"
                    font: Tema.teks.bodySmall
                    color: Tema.tok.textTertiary
                }

                Popup {
                    id: daftarProyek
                    objectName: "daftarProyek"
                    function buka() {
                        daftar.currentIndex = Math.max(0, pilihanProyek.indeks)
                        open()
                        daftar.forceActiveFocus()
                    }
                    function pilih(i) {
                        const id = header.proyek.data(header.proyek.index(i, 0), ProyekModel.IdRole)
                        close()
                        if (header.ctx && id !== header.ctx.proyekId)
                            header.ctx.pilihProyek(id)
                        pilihanProyek.forceActiveFocus()
                    }
                    // The field's own re-check after a tap replaces its error binding; the form decides.
                    onClosed: pilihanProyek.galat = Qt.binding(() => header.ctx ? header.ctx.galatProyek : "")
                    y: pilihanProyek.tinggiKotak + 4
                    width: pilihanProyek.width
                    height: Math.min(daftar.contentHeight + 12, 320)
                    padding: 6
                    focus: true
                    ListView {
                        id: daftar
                        anchors.fill: parent
                        clip: true
                        model: header.proyek
                        boundsBehavior: Flickable.StopAtBounds
                        keyNavigationEnabled: true
                        highlightMoveDuration: 0
                        ScrollBar.vertical: ScrollBar { }
                        Keys.onReturnPressed: daftarProyek.pilih(currentIndex)
                        Keys.onEnterPressed: daftarProyek.pilih(currentIndex)
                        delegate: ItemDelegate {
                            id: barisProyek
                            required property int index
                            required property string label
                            required property string nama
                            required property string jumlahUnit
                            width: daftar.width
                            text: label
                            highlighted: ListView.isCurrentItem
                            onClicked: daftarProyek.pilih(index)
                            // As in the field: the name shortens, the unit count stays whole.
                            contentItem: RowLayout {
                                spacing: 12
                                Label {
                                    Layout.fillWidth: true
                                    text: barisProyek.nama
                                    font: barisProyek.font
                                    color: barisProyek.highlighted ? Tema.tok.onAccent : Tema.tok.text
                                    elide: Text.ElideRight
                                }
                                Label {
                                    objectName: "unitProyek"
                                    text: barisProyek.jumlahUnit
                                    font: barisProyek.font
                                    color: barisProyek.highlighted ? Tema.tok.onAccent : Tema.tok.textSecondary
                                }
                            }
                        }
                    }
                }
            }

            TextField {
                id: gagalProyek
                objectName: "gagalProyek"
                width: parent.width
                visible: !pilihanProyek.visible
                readOnly: true
                label: "Proyek *"
                ikonDepan: "apartment"
                text: " "
                galat: header.proyek ? header.proyek.galat : ""
                ujung: cobaLagi
                // The failure may need three lines.
                barisGalat: 3
                ToolButton {
                    id: cobaLagi
                    objectName: "tombolCobaLagiProyek"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    y: (gagalProyek.tinggiKotak - height) / 2
                    icon.name: "\ue5d5"
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: "Coba lagi"
                    Accessible.name: "Coba lagi"
                    onClicked: header.ctx.muatUlangProyek()
                }
            }
        }

        DateField {
            objectName: "medanTanggal"
            Layout.fillWidth: true
            Layout.preferredWidth: 2000
            Layout.minimumWidth: 0
            Layout.alignment: Qt.AlignTop
            label: "Tanggal Booking *"
            nilaiTanggal: header.ctx ? header.ctx.tanggal : new Date()
            aktif: !header.terkunci
            onPilih: (d) => header.ctx.pilihTanggal(d)
        }

        // "Nomor Booking *": filled from Nexora; typed by hand only after the automatic number failed.
        ColumnLayout {
            // The number is read whole: at the least width the column keeps room for it.
            Layout.fillWidth: true
            Layout.preferredWidth: 3000
            Layout.minimumWidth: Math.ceil(ukurNomor.advanceWidth) + medanNomor.leftPadding + medanNomor.rightPadding + 4
            Layout.alignment: Qt.AlignTop
            spacing: 6
            TextMetrics {
                id: ukurNomor
                font: medanNomor.font
                text: medanNomor.text
            }
            MedanTeks {
                id: medanNomor
                objectName: "medanNomor"
                Layout.fillWidth: true
                field: header.ctx ? header.ctx.input.bookNo : null
                judul: "Nomor Booking"
                ikon: "\ue638"
                wajibIsi: true
                locked: header.terkunci
                readOnly: !(header.ctx && header.ctx.nomorBisaDiketik)
                galat: header.ctx ? header.ctx.galatNomor : ""
                font: Tema.teks.nomorBooking
                color: enabled ? Tema.tok.accentText : Tema.tok.textTertiary
                ujung: ujungNomor
                background: Item {
                    implicitHeight: medanNomor.tinggiKotak
                    Rectangle {
                        width: parent.width
                        height: medanNomor.tinggiKotak
                        radius: 12
                        color: medanNomor.readOnly ? Tema.tok.accentSoft : Tema.tok.fill
                        border.width: medanNomor.galat !== "" ? (medanNomor.activeFocus ? 2 : 1) : (medanNomor.activeFocus ? 2 : 0)
                        border.color: medanNomor.galat !== "" ? Kit.alfa(Tema.tok.danger, medanNomor.activeFocus ? 1 : 0.6)
                                                              : Tema.tok.accent
                    }
                }
                Item {
                    id: ujungNomor
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    y: (medanNomor.tinggiKotak - height) / 2
                    width: 36
                    height: 36
                    BusyIndicator {
                        objectName: "putarNomor"
                        anchors.centerIn: parent
                        visible: header.ctx ? header.ctx.nomorMuat : false
                        running: visible
                        width: 18
                        height: 18
                    }
                    ToolButton {
                        objectName: "tombolAmbilUlangNomor"
                        anchors.centerIn: parent
                        visible: header.ctx ? (!header.ctx.nomorMuat && header.ctx.bisaAmbilUlangNomor) : false
                        icon.name: "\ue5d5"
                        icon.color: Tema.tok.accentText
                        ToolTip.visible: hovered || visualFocus
                        ToolTip.text: "Ambil ulang nomor"
                        Accessible.name: "Ambil ulang nomor"
                        onClicked: header.ctx.ambilUlangNomor()
                    }
                }
            }
            Label {
                objectName: "bantuanNomor"
                Layout.fillWidth: true
                Layout.leftMargin: 14
                Layout.rightMargin: 14
                visible: medanNomor.galat === "" && text !== ""
                text: header.ctx ? header.ctx.nomorHelper : ""
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Tema.teks.bodySmall
                color: header.ctx && header.ctx.nomorHelperBahaya ? Tema.tok.danger : Tema.tok.textTertiary
            }
        }
    }
}
