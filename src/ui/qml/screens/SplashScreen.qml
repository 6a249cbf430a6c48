import QtQuick
import QtQuick.Controls
import Salvaro

// The first screen of every start: logo, name, progress and one status line while the update step runs.
Item {
    id: layar

    signal selesai()

    readonly property color aksen: Tema.aksen

    SplashController {
        id: ctrl
        onSelesai: layar.selesai()
    }
    // The update step starts once the first frame is on its way (nothing of it is drawn before),
    // or after a moment when the window is not drawn at all.
    property bool _dimulai: false
    function _mulai() {
        if (!_dimulai) {
            _dimulai = true
            Qt.callLater(ctrl.mulai)
        }
    }
    Connections {
        target: layar.Window.window
        enabled: !layar._dimulai
        function onAfterAnimating() { layar._mulai() }
    }
    Timer {
        interval: 500
        running: !layar._dimulai
        onTriggered: layar._mulai()
    }

    LatarGradien {
        anchors.fill: parent
        warna1: Kit.keHitam(layar.aksen, 0.45)
        warna2: layar.aksen
        warna3: Kit.kePutih(layar.aksen, 0.10)
    }

    WindowDragArea {
        anchors.fill: parent

        Item {
            id: isi
            anchors.fill: parent
            opacity: ctrl.keluar ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }

            WindowButtons {
                anchors.top: parent.top
                anchors.right: parent.right
                warna: Qt.rgba(1, 1, 1, 0.7)
                tinggi: 36
                denganMaksimal: false
            }

            Column {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -8
                width: parent.width - 72

                GambarAset {
                    id: logo
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 96
                    height: 96
                    nama: "logo-corvane-icon.png"
                    property real denyut: 0
                    scale: 1 + 0.05 * denyut
                    SequentialAnimation on denyut {
                        loops: Animation.Infinite
                        NumberAnimation { from: 0; to: 1; duration: 1400; easing.type: Easing.InOutSine }
                        NumberAnimation { from: 1; to: 0; duration: 1400; easing.type: Easing.InOutSine }
                    }
                }
                Item { width: 1; height: 26 }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Salvaro"
                    color: "#ffffff"
                    font: Tema.teks.splashNama
                }
                Item { width: 1; height: 18 }
                ProgressBar {
                    objectName: "progresSplash"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 200
                    height: 4
                    indeterminate: !ctrl.adaProgres
                    value: ctrl.progres
                    warnaIsi: "#ffffff"
                    warnaJalur: Qt.rgba(1, 1, 1, 0.18)
                    Behavior on value { NumberAnimation { duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva } }
                }
                Item { width: 1; height: 14 }
                Item {
                    id: garis
                    objectName: "barisStatus"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width
                    height: Math.max(pesanA.opacity > 0 ? pesanA.implicitHeight : 0,
                                     pesanB.opacity > 0 ? pesanB.implicitHeight : 0)
                    property string teks: ctrl.baris

                    // The whole line, wrapped: a failure's reason is read to its end, up to
                    // eight lines above the version (a longer one ends in "…"). The
                    // percentage and the time left change without a fade; a new message
                    // cross-fades over the old one.
                    Label {
                        id: pesanA
                        width: parent.width
                        text: ctrl.baris
                        wrapMode: Text.Wrap
                        maximumLineCount: 8
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        color: Qt.rgba(1, 1, 1, 0.78)
                        // The same size and weight with digits of one width, so the line does
                        // not shift as the percentage and the time left count.
                        font: ctrl.adaProgres ? Tema.teks.angkaKecil : Tema.teks.splashStatus
                    }
                    Label {
                        id: pesanB
                        width: parent.width
                        opacity: 0
                        wrapMode: Text.Wrap
                        maximumLineCount: 8
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        color: Qt.rgba(1, 1, 1, 0.78)
                        font: Tema.teks.splashStatus
                    }

                    // ctrl.baris follows progresChanged, which comes after pesanChanged: here
                    // pesanA still shows the old line.
                    Connections {
                        target: ctrl
                        function onPesanChanged() {
                            pesanB.text = pesanA.text
                            pesanB.opacity = 1
                            pesanA.opacity = 0
                            silang.restart()
                        }
                    }
                    ParallelAnimation {
                        id: silang
                        NumberAnimation { target: pesanA; property: "opacity"; to: 1; duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
                        NumberAnimation { target: pesanB; property: "opacity"; to: 0; duration: Gaya.sedang; easing.type: Easing.BezierSpline; easing.bezierCurve: Gaya.kurva }
                    }
                }
            }

            Label {
                objectName: "versi"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 18
                text: ctrl.versi
                color: Qt.rgba(1, 1, 1, 0.45)
                font: Tema.teks.splashVersi
            }
        }
    }
}
