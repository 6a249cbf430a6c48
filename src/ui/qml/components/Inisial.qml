import QtQuick
import QtQuick.Controls
import Salvaro

Rectangle {
    id: lingkaran

    property string nama
    property real radiusLingkaran: 18

    width: radiusLingkaran * 2
    height: radiusLingkaran * 2
    radius: radiusLingkaran
    color: Tema.tok.accentSoft

    Label {
        anchors.centerIn: parent
        text: Kit.inisial(lingkaran.nama)
        font: Tema.teks.titleSmall
        color: Tema.tok.accentText
    }
}
