import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// `_tabelRingkas`: one row per sale — position, consumer and number, unit, payment method, total.
ColumnLayout {
    id: tabel

    property var model: null
    property real tinggiMaks: 320
    // Room for any amount up to hundreds of billions in the text size shown, and for the batch's
    // total, which no row's exceeds.
    readonly property real lebarTotal: Math.max(130 * Tema.skala, Math.ceil(ukurTotal.advanceWidth) + 2,
                                                Math.ceil(ukurJumlah.advanceWidth) + 2)

    spacing: 0

    TextMetrics {
        id: ukurTotal
        font: Tema.teks.uangBaris
        text: "Rp 999.999.999.999"
    }
    TextMetrics {
        id: ukurJumlah
        font: Tema.teks.uangBaris
        text: tabel.model ? tabel.model.totalTeks : ""
    }

    component Sel: Label {
        font: Tema.teks.teksBaris
        color: Tema.tok.text
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    component Kepala: Label {
        font: Tema.teks.judulKolom
        color: Tema.tok.textTertiary
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: 8
        spacing: 12
        Kepala { Layout.preferredWidth: 28; text: "#" }
        Kepala { Layout.fillWidth: true; text: "KONSUMEN" }
        Kepala { Layout.preferredWidth: 140 * Tema.skala; text: "UNIT" }
        Kepala { Layout.preferredWidth: 120 * Tema.skala; text: "CARA BAYAR" }
        Kepala { Layout.preferredWidth: tabel.lebarTotal; text: "TOTAL"; horizontalAlignment: Text.AlignRight }
    }
    Rectangle {
        Layout.fillWidth: true
        height: 1
        color: Tema.tok.hairline
    }
    ListView {
        id: daftar
        objectName: "barisRingkas"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, tabel.tinggiMaks)
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        model: tabel.model
        ScrollBar.vertical: ScrollBar { }
        delegate: Item {
            required property int nomor
            required property string nama
            required property string bookNo
            required property string unit
            required property string caraBayar
            required property string total
            width: daftar.width
            implicitHeight: 54
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 12
                Sel {
                    Layout.preferredWidth: 28
                    text: nomor
                    font: Tema.teks.angkaBaris
                    color: Tema.tok.textSecondary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Sel { Layout.fillWidth: true; text: nama; font: Tema.teks.judulBaris }
                    Sel {
                        Layout.fillWidth: true
                        text: bookNo
                        font: Tema.teks.angkaMini
                        color: Tema.tok.textSecondary
                    }
                }
                Sel { Layout.preferredWidth: 140 * Tema.skala; text: unit; color: Tema.tok.textSecondary }
                Sel { Layout.preferredWidth: 120 * Tema.skala; text: caraBayar; color: Tema.tok.textSecondary }
                Sel {
                    objectName: "totalRingkas"
                    Layout.preferredWidth: tabel.lebarTotal
                    horizontalAlignment: Text.AlignRight
                    // Should it ever wrap, "Rp" stays with its digits.
                    text: total.replace("Rp ", "Rp\u00A0")
                    font: Tema.teks.uangBaris
                    elide: Text.ElideNone
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Tema.tok.hairline
            }
        }
    }
}
