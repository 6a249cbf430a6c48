import QtQuick
import QtQuick.Templates as T
import Salvaro

T.CheckBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 10
    font: Tema.teks.bodyLarge

    indicator: Rectangle {
        implicitWidth: 20
        implicitHeight: 20
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 5
        color: control.checkState !== Qt.Unchecked ? Tema.tok.accent : "transparent"
        border.width: control.checkState !== Qt.Unchecked ? 0 : 1.5
        border.color: Tema.tok.textTertiary
        opacity: control.enabled ? 1 : 0.5

        Ikon {
            anchors.centerIn: parent
            visible: control.checkState !== Qt.Unchecked
            nama: control.checkState === Qt.PartiallyChecked ? "remove" : "check"
            ukuran: 16
            color: Tema.tok.onAccent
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
