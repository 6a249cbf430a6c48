import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// Asked when the window closes while a sale could not be saved; answers true only through
// "Tutup Saja". Enter on a button chooses it; Escape and the barrier keep the window open.
Rectangle {
    id: isiDialog

    property var dialog: null
    readonly property Item fokusAwal: tombolTetap

    function jawab(tutup) { if (dialog) dialog.tutup(tutup) }

    implicitWidth: 440
    implicitHeight: tataLetak.implicitHeight + 48
    radius: 22
    color: Tema.tok.surface

    Keys.onEscapePressed: jawab(false)
    // Reaches here only when the focused button did not take the key itself.
    Keys.onReturnPressed: jawab(tombolTutup.activeFocus)
    Keys.onEnterPressed: jawab(tombolTutup.activeFocus)

    ColumnLayout {
        id: tataLetak
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 0

        Rectangle {
            implicitWidth: 48
            implicitHeight: 48
            radius: 14
            color: Kit.alfa(Tema.tok.danger, 0.12)
            Ikon {
                anchors.centerIn: parent
                nama: "\ue000"
                ukuran: 24
                color: Tema.tok.danger
            }
        }
        Label {
            objectName: "judulDialogKeluar"
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: "Tutup aplikasi?"
            font: Tema.teks.titleLarge
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "teksDialogKeluar"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: "Ada penjualan yang belum tersimpan: draf gagal disimpan ke perangkat ini. "
                  + "Jika ditutup sekarang, perubahan terakhir akan hilang."
            font: Tema.teks.bodyMedium
            color: Tema.tok.textSecondary
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 24
            spacing: 12
            Item { Layout.fillWidth: true }
            Button {
                id: tombolTetap
                objectName: "tombolTetapBuka"
                text: "Tetap Buka"
                highlighted: true
                onClicked: isiDialog.jawab(false)
            }
            Button {
                id: tombolTutup
                objectName: "tombolTutupSaja"
                text: "Tutup Saja"
                onClicked: isiDialog.jawab(true)
            }
        }
    }
}
