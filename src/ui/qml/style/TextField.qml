import QtQuick
import QtQuick.Templates as T
import Salvaro

// Filled, borderless while idle; the label floats above the text once there is focus or content.
T.TextField {
    id: control

    property string label: ""
    property string ikonDepan: ""
    property string awalan: ""
    property string akhiran: ""
    property string galat: ""
    property string bantuan: ""
    property int barisBantuan: 1
    property int barisGalat: 2
    property Item ujung: null

    // Shows another value in its place, without the undo steps typed into the last one: the text
    // passes through another value, since an unchanged text would keep them.
    function gantiIsi(t) {
        text = t + " "
        text = t
    }

    readonly property bool mengambang: control.activeFocus || control.text.length > 0
    readonly property real kiriIsi: 14 + (ikonDepan !== "" ? 19 + 10 : 0)
    // The box itself: as tall as its label and value need unless an instance is made lower (the
    // VAT rate in its band); the note under it is not part of it.
    readonly property real tinggiKotak: height - (catatan.visible ? catatan.height + 6 : 0)

    UkuranMedan {
        id: tata
        fontIsi: control.font
        adaLabel: control.label !== ""
    }

    implicitWidth: 200
    implicitHeight: tata.tinggiKotak + (catatan.visible ? catatan.height + 6 : 0)

    leftPadding: kiriIsi + (awalan !== "" ? awalanTeks.implicitWidth : 0)
    rightPadding: 14 + (akhiran !== "" ? akhiranTeks.implicitWidth + 4 : 0) + (ujung ? ujung.width + 4 : 0)
    topPadding: tata.atasIsi
    bottomPadding: tata.bawahIsi + (catatan.visible ? catatan.height + 6 : 0)

    color: control.enabled ? Tema.tok.text : Tema.tok.textTertiary
    selectionColor: Tema.tok.accent
    selectedTextColor: Tema.tok.onAccent
    placeholderTextColor: Tema.tok.textTertiary
    verticalAlignment: TextInput.AlignVCenter
    font: Tema.teks.bodyLarge
    Accessible.name: control.label !== "" ? control.label : control.placeholderText

    Text {
        id: placeholderTeks
        textFormat: Text.PlainText
        x: control.leftPadding
        y: control.topPadding
        height: control.tinggiKotak - control.topPadding - tata.bawahIsi
        verticalAlignment: Text.AlignVCenter
        text: control.placeholderText
        font: Tema.teks.medanHint
        color: Tema.tok.textTertiary
        visible: !control.length && !control.preeditText && (control.label === "" || control.mengambang)
        elide: Text.ElideRight
        width: control.width - control.leftPadding - control.rightPadding
    }

    Text {
        id: labelTeks
        objectName: "labelMedan"
        textFormat: Text.PlainText
        x: control.kiriIsi
        y: control.mengambang ? tata.atasLabel : (control.tinggiKotak - height) / 2
        text: control.label
        visible: control.label !== ""
        font: control.mengambang ? Tema.teks.medanLabelAtas : Tema.teks.medanLabel
        color: control.galat !== "" ? Tema.tok.danger
             : control.mengambang ? Tema.tok.accentText : Tema.tok.textSecondary
        Behavior on y { enabled: !Gaya.diam; NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
    }

    Ikon {
        x: 14
        y: (control.tinggiKotak - height) / 2
        visible: control.ikonDepan !== ""
        nama: control.ikonDepan
        ukuran: 19
        color: Tema.tok.textTertiary
    }

    Text {
        id: awalanTeks
        textFormat: Text.PlainText
        x: control.kiriIsi
        y: control.topPadding
        height: control.tinggiKotak - control.topPadding - tata.bawahIsi
        verticalAlignment: Text.AlignVCenter
        visible: control.awalan !== "" && (control.mengambang || control.label === "")
        text: control.awalan
        font: control.font
        color: Tema.tok.textSecondary
    }

    Text {
        id: akhiranTeks
        textFormat: Text.PlainText
        anchors.right: parent.right
        anchors.rightMargin: 14 + (control.ujung ? control.ujung.width + 4 : 0)
        y: control.topPadding
        height: control.tinggiKotak - control.topPadding - tata.bawahIsi
        verticalAlignment: Text.AlignVCenter
        visible: control.akhiran !== "" && (control.mengambang || control.label === "")
        text: control.akhiran
        font: control.font
        color: Tema.tok.textSecondary
    }

    Text {
        id: catatan
        objectName: "catatanMedan"
        textFormat: Text.PlainText
        x: 14
        y: control.tinggiKotak + 6
        width: control.width - 28
        visible: text !== ""
        text: control.galat !== "" ? control.galat : control.bantuan
        wrapMode: Text.Wrap
        maximumLineCount: control.galat !== "" ? control.barisGalat : control.barisBantuan
        elide: Text.ElideRight
        font: Tema.teks.bodySmall
        color: control.galat !== "" ? Tema.tok.danger : Tema.tok.textTertiary
    }

    background: Item {
        implicitHeight: tata.tinggiKotak
        Rectangle {
            objectName: "kotakMedan"
            width: parent.width
            height: control.tinggiKotak
            radius: 12
            color: control.hovered && control.enabled && !control.activeFocus
                   ? Qt.tint(Tema.tok.fill, Kit.alfa(Tema.tok.fillStrong, 0.5)) : Tema.tok.fill
            border.width: control.galat !== "" ? (control.activeFocus ? 2 : 1) : (control.activeFocus ? 2 : 0)
            border.color: control.galat !== "" ? Kit.alfa(Tema.tok.danger, control.activeFocus ? 1 : 0.6)
                                               : Tema.tok.fokus
        }
    }
}
