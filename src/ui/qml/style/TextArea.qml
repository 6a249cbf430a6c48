import QtQuick
import QtQuick.Templates as T
import Salvaro

// The multi-line sibling of TextField: same fill, border and floating label, the label and the
// icon aligned with the first line. Put it in a Flickable (TextArea.flickable) to scroll.
T.TextArea {
    id: control

    property string label: ""
    property string ikonDepan: ""
    property string galat: ""

    readonly property bool mengambang: control.activeFocus || control.text.length > 0
    readonly property real kiriIsi: 14 + (ikonDepan !== "" ? 19 + 10 : 0)
    // Where the first line sits; the resting label and the icon line up with it.
    readonly property real barisPertama: topPadding + (ukur.lineSpacing - 19) / 2

    implicitWidth: 200
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding, 56)

    leftPadding: kiriIsi
    rightPadding: 14
    topPadding: label !== "" ? 26 : 15
    bottomPadding: 12

    color: control.enabled ? Tema.tok.text : Tema.tok.textTertiary
    selectionColor: Tema.tok.accent
    selectedTextColor: Tema.tok.onAccent
    placeholderTextColor: Tema.tok.textTertiary
    wrapMode: TextEdit.Wrap
    font: Tema.teks.bodyLarge

    FontMetrics { id: ukur; font: control.font }

    Text {
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        text: control.placeholderText
        font: Tema.teks.medanHint
        color: Tema.tok.textTertiary
        visible: !control.length && !control.preeditText && (control.label === "" || control.mengambang)
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 56
        radius: 12
        color: control.hovered && control.enabled && !control.activeFocus
               ? Qt.tint(Tema.tok.fill, Kit.alfa(Tema.tok.fillStrong, 0.5)) : Tema.tok.fill
        border.width: control.galat !== "" ? (control.activeFocus ? 2 : 1) : (control.activeFocus ? 2 : 0)
        border.color: control.galat !== "" ? Kit.alfa(Tema.tok.danger, control.activeFocus ? 1 : 0.6)
                                           : Tema.tok.accent

        // In the background so that they stay in place while the text scrolls.
        Text {
            objectName: "labelMedan"
            x: control.kiriIsi
            y: control.mengambang ? 8 : control.topPadding
            text: control.label
            visible: control.label !== ""
            font: control.mengambang ? Tema.teks.medanLabelAtas : Tema.teks.medanLabel
            color: control.galat !== "" ? Tema.tok.danger
                 : control.mengambang && control.activeFocus ? Tema.tok.accentText : Tema.tok.textSecondary
            Behavior on y { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }
        Ikon {
            x: 14
            y: control.barisPertama
            visible: control.ikonDepan !== ""
            nama: control.ikonDepan
            ukuran: 19
            color: Tema.tok.textTertiary
        }
    }
}
