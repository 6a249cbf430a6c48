import QtQuick
import QtQuick.Controls
import Salvaro

// SalvaroApp: login or home, replaced by navigation; the snack bar floats over both.
Item {
    id: root

    focus: true

    StackView {
        id: tumpukan
        objectName: "tumpukan"
        anchors.fill: parent
        focus: true
        initialItem: Bootstrap.layar === "beranda" ? beranda : login
    }

    Connections {
        target: Bootstrap
        function onLayarChanged() {
            tumpukan.replace(null, Bootstrap.layar === "beranda" ? beranda : login)
        }
    }

    Component {
        id: login
        LoginScreen { }
    }
    Component {
        id: beranda
        HomeScreen { sesi: Bootstrap.sesi }
    }

    SnackBar { }
}
