import QtQuick
import QtQuick.Templates as T
import Salvaro

// Texts shown here come from Nexora and customers too: never read as markup (nor its images fetched).
T.Label {
    textFormat: Text.PlainText
    color: Tema.tok.text
    linkColor: Tema.tok.accentText
    font: Tema.teks.bodyLarge
}
