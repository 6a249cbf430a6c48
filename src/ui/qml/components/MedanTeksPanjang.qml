import QtQuick
import QtQuick.Controls
import Salvaro

// teks with maxLines above 1: exactly `maxLines` lines high, the label and the icon at the top,
// Enter starts a new line and longer text scrolls inside, with a scroll bar always drawn and the
// last line fading out while more is hidden. Drawn like TextField; same properties as MedanTeks.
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
    readonly property string label: judul + (wajibIsi ? " *" : "")
    readonly property string galat: validasi && wajibIsi ? Kit.wajib(area.text) : ""
    readonly property alias area: area
    readonly property bool mengambang: area.activeFocus || area.text.length > 0
    readonly property real kiriIsi: 14 + (ikon !== "" ? 19 + 10 : 0)
    readonly property real atasIsi: label !== "" ? Math.max(26, Math.ceil(tata.atasLabel + tata.tinggiLabel)) : 15
    // Text below the last line drawn.
    readonly property bool adaLanjutan: gulir.contentY + gulir.height < gulir.contentHeight - 1
    signal berubahTeks(string teks)

    property bool _dariField: false

    function _ambil() {
        _dariField = true
        area.text = field ? field.text : ""
        _dariField = false
    }
    // Another sale's field: the text passes through another value so that the undo steps typed
    // into the last one go with it (an unchanged text would keep them).
    function _gantiField() {
        _dariField = true
        area.text = (field ? field.text : "") + " "
        _ambil()
    }

    implicitWidth: 200
    implicitHeight: kotak.height + (catatan.visible ? catatan.height + 6 : 0)
    enabled: !locked
    Accessible.name: label

    Component.onCompleted: _ambil()
    onFieldChanged: _gantiField()

    Connections {
        target: medan.field
        function onTextChanged() {
            if (area.text !== medan.field.text)
                medan._ambil()
        }
    }

    FontMetrics { id: ukur; font: area.font }
    UkuranMedan { id: tata }

    Rectangle {
        id: kotak
        width: parent.width
        height: medan.atasIsi + medan.maxLines * ukur.lineSpacing + 12
        radius: 12
        color: hover.hovered && medan.enabled && !area.activeFocus
               ? Qt.tint(Tema.tok.fill, Kit.alfa(Tema.tok.fillStrong, 0.5)) : Tema.tok.fill
        border.width: medan.galat !== "" ? (area.activeFocus ? 2 : 1) : (area.activeFocus ? 2 : 0)
        border.color: medan.galat !== "" ? Kit.alfa(Tema.tok.danger, area.activeFocus ? 1 : 0.6) : Tema.tok.fokus

        HoverHandler { id: hover; cursorShape: Qt.IBeamCursor }
        TapHandler { onTapped: area.forceActiveFocus(Qt.MouseFocusReason) }

        Label {
            objectName: "labelMedan"
            x: medan.kiriIsi
            // Aligned with the first line at rest, floating above it once there is focus or text.
            y: medan.mengambang ? tata.atasLabel : medan.atasIsi
            text: medan.label
            visible: medan.label !== ""
            font: medan.mengambang ? Tema.teks.medanLabelAtas : Tema.teks.medanLabel
            color: medan.galat !== "" ? Tema.tok.danger
                 : medan.mengambang ? Tema.tok.accentText : Tema.tok.textSecondary
            Behavior on y { enabled: !Gaya.diam; NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }
        Ikon {
            x: 14
            y: medan.atasIsi + (ukur.lineSpacing - height) / 2
            visible: medan.ikon !== ""
            nama: medan.ikon
            ukuran: 19
            color: Tema.tok.textTertiary
        }
        Label {
            x: medan.kiriIsi
            y: medan.atasIsi
            width: gulir.width
            text: medan.hint
            font: Tema.teks.medanHint
            color: Tema.tok.textTertiary
            visible: !area.length && !area.preeditText && (medan.label === "" || medan.mengambang)
            elide: Text.ElideRight
        }

        Flickable {
            id: gulir
            x: medan.kiriIsi
            y: medan.atasIsi
            width: kotak.width - medan.kiriIsi - 14
            height: medan.maxLines * ukur.lineSpacing
            contentWidth: width
            contentHeight: area.contentHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            clip: true

            // Keeps the line with the cursor in view while typing or moving through the text.
            function lihat(r) {
                if (contentY >= r.y)
                    contentY = r.y
                else if (contentY + height <= r.y + r.height)
                    contentY = r.y + r.height - height
            }

            TextEdit {
                id: area
                objectName: "areaTeks"
                Accessible.name: medan.label
                Accessible.role: Accessible.EditableText
                textFormat: TextEdit.PlainText
                width: gulir.width
                focus: true
                wrapMode: TextEdit.Wrap
                font: Tema.teks.bodyLarge
                color: medan.enabled ? Tema.tok.text : Tema.tok.textTertiary
                selectionColor: Tema.tok.accent
                selectedTextColor: Tema.tok.onAccent
                selectByMouse: true
                activeFocusOnTab: true
                inputMethodHints: Qt.ImhMultiLine
                onCursorRectangleChanged: gulir.lihat(cursorRectangle)
                // Left, the field shows the address from its start again; back, the cursor's line.
                onActiveFocusChanged: {
                    if (activeFocus)
                        gulir.lihat(cursorRectangle)
                    else
                        gulir.contentY = 0
                }
                // Tab leaves the field as in every other one; a tab character has no place in an address.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                // TextEdit has no textEdited: changes that come from the sale's field are told apart by hand.
                onTextChanged: {
                    if (medan._dariField)
                        return
                    if (medan.field && medan.field.text !== text)
                        medan.field.text = text
                    medan.berubahTeks(text)
                }
            }
        }
        // Out of focus the cursor cannot show that the text goes on: its last line fades out.
        Rectangle {
            objectName: "tandaLanjut"
            x: gulir.x
            width: gulir.width
            height: ukur.lineSpacing
            y: gulir.y + gulir.height - height
            visible: medan.adaLanjutan && !area.activeFocus
            gradient: Gradient {
                GradientStop { position: 0; color: Kit.alfa(kotak.color, 0) }
                GradientStop { position: 1; color: kotak.color }
            }
        }
        ScrollBar {
            objectName: "gulirTeks"
            anchors.right: parent.right
            anchors.top: gulir.top
            anchors.bottom: gulir.bottom
            orientation: Qt.Vertical
            size: gulir.visibleArea.heightRatio
            position: gulir.visibleArea.yPosition
            visible: gulir.interactive
            // Drawn while the text is longer than the box, not only while it scrolls: the one sign
            // that there is more.
            policy: ScrollBar.AlwaysOn
            onPositionChanged: if (pressed) gulir.contentY = position * gulir.contentHeight
        }
    }

    Label {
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
}
