import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// Sign-in with a Nexora account: brand panel left, the form right, window chrome on top.
// A focus scope: the StackView focuses the page, and the page hands it on to the user name.
FocusScope {
    id: layar

    readonly property color dasar: Tema.gelap ? Tema.tok.brand : Tema.tok.accent

    property LoginController ctrl
    // The controller is gone before the page when home replaces it: the bindings then read these
    // empty values instead of a null controller.
    function baca(nama, kosong) { return ctrl ? ctrl[nama] : kosong }
    readonly property bool sibuk: baca("busy", false)

    // The user name takes the keyboard when the screen opens and again whenever it is shown;
    // after a refused session it is filled in already, so the password does.
    StackView.onActivated: (ctrl && ctrl.username !== "" ? password : username).forceActiveFocus()

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "panelMerek"
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 5

            LatarGradien {
                anchors.fill: parent
                warna1: Kit.keHitam(layar.dasar, 0.45)
                warna2: layar.dasar
                warna3: Kit.kePutih(layar.dasar, 0.12)
            }

            Item {
                anchors.fill: parent
                anchors.margins: 48
                anchors.bottomMargin: 0

                Column {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: -bawah.height / 2
                    spacing: 0

                    GambarAset {
                        width: 84
                        height: 84
                        sudut: 20
                        nama: "logo-corvane.png"
                    }
                    Item { width: 1; height: 28 }
                    Label {
                        text: "Salvaro."
                        color: "#ffffff"
                        font: Tema.teks.merek
                    }
                    Item { width: 1; height: 12 }
                    Label {
                        width: parent.width
                        text: "Catat penjualan harian dengan cepat,\nlangsung tersimpan ke Nexora."
                        color: Qt.rgba(1, 1, 1, 0.72)
                        font: Tema.teks.merekTagline
                        wrapMode: Text.Wrap
                    }
                }

                Label {
                    id: bawah
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 32
                    text: "Corvane Group Property"
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font: Tema.teks.labelMedium
                }
            }
        }

        Rectangle {
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 6
            color: Tema.tok.surface

            Flickable {
                id: gulir
                anchors.fill: parent
                anchors.topMargin: 44
                contentWidth: width
                contentHeight: Math.max(height, form.y + form.implicitHeight + 32)
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar { }

                Item {
                    width: gulir.width
                    height: gulir.contentHeight

                    ColumnLayout {
                        id: form
                        // Centred without the error box: the box opens downwards, the fields stay put.
                        readonly property real tinggiGalat: kotakGalat.visible ? kotakGalat.height + spacing : 0
                        width: Math.min(380, parent.width - 48)
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: Math.max(32, (gulir.height - implicitHeight + tinggiGalat) / 2 - 22)
                        spacing: 14

                        Label {
                            text: "Masuk"
                            font: Tema.teks.headlineMedium
                        }
                        Label {
                            Layout.topMargin: -8
                            Layout.bottomMargin: 14
                            text: "Gunakan akun Nexora Anda."
                            font: Tema.teks.bodyLarge
                            color: Tema.tok.textSecondary
                        }

                        TextField {
                            id: company
                            objectName: "medanCompany"
                            Layout.fillWidth: true
                            label: "Kode Perusahaan"
                            ikonDepan: "business"
                            text: layar.baca("company", "")
                            galat: layar.baca("galatCompany", "")
                            enabled: !layar.sibuk
                            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                            onTextEdited: {
                                const pos = cursorPosition
                                ctrl.company = text
                                text = ctrl.company
                                cursorPosition = Math.min(pos, text.length)
                            }
                            Keys.onReturnPressed: username.forceActiveFocus()
                            Keys.onEnterPressed: username.forceActiveFocus()
                        }

                        TextField {
                            id: username
                            objectName: "medanUsername"
                            Layout.fillWidth: true
                            label: "Username"
                            ikonDepan: "person"
                            text: layar.baca("username", "")
                            galat: layar.baca("galatUsername", "")
                            enabled: !layar.sibuk
                            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                            focus: true
                            onTextEdited: ctrl.username = text
                            Keys.onReturnPressed: password.forceActiveFocus()
                            Keys.onEnterPressed: password.forceActiveFocus()
                            Component.onCompleted: forceActiveFocus()
                        }

                        TextField {
                            id: password
                            objectName: "medanPassword"
                            Layout.fillWidth: true
                            label: "Password"
                            ikonDepan: "lock"
                            text: layar.baca("password", "")
                            galat: layar.baca("galatPassword", "")
                            enabled: !layar.sibuk
                            echoMode: layar.baca("sandiTersembunyi", true) ? TextInput.Password : TextInput.Normal
                            passwordCharacter: "•"
                            inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoPredictiveText
                            ujung: mata
                            onTextEdited: ctrl.password = text
                            Keys.onReturnPressed: ctrl.submit()
                            Keys.onEnterPressed: ctrl.submit()

                            ToolButton {
                                id: mata
                                objectName: "tombolMata"
                                x: password.width - width - 8
                                y: (password.tinggiKotak - height) / 2
                                focusPolicy: Qt.NoFocus
                                icon.name: layar.baca("sandiTersembunyi", true) ? "visibility" : "visibility_off"
                                icon.color: Tema.tok.textTertiary
                                ToolTip.visible: hovered
                                ToolTip.delay: 500
                                ToolTip.text: layar.baca("sandiTersembunyi", true) ? "Tampilkan password" : "Sembunyikan password"
                                onClicked: ctrl.tukarSandi()
                            }
                        }

                        Rectangle {
                            id: kotakGalat
                            objectName: "kotakGalat"
                            visible: layar.baca("galat", "") !== ""
                            Layout.fillWidth: true
                            implicitHeight: teksGalat.implicitHeight + 24
                            radius: 12
                            color: Kit.alfa(Tema.tok.danger, 0.10)
                            RowLayout {
                                anchors.fill: parent
                                anchors.margins: 12
                                spacing: 10
                                Ikon {
                                    Layout.alignment: Qt.AlignTop
                                    nama: "error_outline"
                                    color: Tema.tok.danger
                                }
                                Label {
                                    id: teksGalat
                                    Layout.fillWidth: true
                                    text: layar.baca("galat", "")
                                    wrapMode: Text.Wrap
                                    font: Tema.teks.bodyMedium
                                    color: Tema.tok.danger
                                }
                            }
                        }

                        Button {
                            objectName: "tombolMasuk"
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            Layout.preferredHeight: 48
                            highlighted: true
                            enabled: !layar.sibuk
                            text: layar.sibuk ? "" : "Masuk"
                            onClicked: ctrl.submit()

                            BusyIndicator {
                                anchors.centerIn: parent
                                width: 20
                                height: 20
                                running: layar.sibuk
                                visible: layar.sibuk
                                warna: Tema.tok.textTertiary
                            }
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 44
        spacing: 0

        WindowDragArea {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        ToolButton {
            objectName: "tombolPengaturan"
            icon.name: "tune"
            icon.color: Tema.tok.textSecondary
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: "Pengaturan"
            onClicked: Dialogs.showSettings(layar)
        }
        WindowButtons {
            warna: Tema.tok.textSecondary
            tinggi: 44
        }
    }
}
