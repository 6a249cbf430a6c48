import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// Were there sales today, and how many: the count the sales form starts with.
Rectangle {
    id: prompt

    property var dialog: null
    // Step one: "Ada"; step two: the count, selected so that typing replaces it.
    readonly property Item fokusAwal: ctrl.dijawab ? medanJumlah : tombolKanan

    implicitWidth: 400
    implicitHeight: tataLetak.implicitHeight + 56
    radius: 22
    color: Tema.tok.surface
    Behavior on implicitHeight { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    PromptController {
        id: ctrl
        objectName: "promptController"
        onSelesai: (n) => { if (prompt.dialog) prompt.dialog.tutup(n) }
        onDijawabChanged: Qt.callLater(() => prompt.fokusAwal.forceActiveFocus())
    }

    ColumnLayout {
        id: tataLetak
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 28
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 56
            implicitHeight: 56
            radius: 16
            color: Tema.tok.accentSoft
            Ikon {
                anchors.centerIn: parent
                nama: ctrl.dijawab ? "receipt_long" : "point_of_sale"
                ukuran: 28
                color: Tema.tok.accentText
            }
        }
        Label {
            objectName: "judulPrompt"
            Layout.fillWidth: true
            Layout.topMargin: 16
            horizontalAlignment: Text.AlignHCenter
            text: ctrl.dijawab ? "Berapa penjualan hari ini?" : "Adakah penjualan hari ini?"
            font: Tema.teks.titleLarge
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 4
            horizontalAlignment: Text.AlignHCenter
            text: ctrl.tanggal
            font: Tema.teks.bodyMedium
            color: Tema.tok.textSecondary
        }

        RowLayout {
            visible: ctrl.dijawab
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            spacing: 12
            ToolButton {
                objectName: "tombolKurang"
                Accessible.name: "Kurangi jumlah"
                enabled: ctrl.bisaKurang
                icon.name: "remove"
                icon.color: Tema.tok.accentText
                background: Rectangle { implicitWidth: 44; implicitHeight: 44; radius: 22; color: Tema.tok.fill }
                onClicked: ctrl.kurang()
            }
            TextField {
                id: medanJumlah
                objectName: "medanJumlah"
                Accessible.name: "Jumlah penjualan"
                onActiveFocusChanged: if (activeFocus) selectAll()
                Layout.preferredWidth: 120
                horizontalAlignment: TextInput.AlignHCenter
                font: Tema.teks.jumlah
                inputMethodHints: Qt.ImhDigitsOnly
                Component.onCompleted: text = ctrl.teks
                onTextEdited: {
                    const pos = cursorPosition
                    const panjang = text.length
                    ctrl.teks = text
                    if (text !== ctrl.teks) {
                        text = ctrl.teks
                        cursorPosition = Math.max(0, pos - (panjang - text.length))
                    }
                }
                Connections {
                    target: ctrl
                    function onTeksChanged() {
                        if (medanJumlah.text !== ctrl.teks)
                            medanJumlah.text = ctrl.teks
                    }
                }
                Keys.onReturnPressed: ctrl.lanjut()
                Keys.onEnterPressed: ctrl.lanjut()
            }
            ToolButton {
                objectName: "tombolTambah"
                Accessible.name: "Tambah jumlah"
                enabled: ctrl.bisaTambah
                icon.name: "add"
                icon.color: Tema.tok.accentText
                background: Rectangle { implicitWidth: 44; implicitHeight: 44; radius: 22; color: Tema.tok.fill }
                onClicked: ctrl.tambah()
            }
        }

        Label {
            objectName: "galatPrompt"
            visible: ctrl.dijawab && ctrl.galat !== ""
            Layout.fillWidth: true
            Layout.topMargin: 10
            horizontalAlignment: Text.AlignHCenter
            text: ctrl.galat
            font: Tema.teks.bodyMedium
            color: Tema.tok.danger
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 24
            spacing: 12
            Button {
                objectName: "tombolKiri"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: ctrl.dijawab ? "Kembali" : "Tidak Ada"
                onClicked: ctrl.dijawab ? ctrl.kembali() : ctrl.tidakAda()
            }
            Button {
                id: tombolKanan
                objectName: "tombolKanan"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                highlighted: true
                focus: true
                text: ctrl.dijawab ? "Lanjut" : "Ada"
                onClicked: ctrl.dijawab ? ctrl.lanjut() : ctrl.ada()
            }
        }
    }
}
