import QtQuick
import QtQuick.Controls
import Salvaro

// Drawn like a text field but not typed into: a tap opens a picker through onTap.
AbstractButton {
    id: picker

    property string label
    property string nilai
    property string hint
    property string ikon
    property var onTap: null
    property var validator: null
    property string galat: ""

    // Re-validates after a pick only while an error is showing, so it clears once a value is chosen.
    function validasi() {
        galat = validator ? (validator() || "") : ""
        return galat === ""
    }

    enabled: onTap !== null
    implicitWidth: 200
    implicitHeight: 56 + (galatTeks.visible ? galatTeks.height + 6 : 0)
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    Accessible.role: Accessible.ComboBox
    Accessible.description: nilai !== "" ? nilai : hint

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
        height: 56
        width: parent.width
        radius: 12
        color: picker.hovered && picker.enabled ? Qt.tint(Tema.tok.fill, Kit.alfa(Tema.tok.fillStrong, 0.5)) : Tema.tok.fill
        border.width: picker.galat !== "" ? (picker.activeFocus ? 2 : 1) : (picker.activeFocus ? 2 : 0)
        border.color: picker.galat !== "" ? Kit.alfa(Tema.tok.danger, picker.activeFocus ? 1 : 0.6) : Tema.tok.fokus
    }

    contentItem: Item {
        Ikon {
            x: 14
            y: (56 - height) / 2
            visible: picker.ikon !== ""
            nama: picker.ikon
            ukuran: 19
            color: Tema.tok.textTertiary
        }
        // Without a value the label sits above the hint, so both are read: what the field is and
        // what to do first.
        Column {
            x: picker.ikon !== "" ? 43 : 14
            width: parent.width - x - 40
            y: (56 - height) / 2
            Label {
                objectName: "labelPicker"
                width: parent.width
                visible: picker.label !== "" && (picker.nilai !== "" || picker.hint !== "")
                text: picker.label
                font: Tema.teks.medanLabelAtas
                color: picker.galat !== "" ? Tema.tok.danger
                     : picker.nilai !== "" && picker.enabled ? Tema.tok.accentText : Tema.tok.textSecondary
            }
            Label {
                objectName: "nilaiPicker"
                width: parent.width
                text: picker.nilai !== "" ? picker.nilai : (picker.hint !== "" ? picker.hint : picker.label)
                font: picker.nilai !== "" ? Tema.teks.bodyLarge
                    : picker.hint !== "" ? Tema.teks.medanHint : Tema.teks.medanLabel
                color: picker.nilai !== "" ? (picker.enabled ? Tema.tok.text : Tema.tok.textTertiary)
                     : picker.hint !== "" ? Tema.tok.textTertiary : Tema.tok.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Ikon {
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: (56 - height) / 2
            nama: "expand_more"
            color: Tema.tok.textTertiary
        }
        Label {
            id: galatTeks
            x: 14
            y: 62
            width: parent.width - 28
            visible: picker.galat !== ""
            text: picker.galat
            font: Tema.teks.bodySmall
            color: Tema.tok.danger
        }
    }
}
