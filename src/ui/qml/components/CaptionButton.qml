import QtQuick
import QtQuick.Controls
import Salvaro

// One window button: 46 wide, hover colours eased over 120 ms, tooltip after 600 ms.
AbstractButton {
    id: tombol

    property string ikon
    property real ukuranIkon: 16
    property string tip
    property color warna: Tema.tok.textSecondary
    property color hoverLatar: Kit.alfa(warna, 0.12)
    property color hoverIsi: warna

    implicitWidth: 46
    implicitHeight: 36
    focusPolicy: Kit.tanpaFokus
    hoverEnabled: true

    ToolTip.visible: hovered && tip !== ""
    ToolTip.delay: 600
    ToolTip.text: tip
    Accessible.name: tip

    background: Rectangle {
        color: tombol.hovered ? tombol.hoverLatar : Kit.alfa(tombol.hoverLatar, 0)
        Behavior on color { ColorAnimation { duration: 120 } }
    }

    contentItem: Item {
        Ikon {
            anchors.centerIn: parent
            nama: tombol.ikon
            ukuran: tombol.ukuranIkon
            color: tombol.hovered ? tombol.hoverIsi : tombol.warna
            Behavior on color { ColorAnimation { duration: 120 } }
        }
    }
}
