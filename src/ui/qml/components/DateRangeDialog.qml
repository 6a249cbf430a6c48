import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The date-range picker: two months side by side; the first click sets the start, the second the end.
Popup {
    id: dialog

    property date awal
    property date akhir
    property date batasAwal: new Date(2018, 0, 1)
    property date batasAkhir: new Date(new Date().getFullYear() + 1, 0, 1)
    property var mulai: awal
    property var selesai: akhir
    property int bulan: Kit.hariLokal(awal).getMonth()
    property int tahun: Kit.hariLokal(awal).getFullYear()
    signal dipilih(date awal, date akhir)

    readonly property var namaBulan: ["Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli",
                                      "Agustus", "September", "Oktober", "November", "Desember"]

    // Dates from C++ and the grid's days arrive as UTC midnight: the day is read in C++, which
    // gives the same day in every zone.
    function hari(d) { return Kit.hariLokal(d).getTime() }
    function dalamRentang(d) { return hari(d) >= hari(batasAwal) && hari(d) <= hari(batasAkhir) }
    function klik(d) {
        if (selesai !== null || mulai === null) {
            mulai = d
            selesai = null
        } else if (hari(d) < hari(mulai)) {
            mulai = d
        } else {
            selesai = d
        }
    }
    function teks(d) { return d === null ? "…" : Kit.dmy(d) }

    // The day the keys are on, at local midnight: the start, or the first day that can be chosen.
    readonly property date _batasAwal: Kit.hariLokal(batasAwal)
    readonly property date _batasAkhir: Kit.hariLokal(batasAkhir)
    property date kursor: dalamRentang(awal) ? Kit.hariLokal(awal) : _batasAwal
    // The months follow the day the keys move to: it shows in the first month or the second.
    function keKursor(d) {
        kursor = d
        const n = d.getFullYear() * 12 + d.getMonth()
        const kiri = tahun * 12 + bulan
        if (n < kiri || n > kiri + 1) {
            const m = n < kiri ? n : n - 1
            tahun = Math.floor(m / 12)
            bulan = m % 12
        }
    }
    function tombolKalender(event) {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            klik(kursor)
            // With both ends chosen the next Enter saves them.
            if (selesai !== null)
                tombolSimpan.forceActiveFocus(Qt.TabFocusReason)
            return true
        }
        const t = Kit.langkahKalender(kursor, event.key, _batasAwal, _batasAkhir)
        if (isNaN(t.getTime()))
            return false
        keKursor(t)
        return true
    }
    function geser(n) {
        let m = bulan + n, y = tahun
        while (m < 0) { m += 12; y -= 1 }
        while (m > 11) { m -= 12; y += 1 }
        bulan = m
        tahun = y
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: destroy()

    background: Rectangle { radius: 22; color: Tema.tok.surface }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 92
            color: Tema.tok.accent
            radius: 22
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 22; color: Tema.tok.accent }
            Column {
                anchors.left: parent.left
                anchors.leftMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Label { text: "Pilih periode tanggal booking"; font: Tema.teks.labelMedium; color: Tema.tok.onAccent; opacity: 0.8 }
                Label {
                    objectName: "teksRentang"
                    text: dialog.teks(dialog.mulai) + " – " + dialog.teks(dialog.selesai)
                    font: Tema.teks.titleLarge
                    color: Tema.tok.onAccent
                }
            }
        }

        RowLayout {
            id: kalender
            objectName: "kalenderRentang"
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 12
            // The months have the keys, as in every calendar: arrows by a day and a week, PageUp and
            // PageDown by a month, Home/End to the week's ends, Enter takes the start, then the end.
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: Kit.tanggalPanjang(dialog.kursor)
            // The day the keys are on gets a ring once they are used.
            property bool kunciDipakai: false
            Keys.onPressed: (event) => {
                kunciDipakai = true
                event.accepted = dialog.tombolKalender(event)
            }
            ToolButton {
                icon.name: "chevron_left"
                Accessible.name: "Bulan sebelumnya"
                enabled: dialog.tahun * 12 + dialog.bulan > Kit.hariLokal(dialog.batasAwal).getFullYear() * 12 + Kit.hariLokal(dialog.batasAwal).getMonth()
                onClicked: dialog.geser(-1)
            }
            Repeater {
                model: 2
                delegate: ColumnLayout {
                    id: bulanIni
                    required property int index
                    readonly property int bln: (dialog.bulan + index) % 12
                    readonly property int thn: dialog.tahun + Math.floor((dialog.bulan + index) / 12)
                    Layout.preferredWidth: 300
                    Layout.alignment: Qt.AlignTop
                    spacing: 4
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: dialog.namaBulan[bulanIni.bln] + " " + bulanIni.thn
                        font: Tema.teks.titleSmall
                    }
                    DayOfWeekRow {
                        Layout.fillWidth: true
                        locale: Qt.locale("id_ID")
                        delegate: Label {
                            required property string shortName
                            text: shortName
                            font: Tema.teks.labelSmall
                            color: Tema.tok.textTertiary
                            horizontalAlignment: Text.AlignHCenter
                        }
                    }
                    MonthGrid {
                        id: grid
                        Layout.fillWidth: true
                        Layout.preferredHeight: 6 * 36
                        month: bulanIni.bln
                        year: bulanIni.thn
                        locale: Qt.locale("id_ID")
                        delegate: AbstractButton {
                            id: sel
                            required property var model
                            readonly property bool bisa: sel.model.month === grid.month && dialog.dalamRentang(sel.model.date)
                            readonly property real t: dialog.hari(sel.model.date)
                            readonly property bool ujung: (dialog.mulai !== null && t === dialog.hari(dialog.mulai))
                                                          || (dialog.selesai !== null && t === dialog.hari(dialog.selesai))
                            readonly property bool dalam: dialog.mulai !== null && dialog.selesai !== null
                                                          && t > dialog.hari(dialog.mulai) && t < dialog.hari(dialog.selesai)
                            readonly property bool dikursor: sel.model.month === grid.month && t === dialog.kursor.getTime()
                            // Days of the neighbouring months keep their cell but are not shown.
                            opacity: sel.model.month === grid.month ? 1 : 0
                            enabled: bisa
                            focusPolicy: Qt.NoFocus
                            implicitHeight: 36
                            onClicked: dialog.klik(sel.model.date)
                            background: Item {
                                Rectangle {
                                    anchors.fill: parent
                                    anchors.topMargin: 2
                                    anchors.bottomMargin: 2
                                    visible: sel.dalam
                                    color: Tema.tok.accentSoft
                                }
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 32; height: 32; radius: 16
                                    color: sel.ujung ? Tema.tok.accent : (sel.hovered ? Tema.tok.fill : "transparent")
                                    border.width: sel.dikursor && kalender.activeFocus && kalender.kunciDipakai ? 2
                                                : (sel.model.today && !sel.ujung ? 1 : 0)
                                    border.color: sel.dikursor && kalender.activeFocus && kalender.kunciDipakai
                                                  ? (sel.ujung ? Tema.tok.text : Tema.tok.fokus) : Tema.tok.accent
                                }
                            }
                            contentItem: Label {
                                text: sel.model.day
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font: sel.ujung ? Tema.teks.segmenPilih : Tema.teks.teksBaris
                                color: sel.ujung ? Tema.tok.onAccent : (sel.bisa ? Tema.tok.text : Kit.alfa(Tema.tok.textTertiary, 0.5))
                            }
                        }
                    }
                }
            }
            ToolButton {
                icon.name: "chevron_right"
                Accessible.name: "Bulan berikutnya"
                enabled: dialog.tahun * 12 + dialog.bulan + 1 < Kit.hariLokal(dialog.batasAkhir).getFullYear() * 12 + Kit.hariLokal(dialog.batasAkhir).getMonth()
                onClicked: dialog.geser(1)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.topMargin: 0
            Item { Layout.fillWidth: true }
            Button { objectName: "tombolBatal"; text: "Batal"; flat: true; onClicked: dialog.close() }
            Button {
                id: tombolSimpan
                objectName: "tombolSimpan"
                text: "Simpan"
                highlighted: true
                enabled: dialog.mulai !== null && dialog.selesai !== null
                onClicked: { dialog.dipilih(dialog.mulai, dialog.selesai); dialog.close() }
            }
        }
    }
}
