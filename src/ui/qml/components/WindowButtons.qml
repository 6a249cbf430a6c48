import QtQuick
import QtQuick.Controls
import Salvaro

// Minimise, maximise or restore, and close, drawn by the application since the window has no title bar.
Row {
    id: tombol

    property color warna: Tema.tok.textSecondary
    property real tinggi: 44
    property bool denganMaksimal: true
    readonly property bool maximised: kendali.maximised

    KendaliJendela {
        id: kendali
        window: tombol.Window.window
    }

    CaptionButton {
        objectName: "tombolMinimize"
        height: tombol.tinggi
        ikon: "horizontal_rule"
        tip: "Minimize"
        warna: tombol.warna
        onClicked: kendali.minimise()
    }
    CaptionButton {
        objectName: "tombolMaksimal"
        visible: tombol.denganMaksimal
        height: tombol.tinggi
        ikon: kendali.maximised ? "filter_none" : "crop_square"
        ukuranIkon: kendali.maximised ? 13 : 16
        tip: kendali.maximised ? "Restore" : "Maximize"
        warna: tombol.warna
        onClicked: kendali.maximised ? kendali.restore() : kendali.maximise()
    }
    CaptionButton {
        objectName: "tombolTutup"
        height: tombol.tinggi
        ikon: "close"
        tip: "Tutup"
        warna: tombol.warna
        hoverLatar: "#E81123"
        hoverIsi: "#ffffff"
        onClicked: kendali.tutup()
    }
}
