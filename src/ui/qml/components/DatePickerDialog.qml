import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The date picker: surface, corner radius 22, an accent header; months step within awal..akhir.
Popup {
    id: dialog

    property date terpilih: new Date()
    property date awal: new Date(2020, 0, 1)
    property date akhir: new Date(2100, 0, 1)
    // Every day here is a local midnight: dates from C++ and the grid's days arrive as UTC
    // midnight, whose local day is another one on either side of UTC.
    readonly property date _awal: Kit.hariLokal(awal)
    readonly property date _akhir: Kit.hariLokal(akhir)
    property date sementara: Kit.hariLokal(terpilih)
    property int bulan: sementara.getMonth()
    property int tahun: sementara.getFullYear()
    signal dipilih(date d)
    // A window too short for the whole calendar (480 high at 150 % scaling): a lower header, closer
    // rows and days, so "Batal" and "Pilih" stay inside it.
    readonly property bool pendek: parent ? parent.height < 560 : false

    readonly property var namaBulan: ["Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli",
                                      "Agustus", "September", "Oktober", "November", "Desember"]

    function dalamRentang(d) {
        return d >= _awal && d <= _akhir
    }
    function samaHari(d, y, m, h) {
        return d.getFullYear() === y && d.getMonth() === m && d.getDate() === h
    }
    // A day chosen by keyboard or click: the grid follows it into its month.
    function ke(d) {
        sementara = d
        bulan = d.getMonth()
        tahun = d.getFullYear()
    }
    function geser(n) {
        let m = bulan + n, y = tahun
        while (m < 0) { m += 12; y -= 1 }
        while (m > 11) { m -= 12; y += 1 }
        bulan = m
        tahun = y
    }

    // A value before the first selectable day still opens, on the first month that can be chosen.
    Component.onCompleted: {
        if (!dalamRentang(sementara)) {
            bulan = _awal.getMonth()
            tahun = _awal.getFullYear()
        }
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 0
    // The content has no width of its own (the grid's days take what they are given).
    width: 340
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: destroy()

    background: Rectangle { radius: 22; color: Tema.tok.surface; clip: true }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: dialog.pendek ? 52 : 88
            color: Tema.tok.accent
            radius: 22
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 22; color: Tema.tok.accent }
            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                Label { visible: !dialog.pendek; text: "Pilih tanggal"; font: Tema.teks.labelMedium; color: Tema.tok.onAccent; opacity: 0.8 }
                // The longest day names and months shrink to the header's width instead of running past it.
                Label {
                    objectName: "teksTanggal"
                    width: parent.width
                    text: Kit.tanggalPanjang(dialog.sementara)
                    font: Tema.teks.titleLarge
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 14
                    color: Tema.tok.onAccent
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: dialog.pendek ? 6 : 12
            ToolButton { icon.name: "chevron_left"; Accessible.name: "Bulan sebelumnya"; onClicked: dialog.geser(-1) }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: dialog.namaBulan[dialog.bulan] + " " + dialog.tahun
                font: Tema.teks.titleSmall
            }
            ToolButton { icon.name: "chevron_right"; Accessible.name: "Bulan berikutnya"; onClicked: dialog.geser(1) }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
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
            objectName: "gridTanggal"
            // The grid has the keys, as in every calendar: arrows by a day and a week, PageUp and
            // PageDown by a month, Home/End to the week's ends, Enter picks. Tab passes the days by.
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: Kit.tanggalPanjang(dialog.sementara)
            // The day the keys are on gets a ring once they are used.
            property bool kunciDipakai: false
            Keys.onPressed: (event) => {
                kunciDipakai = true
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    if (dialog.dalamRentang(dialog.sementara)) {
                        dialog.dipilih(dialog.sementara)
                        dialog.close()
                    }
                    event.accepted = true
                    return
                }
                const awal = dialog.dalamRentang(dialog.sementara) ? dialog.sementara : dialog._awal
                const t = Kit.langkahKalender(awal, event.key, dialog._awal, dialog._akhir)
                if (isNaN(t.getTime()))
                    return
                dialog.ke(t)
                event.accepted = true
            }
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            month: dialog.bulan
            year: dialog.tahun
            locale: Qt.locale("id_ID")
            delegate: AbstractButton {
                id: hari
                required property var model
                readonly property date lokal: new Date(hari.model.year, hari.model.month, hari.model.day)
                readonly property bool bisa: hari.model.month === grid.month && dialog.dalamRentang(lokal)
                readonly property bool dipilih: dialog.samaHari(dialog.sementara, hari.model.year, hari.model.month,
                                                                hari.model.day)
                enabled: bisa
                focusPolicy: Qt.NoFocus
                implicitWidth: 38
                implicitHeight: dialog.pendek ? 34 : 38
                Accessible.name: Kit.tanggalPanjang(lokal)
                onClicked: dialog.sementara = lokal
                background: Rectangle {
                    anchors.centerIn: parent
                    width: dialog.pendek ? 32 : 34; height: width; radius: width / 2
                    color: hari.dipilih ? Tema.tok.accent : (hari.hovered ? Tema.tok.fill : "transparent")
                    border.width: hari.dipilih && grid.activeFocus && grid.kunciDipakai ? 2 : (hari.model.today && !hari.dipilih ? 1 : 0)
                    border.color: hari.dipilih ? Tema.tok.text : Tema.tok.accent
                }
                contentItem: Label {
                    text: hari.model.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: hari.dipilih ? Tema.teks.titleSmall : Tema.teks.bodyMedium
                    color: hari.dipilih ? Tema.tok.onAccent : (hari.bisa ? Tema.tok.text : Kit.alfa(Tema.tok.textTertiary, 0.5))
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: dialog.pendek ? 10 : 16
            Item { Layout.fillWidth: true }
            Button { text: "Batal"; flat: true; onClicked: dialog.close() }
            Button {
                text: "Pilih"
                highlighted: true
                enabled: dialog.dalamRentang(dialog.sementara)
                onClicked: { dialog.dipilih(dialog.sementara); dialog.close() }
            }
        }
    }
}
