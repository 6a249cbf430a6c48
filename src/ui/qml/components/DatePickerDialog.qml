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
    property int bulan: terpilih.getMonth()
    property int tahun: terpilih.getFullYear()
    property date sementara: terpilih
    signal dipilih(date d)

    readonly property var namaBulan: ["Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli",
                                      "Agustus", "September", "Oktober", "November", "Desember"]

    function dalamRentang(d) {
        return d >= new Date(awal.getFullYear(), awal.getMonth(), awal.getDate())
            && d <= new Date(akhir.getFullYear(), akhir.getMonth(), akhir.getDate())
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
        if (!dalamRentang(terpilih)) {
            bulan = awal.getMonth()
            tahun = awal.getFullYear()
        }
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: destroy()

    background: Rectangle { radius: 22; color: Tema.tok.surface; clip: true }

    contentItem: ColumnLayout {
        spacing: 0
        width: 340

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 88
            color: Tema.tok.accent
            radius: 22
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 22; color: Tema.tok.accent }
            Column {
                anchors.left: parent.left
                anchors.leftMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                Label { text: "Pilih tanggal"; font: Tema.teks.labelMedium; color: Tema.tok.onAccent; opacity: 0.8 }
                Label { text: Kit.tanggalPanjang(dialog.sementara); font: Tema.teks.titleLarge; color: Tema.tok.onAccent }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            ToolButton { icon.name: "chevron_left"; onClicked: dialog.geser(-1) }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: dialog.namaBulan[dialog.bulan] + " " + dialog.tahun
                font: Tema.teks.titleSmall
            }
            ToolButton { icon.name: "chevron_right"; onClicked: dialog.geser(1) }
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
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            month: dialog.bulan
            year: dialog.tahun
            locale: Qt.locale("id_ID")
            delegate: AbstractButton {
                id: hari
                required property var model
                readonly property bool bisa: hari.model.month === grid.month && dialog.dalamRentang(hari.model.date)
                readonly property bool dipilih: hari.model.date.getTime() === new Date(dialog.sementara.getFullYear(),
                                                    dialog.sementara.getMonth(), dialog.sementara.getDate()).getTime()
                enabled: bisa
                implicitHeight: 38
                onClicked: dialog.sementara = hari.model.date
                background: Rectangle {
                    anchors.centerIn: parent
                    width: 34; height: 34; radius: 17
                    color: hari.dipilih ? Tema.tok.accent : (hari.hovered ? Tema.tok.fill : "transparent")
                    border.width: hari.model.today && !hari.dipilih ? 1 : 0
                    border.color: Tema.tok.accent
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
            Layout.margins: 16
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
