import QtQuick
import QtQuick.Controls
import Salvaro

// Bootstrap's window: the splash first, then the application root in the same window.
ApplicationWindow {
    id: jendela

    title: "Salvaro"
    flags: Qt.Window | Qt.FramelessWindowHint
    width: 360
    height: 420
    color: Bootstrap.aplikasi ? Tema.tok.bg : Kit.keHitam(Tema.aksen, 0.45)

    Loader {
        id: isi
        objectName: "isiJendela"
        anchors.fill: parent
        focus: true
        sourceComponent: Bootstrap.aplikasi ? aplikasi : splash
    }

    // Above everything, so the edges stay reachable over any screen; the splash window is fixed.
    TepiJendela {
        objectName: "tepiJendela"
        anchors.fill: parent
        z: 1000
        aktif: Bootstrap.aplikasi
    }

    Component {
        id: splash
        SplashScreen {
            onSelesai: Bootstrap.keAplikasi()
        }
    }
    Component {
        id: aplikasi
        AppRoot { }
    }
}
