import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The coloured bar of every inner screen: back, logo and title, the screen's actions, settings, window buttons.
Rectangle {
    id: header

    property string judul
    property var kembali: null
    default property alias aksi: tempatAksi.data

    implicitHeight: 48
    color: Tema.tok.brand

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            visible: header.kembali !== null
            Layout.leftMargin: 6
            icon.name: "arrow_back"
            icon.width: 16
            icon.color: Tema.tok.onBrand
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: "Kembali"
            onClicked: header.kembali()
        }

        WindowDragArea {
            objectName: "areaGeser"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: header.kembali !== null ? 2 : 16

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                width: parent.width
                Rectangle {
                    width: 28
                    height: 28
                    radius: 8
                    color: "#ffffff"
                    GambarAset {
                        anchors.fill: parent
                        anchors.margins: 2
                        nama: "logo-corvane-icon.png"
                    }
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 38
                    text: header.judul
                    font: Tema.teks.judulHeader
                    color: Tema.tok.onBrand
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }

        Row {
            id: tempatAksi
            Layout.fillHeight: true
            spacing: 4
        }

        ToolButton {
            objectName: "tombolPengaturan"
            Layout.leftMargin: 4
            icon.name: "tune"
            icon.width: 18
            icon.color: Tema.tok.onBrand
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: "Pengaturan"
            onClicked: Dialogs.showSettings(header)
        }

        WindowButtons {
            Layout.leftMargin: 4
            warna: Tema.tok.onBrand
            tinggi: 48
        }
    }
}
