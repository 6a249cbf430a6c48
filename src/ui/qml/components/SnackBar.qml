import QtQuick
import QtQuick.Controls
import Salvaro

// Floating messages, 480 wide, one after another at the bottom of the window.
Item {
    id: snack

    property var antrian: []
    // The screen shown under it: one that shows the messages itself (`pesanSendiri`, the sales
    // form, where a bar at the window's bottom would lie over its step bar and fields) gets them.
    property Item layar: null

    function tampil(teks) {
        if (layar && layar.pesanSendiri === true)
            return
        antrian.push(teks)
        if (!kartu.visible)
            berikut()
    }
    function berikut() {
        if (antrian.length === 0)
            return
        isi.text = antrian.shift()
        kartu.visible = true
        kartu.opacity = 1
        timer.restart()
    }

    anchors.fill: parent
    z: 1000

    Connections {
        target: Pesan
        function onMuncul(teks) { snack.tampil(teks) }
    }

    Rectangle {
        id: kartu
        objectName: "snackBar"
        visible: false
        opacity: 0
        width: Math.min(480, snack.width - 32)
        height: isi.implicitHeight + 28
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        radius: 12
        color: Tema.tok.gelembung
        Behavior on opacity { NumberAnimation { duration: Gaya.cepat; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }

        Label {
            id: isi
            objectName: "teksSnack"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 16
            wrapMode: Text.Wrap
            font: Tema.teks.bodyMedium
            color: "#ffffff"
        }

        MouseArea {
            anchors.fill: parent
            onClicked: timer.triggered()
        }
    }

    Timer {
        id: timer
        interval: 4000
        onTriggered: {
            kartu.opacity = 0
            tutupTimer.restart()
        }
    }
    Timer {
        id: tutupTimer
        interval: Gaya.cepat
        onTriggered: {
            kartu.visible = false
            snack.berikut()
        }
    }
}
