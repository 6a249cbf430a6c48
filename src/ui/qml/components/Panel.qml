import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// A rounded card on surface with an optional title row; children stretch to the full width.
Rectangle {
    id: panel

    property string judul
    property string subjudul
    property string ikon
    property Item aksi: null
    property real padding: 20
    property real jarak: 12
    default property alias isi: kolom.data

    implicitHeight: tataLetak.implicitHeight + 2 * padding
    radius: 18
    color: Tema.tok.surface

    ColumnLayout {
        id: tataLetak
        anchors.fill: parent
        anchors.margins: panel.padding
        spacing: 18

        RowLayout {
            visible: panel.judul !== ""
            Layout.fillWidth: true
            spacing: 8
            Ikon {
                visible: panel.ikon !== ""
                nama: panel.ikon
                ukuran: 18
                color: Tema.tok.accentText
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: panel.judul
                    font: Tema.teks.titleMedium
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    visible: panel.subjudul !== ""
                    text: panel.subjudul
                    font: Tema.teks.bodySmall
                    color: Tema.tok.textTertiary
                    wrapMode: Text.Wrap
                }
            }
            Item {
                implicitWidth: panel.aksi ? panel.aksi.implicitWidth : 0
                implicitHeight: panel.aksi ? panel.aksi.implicitHeight : 0
                data: panel.aksi ? [panel.aksi] : []
            }
        }

        ColumnLayout {
            id: kolom
            Layout.fillWidth: true
            spacing: panel.jarak
        }
    }
}
