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

    // Closing the window first lets the screens save; when a save fails the user is asked.
    // Nothing to save answers at once; otherwise the window closes once the screens have saved.
    onClosing: (close) => {
        if (!Navigator.bolehKeluar)
            Navigator.mintaKeluar()
        close.accepted = Navigator.bolehKeluar
    }

    Connections {
        target: Navigator
        // Later, not inside a closing that is still being answered: that one would ignore it.
        function onBolehKeluarChanged() { if (Navigator.bolehKeluar) Qt.callLater(jendela.close) }
        function onTanyaKeluar() {
            Dialogs.tampilDialog(dialogKeluar, isi, {
                selesai: function (tutup) { Navigator.jawabKeluar(tutup === true) }
            })
        }
    }

    Component {
        id: dialogKeluar
        DialogKeluar { }
    }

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
