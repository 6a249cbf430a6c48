import QtQuick
import QtQuick.Controls
import Salvaro

// A unit tag: its own colour at 16 % behind its title.
Rectangle {
    id: chip

    property var tag: ({ judul: "", warna: "" })
    readonly property color dasar: Kit.hexWarna(tag.warna || "", Tema.tok.accent)

    implicitWidth: teks.implicitWidth + 20
    implicitHeight: teks.implicitHeight + 8
    radius: height / 2
    color: Kit.alfa(dasar, 0.16)

    Label {
        id: teks
        anchors.centerIn: parent
        width: Math.min(implicitWidth, chip.width - 20)
        elide: Text.ElideRight
        text: chip.tag.judul || ""
        font: Tema.teks.chip
        color: Kit.warnaTeksTag(chip.dasar, Tema.gelap)
    }
}
