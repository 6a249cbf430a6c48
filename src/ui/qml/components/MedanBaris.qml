import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// A multi-line text field of a fixed number of lines, bound to one text field of a sale, with the
// label at the top; it keeps nothing itself.
Rectangle {
    id: medan

    property var field: null
    property string judul: ""
    property string ikon: ""
    property int baris: 3
    property bool locked: false
    readonly property alias teks: area.text
    signal berubahTeks(string teks)

    implicitHeight: 30 + baris * area.font.pixelSize * 1.45 + 14
    radius: 12
    color: area.hovered && !area.activeFocus && area.enabled ? Qt.tint(Tema.tok.fill, Kit.alfa(Tema.tok.fillStrong, 0.5)) : Tema.tok.fill
    border.width: area.activeFocus ? 2 : 0
    border.color: Tema.tok.accent

    Ikon {
        x: 14
        y: 12
        visible: medan.ikon !== ""
        nama: medan.ikon
        ukuran: 19
        color: Tema.tok.textTertiary
    }
    Label {
        x: medan.ikon !== "" ? 43 : 14
        y: 10
        text: medan.judul
        font: Tema.teks.medanLabelAtas
        color: area.activeFocus ? Tema.tok.accentText : Tema.tok.textSecondary
    }
    ScrollView {
        x: medan.ikon !== "" ? 37 : 8
        y: 26
        width: parent.width - x - 8
        height: parent.height - y - 6
        TextArea {
            id: area
            objectName: "area"
            enabled: !medan.locked
            wrapMode: TextEdit.Wrap
            font: Tema.teks.bodyLarge
            color: enabled ? Tema.tok.text : Tema.tok.textTertiary
            selectionColor: Tema.tok.accent
            selectedTextColor: Tema.tok.onAccent
            background: null
            Accessible.name: medan.judul
            // Tab moves on to the next field instead of typing a tab character.
            KeyNavigation.priority: KeyNavigation.BeforeItem
            Keys.onTabPressed: (e) => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) }
            Keys.onBacktabPressed: (e) => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason) }
            Component.onCompleted: text = medan.field ? medan.field.text : ""
            onTextChanged: {
                if (medan.field && medan.field.text !== text) {
                    medan.field.text = text
                    medan.berubahTeks(text)
                }
            }
        }
    }
    Connections {
        target: medan.field
        function onTextChanged() {
            if (area.text !== medan.field.text)
                area.text = medan.field.text
        }
    }
}
