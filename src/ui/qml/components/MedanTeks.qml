import QtQuick
import QtQuick.Controls
import Salvaro

// teks: a text field bound to one text field of a sale; the field holds the text, this holds nothing.
TextField {
    id: medan

    property var field: null
    property string ikon: ""
    property bool angka: false
    property string hint: ""
    property bool wajibIsi: false
    property bool locked: false
    property bool validasi: false
    property string judul: ""
    signal berubahTeks(string teks)

    label: judul + (wajibIsi ? " *" : "")
    ikonDepan: ikon
    placeholderText: hint
    enabled: !locked
    inputMethodHints: angka ? Qt.ImhDigitsOnly : Qt.ImhNone
    galat: validasi && wajibIsi ? Kit.wajib(text) : ""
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
        let t = text
        if (angka) {
            const bersih = Kit.saringAngka(t)
            if (bersih !== t) {
                const pos = Math.max(0, cursorPosition - (t.length - bersih.length))
                text = bersih
                cursorPosition = pos
                t = bersih
            }
        }
        if (field)
            field.text = t
        berubahTeks(t)
    }
}
