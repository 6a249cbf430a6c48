import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// Confirms deleting drafts; answers true only through "Hapus". Escape and the barrier answer no.
Rectangle {
    id: isiDialog

    property var dialog: null
    property string judul

    function jawab(ya) { if (dialog) dialog.tutup(ya) }

    // The dialog frame focuses this once it is open: Enter right away deletes nothing.
    readonly property Item fokusAwal: tombolBatal

    implicitWidth: 420
    implicitHeight: tataLetak.implicitHeight + 48
    radius: 22
    color: Tema.tok.surface

    Keys.onEscapePressed: jawab(false)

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
                nama: "\ue872"
                ukuran: 24
                color: Tema.tok.danger
            }
        }
        Label {
            objectName: "judulDialogHapus"
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: isiDialog.judul
            font: Tema.teks.titleLarge
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: "Draf yang dihapus tidak bisa dikembalikan."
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
                id: tombolBatal
                objectName: "tombolBatal"
                text: "Batal"
                onClicked: isiDialog.jawab(false)
            }
            Button {
                id: tombolHapus
                objectName: "tombolYaHapus"
                text: "Hapus"
                highlighted: true
                onClicked: isiDialog.jawab(true)
                background: Rectangle {
                    implicitWidth: 64
                    implicitHeight: 44
                    radius: height / 2
                    color: Tema.tok.danger
                    border.width: tombolHapus.visualFocus ? 2 : 0
                    border.color: Tema.tok.text
                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: "#ffffff"
                        opacity: tombolHapus.down ? 0.16 : (tombolHapus.hovered || tombolHapus.visualFocus ? 0.08 : 0)
                    }
                }
            }
        }
    }
}
