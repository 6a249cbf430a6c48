import QtQuick
import QtQuick.Layouts

// A row whose children take shares of the width by `flex`, 12 px apart, aligned at their tops.
RowLayout {
    id: baris

    property var flex: []

    spacing: 12
    Layout.fillWidth: true

    onChildrenChanged: atur()
    onFlexChanged: atur()
    Component.onCompleted: atur()

    function atur() {
        for (let i = 0; i < children.length; ++i) {
            const c = children[i]
            const f = flex.length > i ? flex[i] : 1
            c.Layout.fillWidth = true
            c.Layout.preferredWidth = f * 1000
            c.Layout.minimumWidth = 0
            c.Layout.alignment = Qt.AlignTop
        }
    }
}
