import QtQuick
import QtQuick.Controls
import Salvaro

// Drawn like a text field but not typed into: a tap opens a picker through onTap.
AbstractButton {
    id: picker

    property string label
    property string nilai
    // Kept whole after the value, which shortens first (a project's unit count after its name).
    property string ekor
    property string hint
    property string ikon
    property var onTap: null
    property var validator: null
    property string galat: ""
    readonly property real tinggiKotak: tata.tinggiKotak

    // Re-validates after a pick only while an error is showing, so it clears once a value is chosen.
    function validasi() {
        galat = validator ? (validator() || "") : ""
        return galat === ""
    }

    UkuranMedan { id: tata }

    enabled: onTap !== null
    implicitWidth: 200
    implicitHeight: tinggiKotak + (galatTeks.visible ? galatTeks.height + 6 : 0)
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    Accessible.role: Accessible.ComboBox
    Accessible.description: nilai !== "" ? nilai + ekor : hint
    // A shortened value is read whole on hover.
    ToolTip.visible: hovered && nilaiTeks.truncated
    ToolTip.delay: 500
    ToolTip.text: nilai + ekor

    onClicked: {
        const p = onTap()
        const lanjut = () => { if (galat !== "") validasi() }
        if (p && typeof p.then === "function")
            p.then(lanjut)
        else
            lanjut()
    }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

    // A disabled field is drawn faded, as a disabled text field is: nothing to tap.
    opacity: enabled ? 1 : 0.55

    background: Rectangle {
        height: picker.tinggiKotak
        width: parent.width
        radius: 12
        color: picker.hovered && picker.enabled ? Qt.tint(Tema.tok.fill, Kit.alfa(Tema.tok.fillStrong, 0.5)) : Tema.tok.fill
        border.width: picker.galat !== "" ? (picker.activeFocus ? 2 : 1) : (picker.activeFocus ? 2 : 0)
        border.color: picker.galat !== "" ? Kit.alfa(Tema.tok.danger, picker.activeFocus ? 1 : 0.6) : Tema.tok.fokus
    }

    contentItem: Item {
        Ikon {
            x: 14
            y: (picker.tinggiKotak - height) / 2
            visible: picker.ikon !== ""
            nama: picker.ikon
            ukuran: 19
            color: Tema.tok.textTertiary
        }
        // Without a value the label sits above the hint, so both are read: what the field is and
        // what to do first. Label and value sit where a text field puts them.
        Label {
            id: labelTeks
            objectName: "labelPicker"
            x: barisNilai.x
            y: tata.atasLabel
            width: barisNilai.width
            visible: picker.label !== "" && (picker.nilai !== "" || picker.hint !== "")
            text: picker.label
            font: Tema.teks.medanLabelAtas
            color: picker.galat !== "" ? Tema.tok.danger
                 : picker.nilai !== "" && picker.enabled ? Tema.tok.accentText : Tema.tok.textSecondary
            elide: Text.ElideRight
        }
        Row {
            id: barisNilai
            x: picker.ikon !== "" ? 43 : 14
            y: labelTeks.visible ? tata.atasIsi : 0
            width: parent.width - x - 40
            height: labelTeks.visible ? picker.tinggiKotak - tata.atasIsi - tata.bawahIsi : picker.tinggiKotak
            Label {
                id: nilaiTeks
                objectName: "nilaiPicker"
                width: Math.max(0, Math.min(implicitWidth, barisNilai.width - (ekorTeks.visible ? ekorTeks.implicitWidth : 0)))
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: picker.nilai !== "" ? picker.nilai : (picker.hint !== "" ? picker.hint : picker.label)
                font: picker.nilai !== "" ? Tema.teks.bodyLarge
                    : picker.hint !== "" ? Tema.teks.medanHint : Tema.teks.medanLabel
                color: picker.nilai !== "" ? (picker.enabled ? Tema.tok.text : Tema.tok.textTertiary)
                     : picker.hint !== "" ? Tema.tok.textTertiary : Tema.tok.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                id: ekorTeks
                objectName: "ekorPicker"
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                visible: picker.nilai !== "" && picker.ekor !== ""
                text: picker.ekor
                font: Tema.teks.bodyLarge
                color: nilaiTeks.color
            }
        }
        Ikon {
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: (picker.tinggiKotak - height) / 2
            nama: "expand_more"
            color: Tema.tok.textTertiary
        }
        Label {
            id: galatTeks
            x: 14
            y: picker.tinggiKotak + 6
            width: parent.width - 28
            visible: picker.galat !== ""
            text: picker.galat
            font: Tema.teks.bodySmall
            color: Tema.tok.danger
        }
    }
}
