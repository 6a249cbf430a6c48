import QtQuick
import QtQuick.Controls
import Salvaro

Rectangle {
    id: lingkaran

    property string nama
    // A caller whose model already computed the initials hands them here, so they are not cut again.
    property string teks: Kit.inisial(nama)
    property real radiusLingkaran: 18

    width: radiusLingkaran * 2
    height: radiusLingkaran * 2
    radius: radiusLingkaran
    color: Tema.tok.accentSoft

    Label {
        objectName: "teksInisial"
        anchors.centerIn: parent
        text: lingkaran.teks
        font: Tema.teks.titleSmall
        color: Tema.tok.accentText
    }
}
