import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// The four display settings; each change applies at once to the whole application and is stored.
Rectangle {
    id: dialogIsi

    property var dialog: null
    // The first control: the selected segment of "Tampilan".
    readonly property Item fokusAwal: segMode.fokusItem
    readonly property AppSettings set: SettingsScope.of

    function tutup() { if (dialog) dialog.tutup(undefined) }

    implicitWidth: 520
    implicitHeight: Math.min(tataLetak.implicitHeight + 44, (Window.window ? Window.window.height : 800) - 48)
    radius: 22
    color: Tema.tok.surface

    Keys.onEscapePressed: tutup()

    ColumnLayout {
        id: tataLetak
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.topMargin: 24
        anchors.rightMargin: 20
        anchors.bottomMargin: 20
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: "Pengaturan"
                font: Tema.teks.headlineSmall
            }
            ToolButton {
                objectName: "tombolTutup"
                icon.name: "close"
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: "Tutup"
                onClicked: dialogIsi.tutup()
            }
        }

        Flickable {
            id: gulir
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: grup.implicitHeight
            Layout.rightMargin: -8
            contentWidth: width
            contentHeight: grup.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { }

            ColumnLayout {
                id: grup
                width: gulir.width - 8
                spacing: 0

                Grup {
                    judul: "Tampilan"
                    Segmented {
                        id: segMode
                        objectName: "segMode"
                        Layout.fillWidth: true
                        model: [{ label: "Terang", ikon: "light_mode" }, { label: "Gelap", ikon: "dark_mode" },
                                { label: "Ikuti Sistem", ikon: "desktop_windows" }]
                        // Segments are light, dark, system; the stored mode is system, light, dark.
                        indeks: [2, 0, 1][dialogIsi.set.mode]
                        onDipilih: (i) => dialogIsi.set.setMode([1, 2, 0][i])
                    }
                }

                Grup {
                    judul: "Warna Aksen"
                    subjudul: dialogIsi.set.aksenNama
                    Flow {
                        Layout.fillWidth: true
                        spacing: 12
                        Repeater {
                            model: dialogIsi.set.daftarAksen
                            delegate: AbstractButton {
                                id: lingkaran
                                required property var modelData
                                required property int index
                                readonly property bool terpilih: index === dialogIsi.set.aksen
                                objectName: "aksen" + index
                                width: 34
                                height: 34
                                focusPolicy: Qt.StrongFocus
                                Accessible.name: modelData.nama
                                ToolTip.visible: hovered
                                ToolTip.delay: 500
                                ToolTip.text: modelData.nama
                                onClicked: dialogIsi.set.setAksen(index)
                                Keys.onReturnPressed: dialogIsi.set.setAksen(index)
                                background: Rectangle {
                                    radius: 17
                                    color: "transparent"
                                    border.width: 2
                                    border.color: lingkaran.terpilih || lingkaran.visualFocus
                                                  ? Tema.garisDi(lingkaran.modelData.warna, Tema.tok.surface) : "transparent"
                                    Behavior on border.color { ColorAnimation { duration: 150 } }
                                    Rectangle {
                                        anchors.fill: parent
                                        anchors.margins: 3
                                        radius: width / 2
                                        color: lingkaran.modelData.warna
                                        Ikon {
                                            anchors.centerIn: parent
                                            nama: "check"
                                            ukuran: 16
                                            color: Tema.teksDiAtas(lingkaran.modelData.warna)
                                            opacity: lingkaran.terpilih ? 1 : 0
                                            Behavior on opacity { NumberAnimation { duration: 150 } }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Grup {
                    judul: "Ukuran Teks"
                    Segmented {
                        objectName: "segSkala"
                        Layout.fillWidth: true
                        model: dialogIsi.set.daftarSkala
                        indeks: {
                            const d = dialogIsi.set.daftarSkala
                            for (let i = 0; i < d.length; ++i)
                                if (Math.abs(d[i].nilai - dialogIsi.set.skala) < 1e-9)
                                    return i
                            return -1
                        }
                        onDipilih: (i) => dialogIsi.set.setSkala(dialogIsi.set.daftarSkala[i].nilai)
                    }
                }

                Grup {
                    judul: "Font"
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: daftar.implicitHeight
                        radius: 12
                        color: Tema.tok.fill
                        Column {
                            id: daftar
                            width: parent.width
                            Repeater {
                                model: dialogIsi.set.daftarFont
                                delegate: AbstractButton {
                                    id: baris
                                    required property var modelData
                                    required property int index
                                    objectName: "font" + index
                                    width: daftar.width
                                    implicitHeight: 62
                                    focusPolicy: Qt.StrongFocus
                                    hoverEnabled: true
                                    Accessible.name: modelData.nama
                                    onClicked: dialogIsi.set.setFont(index)
                                    Keys.onReturnPressed: dialogIsi.set.setFont(index)
                                    background: Rectangle {
                                        radius: 12
                                        color: baris.hovered || baris.visualFocus ? Tema.tok.fillStrong : "transparent"
                                        Rectangle {
                                            visible: baris.index > 0
                                            anchors.top: parent.top
                                            anchors.left: parent.left
                                            anchors.right: parent.right
                                            anchors.leftMargin: 16
                                            anchors.rightMargin: 16
                                            height: 1
                                            color: Tema.tok.hairline
                                        }
                                    }
                                    contentItem: RowLayout {
                                        spacing: 12
                                        ColumnLayout {
                                            Layout.leftMargin: 16
                                            Layout.fillWidth: true
                                            spacing: 2
                                            Label {
                                                text: baris.modelData.nama
                                                font: Tema.teksDalam("contohFont", baris.modelData.keluarga)
                                            }
                                            Label {
                                                Layout.fillWidth: true
                                                text: baris.modelData.keterangan
                                                font: Tema.teks.bodySmall
                                                color: Tema.tok.textTertiary
                                                elide: Text.ElideRight
                                            }
                                        }
                                        Ikon {
                                            Layout.rightMargin: 16
                                            visible: baris.index === dialogIsi.set.font
                                            nama: "check"
                                            ukuran: 20
                                            color: Tema.tok.accent
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Button {
                objectName: "tombolReset"
                flat: true
                text: "Kembalikan ke default"
                onClicked: dialogIsi.set.reset()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "tombolSelesai"
                highlighted: true
                text: "Selesai"
                onClicked: dialogIsi.tutup()
            }
        }
    }

    component Grup: ColumnLayout {
        property string judul
        property string subjudul
        default property alias isi: tempat.data
        Layout.fillWidth: true
        Layout.bottomMargin: 22
        spacing: 0
        Label {
            text: parent.judul
            font: Tema.teks.titleSmall
        }
        Label {
            visible: parent.subjudul !== ""
            Layout.topMargin: 2
            text: parent.subjudul
            font: Tema.teks.bodySmall
            color: Tema.tok.textTertiary
        }
        ColumnLayout {
            id: tempat
            Layout.fillWidth: true
            Layout.topMargin: 10
        }
    }
}
