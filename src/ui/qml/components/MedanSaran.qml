import QtQuick
import QtQuick.Controls
import Salvaro

// A text field with a floating list of suggestions under it while it has the focus. `saran` is the
// already filtered list (at most 8, from the controller); choosing one puts its text in the field.
MedanTeks {
    id: medan

    property var saran: []
    property int _sorot: -1
    signal dipilihSaran(string teks)

    function _pakai(s) {
        text = s
        if (field)
            field.text = s
        pilihan.close()
        dipilihSaran(s)
        berubahTeks(s)
    }

    ikon: Glif.work
    ujung: ikonUjung
    onActiveFocusChanged: {
        if (activeFocus && saran.length > 0)
            pilihan.open()
        else if (!activeFocus)
            pilihan.close()
    }
    onSaranChanged: {
        _sorot = -1
        if (activeFocus && saran.length > 0)
            pilihan.open()
        else if (saran.length === 0)
            pilihan.close()
    }
    Keys.onDownPressed: (e) => {
        if (!pilihan.visible && saran.length > 0)
            pilihan.open()
        _sorot = Math.min(_sorot + 1, saran.length - 1)
    }
    Keys.onUpPressed: _sorot = Math.max(_sorot - 1, -1)
    Keys.onReturnPressed: (e) => {
        if (pilihan.visible && _sorot >= 0)
            _pakai(saran[_sorot])
        else
            e.accepted = false
    }
    Keys.onEscapePressed: (e) => {
        if (pilihan.visible)
            pilihan.close()
        else
            e.accepted = false
    }

    Ikon {
        id: ikonUjung
        x: medan.width - width - 12
        y: (medan.tinggiKotak - height) / 2
        nama: Glif.expandMore
        ukuran: 20
        color: Tema.tok.textTertiary
    }

    Popup {
        id: pilihan
        objectName: "daftarSaran"
        y: medan.tinggiKotak + 2
        width: Math.min(420, medan.width)
        height: Math.min(280, daftar.contentHeight + 12)
        padding: 6
        focus: false
        closePolicy: Popup.CloseOnPressOutsideParent
        background: Rectangle {
            radius: 12
            color: Tema.tok.surface
            border.width: 1
            border.color: Tema.tok.hairline
            Rectangle {
                z: -1
                anchors.fill: parent
                anchors.topMargin: 3
                anchors.leftMargin: -1
                anchors.rightMargin: -1
                anchors.bottomMargin: -4
                radius: 13
                color: Kit.alfa("#000000", Tema.gelap ? 0.35 : 0.10)
            }
        }
        contentItem: ListView {
            id: daftar
            clip: true
            model: medan.saran
            currentIndex: medan._sorot
            boundsBehavior: Flickable.StopAtBounds
            delegate: ItemDelegate {
                required property string modelData
                required property int index
                width: ListView.view.width
                text: modelData
                highlighted: index === medan._sorot
                focusPolicy: Qt.NoFocus
                onClicked: medan._pakai(modelData)
            }
        }
    }
}
