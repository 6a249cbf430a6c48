import QtQuick
import QtQuick.Controls
import Salvaro

// teks with maxLines above 1: exactly `maxLines` lines high, the label at the top, Enter starts a
// new line and longer text scrolls inside. Same properties as MedanTeks.
FocusScope {
    id: medan

    property var field: null
    property string ikon: ""
    property string hint: ""
    property bool wajibIsi: false
    property bool locked: false
    property bool validasi: false
    property string judul: ""
    property int maxLines: 3
    property alias text: area.text
    readonly property string galat: validasi && wajibIsi ? Kit.wajib(area.text) : ""
    readonly property alias area: area
    signal berubahTeks(string teks)

    property bool _dariField: false

    function _ambil() {
        _dariField = true
        area.text = field ? field.text : ""
        _dariField = false
    }

    implicitWidth: 200
    implicitHeight: kotak.height + (catatan.visible ? catatan.height + 6 : 0)
    enabled: !locked
    activeFocusOnTab: true
    Accessible.name: judul

    Flickable {
        id: kotak
        width: parent.width
        height: area.topPadding + area.bottomPadding + medan.maxLines * ukur.lineSpacing
        contentWidth: width
        contentHeight: area.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { }

        TextArea.flickable: TextArea {
            id: area
            objectName: "areaTeks"
            focus: true
            label: medan.judul + (medan.wajibIsi ? " *" : "")
            ikonDepan: medan.ikon
            placeholderText: medan.hint
            galat: medan.galat
            inputMethodHints: Qt.ImhMultiLine
            // Tab leaves the field as in every other one; a tab character has no place in an address.
            Keys.onTabPressed: (e) => { const n = nextItemInFocusChain(true); if (n) n.forceActiveFocus(Qt.TabFocusReason) }
            Keys.onBacktabPressed: (e) => { const n = nextItemInFocusChain(false); if (n) n.forceActiveFocus(Qt.BacktabFocusReason) }
            // TextArea has no textEdited: changes that come from the sale's field are told apart by hand.
            onTextChanged: {
                if (medan._dariField)
                    return
                if (medan.field && medan.field.text !== text)
                    medan.field.text = text
                medan.berubahTeks(text)
            }
        }
    }

    FontMetrics { id: ukur; font: area.font }

    Text {
        id: catatan
        x: 14
        y: kotak.height + 6
        width: medan.width - 28
        visible: text !== ""
        text: medan.galat
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font: Tema.teks.bodySmall
        color: Tema.tok.danger
    }

    // Kept in step by hand: typing would otherwise break a binding to the sale's field.
    Component.onCompleted: _ambil()
    onFieldChanged: _ambil()
    Connections {
        target: medan.field
        function onTextChanged() {
            if (area.text !== medan.field.text)
                medan._ambil()
        }
    }
}
