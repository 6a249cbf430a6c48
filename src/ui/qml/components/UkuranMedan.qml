import QtQuick
import QtQuick.Controls
import Salvaro

// Where a filled field puts its floating label and its value, from the real line heights of
// their fonts: a font with a tall ascent and descent (Poppins) makes the box taller instead of
// setting the label on the value. 56 and a value from 24 down are what the default font needs.
QtObject {
    id: ukuran

    property font fontIsi: Tema.teks.bodyLarge
    property bool adaLabel: true

    readonly property real atasLabel: 8
    readonly property real tinggiLabel: _label.implicitHeight
    readonly property real atasIsi: adaLabel ? Math.max(24, atasLabel + _label.implicitHeight) : 15
    readonly property real bawahIsi: adaLabel ? 8 : 15
    readonly property real tinggiKotak: Math.max(56, Math.ceil(atasIsi + _isi.implicitHeight + bawahIsi))

    // A line as the text items lay it out (taller than the font's own ascent and descent).
    readonly property Label _label: Label { text: "Ag"; font: Tema.teks.medanLabelAtas }
    readonly property Label _isi: Label { text: "Ag"; font: ukuran.fontIsi }
}
