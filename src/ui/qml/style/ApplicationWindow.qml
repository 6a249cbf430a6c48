import QtQuick
import QtQuick.Templates as T
import Salvaro

T.ApplicationWindow {
    color: Tema.tok.bg
    font: Tema.teks.bodyLarge
}
