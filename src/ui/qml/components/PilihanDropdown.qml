import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Salvaro

// A drop-down drawn like the filled text fields. `opsi`: [{nilai, teks, aktif}]; the owner stores
// the choice (dipilih) and hands it back through `nilai`.
T.ComboBox {
    id: kotak

    property string label
    property string ikon: ""
    property var opsi: []
    property string nilai: ""
    property string bantuan: ""
    property int barisBantuan: 2
    property string galat: ""
    signal dipilih(string nilai)

    readonly property real kiriIsi: 14 + (ikon !== "" ? 29 : 0)
    readonly property real tinggiKotak: tata.tinggiKotak

    UkuranMedan { id: tata; adaLabel: kotak.label !== "" }

    function _indeks() {
        for (let i = 0; i < opsi.length; ++i)
            if (opsi[i].nilai === nilai)
                return i
        return -1
    }

    model: opsi
    textRole: "teks"
    valueRole: "nilai"
    currentIndex: _indeks()
    implicitWidth: 160
    implicitHeight: tinggiKotak + (catatan.visible ? catatan.implicitHeight + 6 : 0)
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    onActivated: (i) => {
        const o = opsi[i]
        if (o && o.aktif !== false)
            kotak.dipilih(o.nilai)
        // The owner decides; the shown entry follows `nilai` again, whatever was clicked.
        kotak.currentIndex = Qt.binding(() => kotak._indeks())
    }

    background: Item {
        implicitHeight: kotak.tinggiKotak
        Rectangle {
            width: parent.width
            height: kotak.tinggiKotak
            radius: 12
            color: kotak.hovered && kotak.enabled ? Qt.tint(Tema.tok.fill, Kit.alfa(Tema.tok.fillStrong, 0.5)) : Tema.tok.fill
            border.width: kotak.galat !== "" ? (kotak.activeFocus ? 2 : 1) : (kotak.visualFocus || kotak.popup.visible ? 2 : 0)
            border.color: kotak.galat !== "" ? Kit.alfa(Tema.tok.danger, 0.8) : Tema.tok.fokus
        }
    }

    contentItem: Item {
        implicitHeight: kotak.tinggiKotak
        Ikon {
            x: 14
            y: (kotak.tinggiKotak - height) / 2
            visible: kotak.ikon !== ""
            nama: kotak.ikon
            ukuran: 19
            color: Tema.tok.textTertiary
        }
        // Label and value sit where a text field puts them.
        Item {
            x: kotak.kiriIsi
            width: parent.width - x - 36
            height: kotak.tinggiKotak
            Label {
                y: tata.atasLabel
                width: parent.width
                visible: kotak.label !== ""
                text: kotak.label
                font: Tema.teks.medanLabelAtas
                color: kotak.galat !== "" ? Tema.tok.danger : Tema.tok.textSecondary
                elide: Text.ElideRight
            }
            Label {
                y: tata.atasIsi
                width: parent.width
                height: kotak.tinggiKotak - tata.atasIsi - tata.bawahIsi
                verticalAlignment: Text.AlignVCenter
                text: kotak.currentIndex >= 0 ? kotak.displayText : "–"
                font: Tema.teks.bodyLarge
                color: kotak.enabled ? Tema.tok.text : Tema.tok.textTertiary
                elide: Text.ElideRight
            }
        }
        Ikon {
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: (kotak.tinggiKotak - height) / 2
            nama: Glif.expandMore
            color: Tema.tok.textTertiary
        }
        Label {
            id: catatan
            x: 14
            y: kotak.tinggiKotak + 6
            width: parent.width - 28
            visible: text !== ""
            text: kotak.galat !== "" ? kotak.galat : kotak.bantuan
            wrapMode: Text.Wrap
            maximumLineCount: kotak.barisBantuan
            elide: Text.ElideRight
            font: Tema.teks.bodySmall
            color: kotak.galat !== "" ? Tema.tok.danger : Tema.tok.textTertiary
        }
    }

    delegate: MenuItem {
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: modelData.teks
        enabled: modelData.aktif !== false
        highlighted: kotak.highlightedIndex === index
    }

    popup: T.Popup {
        y: kotak.tinggiKotak + 2
        width: Math.max(kotak.width, 220)
        implicitHeight: Math.min(contentItem.implicitHeight + 12, 360)
        padding: 6
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: kotak.delegateModel
            currentIndex: kotak.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { }
        }
        background: Rectangle {
            radius: 12
            color: Tema.tok.surface
            border.width: 1
            border.color: Tema.tok.hairline
        }
    }
}
