import QtQuick
import QtQuick.Controls
import Salvaro

// uang: a money field; every edit goes through the thousands formatter of the core.
TextField {
    id: medan

    property var field: null
    property string judul: ""
    property string helper: ""
    property bool wajibIsi: false
    property bool locked: false
    property var validator: null
    property bool validasi: false
    signal berubahTeks(string teks)
    signal berubah()

    label: judul + (wajibIsi ? " *" : "")
    awalan: "Rp "
    placeholderText: "0"
    bantuan: helper
    barisBantuan: 2
    enabled: !locked
    inputMethodHints: Qt.ImhDigitsOnly
    font: Tema.teks.uang
    galat: validasi && validator ? (validator() || "") : ""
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
        const lama = field ? field.text : ""
        const r = Kit.editUang(lama, text)
        text = r.teks
        cursorPosition = r.kursor
        if (field)
            field.text = r.teks
        berubahTeks(r.teks)
        berubah()
    }
}
