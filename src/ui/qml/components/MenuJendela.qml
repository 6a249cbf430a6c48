import QtQuick
import QtQuick.Controls
import Salvaro

// The window menu of Alt+Space, as a window with a system title bar has one: restore, move, size,
// minimise, maximise and close. Move and size go on by arrow keys until Enter or Escape, with a
// line at the top that says so.
Item {
    id: akar

    required property KendaliJendela kendali
    readonly property bool terbuka: menu.opened
    // Read when the menu opens: the splash is fixed, the main window is not.
    property bool _bisaUkur: false

    function buka() {
        if (kendali.modeKibor !== KendaliJendela.Tidak)
            return
        _bisaUkur = kendali.bisaUbahUkuran()
        menu.popup(8, 8)
    }

    Menu {
        id: menu
        objectName: "menuJendela"
        focus: true
        modal: false

        // The first item that can be chosen has the keys, as in the native menu.
        onOpened: {
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (item && item.enabled && item.text !== undefined) {
                    menu.currentIndex = i
                    item.forceActiveFocus(Qt.TabFocusReason)
                    break
                }
            }
        }

        MenuItem {
            objectName: "menuPulihkan"
            text: "Pulihkan"
            Accessible.name: text
            enabled: akar.kendali.maximised
            onTriggered: akar.kendali.restore()
        }
        MenuItem {
            objectName: "menuPindahkan"
            text: "Pindahkan"
            Accessible.name: text
            enabled: !akar.kendali.maximised
            onTriggered: akar.kendali.geserDenganKibor()
        }
        MenuItem {
            objectName: "menuUbahUkuran"
            text: "Ubah Ukuran"
            Accessible.name: text
            enabled: !akar.kendali.maximised && akar._bisaUkur
            onTriggered: akar.kendali.ubahUkuranDenganKibor()
        }
        MenuItem {
            objectName: "menuMinimalkan"
            text: "Minimalkan"
            Accessible.name: text
            onTriggered: akar.kendali.minimise()
        }
        MenuItem {
            objectName: "menuMaksimalkan"
            text: "Maksimalkan"
            Accessible.name: text
            enabled: !akar.kendali.maximised && akar._bisaUkur
            onTriggered: akar.kendali.maximise()
        }
        Rectangle {
            width: menu.availableWidth
            height: 9
            color: "transparent"
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Tema.tok.hairline
            }
        }
        MenuItem {
            objectName: "menuTutup"
            text: "Tutup"
            Accessible.name: text
            font: Tema.teks.labelLarge
            onTriggered: akar.kendali.tutup()
        }
    }

    // Without a pointer on the edge to look at, the keyboard user reads what the keys do now.
    Rectangle {
        objectName: "petunjukKibor"
        visible: akar.kendali.modeKibor !== KendaliJendela.Tidak
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 8
        width: Math.min(petunjuk.implicitWidth + 32, parent.width - 16)
        height: petunjuk.implicitHeight + 16
        radius: 12
        color: Tema.tok.gelembung

        Label {
            id: petunjuk
            anchors.centerIn: parent
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "#ffffff"
            font: Tema.teks.labelMedium
            text: (akar.kendali.modeKibor === KendaliJendela.Geser
                   ? "Tombol panah memindahkan jendela" : "Tombol panah mengubah ukuran jendela")
                  + "  ·  Enter selesai  ·  Esc batal"
        }
    }
}
