import QtQuick
import QtQuick.Templates as T
import Salvaro

T.Label {
    color: Tema.tok.text
    linkColor: Tema.tok.accentText
    font: Tema.teks.bodyLarge
}
