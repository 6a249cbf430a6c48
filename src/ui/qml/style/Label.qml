import QtQuick
import QtQuick.Templates as T
import Salvaro

// Texts shown here come from Nexora and customers too: never read as markup (nor its images fetched).
T.Label {
    textFormat: Text.PlainText
    color: Tema.tok.text
    linkColor: Tema.tok.accentText
    font: Tema.teks.bodyLarge
    // The styles that set a line height (display and headline) get it wherever they are used.
    readonly property real _tinggiBaris: Tema.tinggiBaris(font)
    lineHeightMode: _tinggiBaris > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: _tinggiBaris > 0 ? _tinggiBaris : 1
}
