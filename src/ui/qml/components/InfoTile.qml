import QtQuick
import QtQuick.Controls
import Salvaro

Column {
    id: tile

    property string label
    property string nilai
    property bool tegas: false
    // An amount is never cut: it wraps instead.
    property bool uang: false

    spacing: 3

    Label {
        width: parent.width
        text: tile.label
        font: Tema.teks.infoLabel
        color: Tema.tok.textTertiary
        elide: Text.ElideRight
    }
    Label {
        objectName: "nilai"
        width: parent.width
        text: tile.nilai !== "" ? tile.nilai : "–"
        font: tile.tegas ? Tema.teks.infoNilaiTegas : Tema.teks.infoNilai
        color: tile.tegas ? Tema.tok.accentText : Tema.tok.text
        elide: tile.uang ? Text.ElideNone : Text.ElideRight
        wrapMode: tile.uang ? Text.Wrap : Text.NoWrap
    }
}
