import QtQuick
import QtQuick.Controls
import Salvaro

// Bootstrap's window: the splash first, then the application root in the same window.
ApplicationWindow {
    id: jendela

    // The window's flags are set where it is shown (Bootstrap.siapkanSplash): the first lookup of a
    // Qt enumeration in a binding costs milliseconds, which the splash's first frame should not wait for.
    title: "Salvaro"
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
        function onTanyaKeluar() { Dialogs.tanyaKeluar(isi, (tutup) => Navigator.jawabKeluar(tutup)) }
    }

    // Only the splash is built before the first frame; the application's screens are named by
    // their files, so that none of them is read before they are needed.
    Loader {
        id: isi
        objectName: "isiJendela"
        anchors.fill: parent
        focus: true
        source: Bootstrap.aplikasi ? "screens/AppRoot.qml" : "screens/SplashScreen.qml"
    }
    Connections {
        target: isi.item
        ignoreUnknownSignals: true
        function onSelesai() { Bootstrap.keAplikasi() }
    }

    // Above everything, so the edges stay reachable over any screen; the splash window is fixed.
    Loader {
        anchors.fill: parent
        z: 1000
        active: Bootstrap.aplikasi
        source: "components/TepiJendela.qml"
        onLoaded: item.objectName = "tepiJendela"
    }

    // Alt+Space: the window menu, made only when it is first asked for.
    KendaliJendela {
        id: kendaliJendela
        window: jendela
        pintasanMenu: true
        onMenuDiminta: {
            if (!menuJendela.item)
                menuJendela.setSource("components/MenuJendela.qml", { kendali: kendaliJendela })
            menuJendela.item.buka()
        }
    }
    Loader {
        id: menuJendela
        objectName: "pemuatMenuJendela"
        anchors.fill: parent
        z: 1001
    }

    // While the splash runs, the application's root is read in the background, so that it opens
    // at once when the splash ends; not before the first frame is drawn, whose work it would share
    // the processor with.
    property var _siapkanAplikasi: null
    function _bacaAplikasi() {
        if (jendela._siapkanAplikasi === null)
            jendela._siapkanAplikasi = Qt.createComponent("screens/AppRoot.qml", Component.Asynchronous)
    }
    Connections {
        target: jendela
        enabled: jendela._siapkanAplikasi === null
        function onAfterAnimating() { Qt.callLater(jendela._bacaAplikasi) }
    }
}
