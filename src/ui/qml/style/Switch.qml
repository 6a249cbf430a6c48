import QtQuick
import QtQuick.Templates as T
import Salvaro

T.Switch {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 4
    spacing: 10
    font: Tema.teks.bodyLarge

    indicator: Rectangle {
        implicitWidth: 48
        implicitHeight: 28
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? Tema.tok.success : Tema.tok.fillStrong
        opacity: control.enabled ? 1 : 0.5
        Behavior on color { enabled: !Gaya.diam; ColorAnimation { duration: 150 } }

        Rectangle {
            width: 24
            height: 24
            radius: 12
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: "#ffffff"
            Behavior on x { enabled: !Gaya.diam; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: Tema.tok.text
        verticalAlignment: Text.AlignVCenter
    }
}
