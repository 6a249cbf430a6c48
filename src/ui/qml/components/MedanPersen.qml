import QtQuick
import QtQuick.Controls
import Salvaro

// persen: a percent field that keeps digits, points and commas only.
TextField {
    id: medan

    property var field: null
    property string judul: ""
    property bool locked: false
    signal berubahTeks(string teks)
    signal berubah()

    label: judul
    akhiran: "%"
    placeholderText: "0"
    enabled: !locked
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    // Kept in step by hand: typing would otherwise break a binding to the sale's field.
    Component.onCompleted: text = field ? field.text : ""
    // Another sale's field: its text, without the undo steps typed into the last one.
    onFieldChanged: gantiIsi(field ? field.text : "")

    Connections {
        target: medan.field
        function onTextChanged() {
            if (medan.text !== medan.field.text)
                medan.text = medan.field.text
        }
    }

    onTextEdited: {
        const t = text
        const bersih = Kit.saringPersen(t)
        if (bersih !== t) {
            const pos = Math.max(0, cursorPosition - (t.length - bersih.length))
            text = bersih
            cursorPosition = pos
        }
        if (field)
            field.text = bersih
        berubahTeks(bersih)
        berubah()
    }
}
