import QtQuick
import QtQuick.Controls
import Salvaro

// SalvaroApp: the navigator's stack of screens, each page with its controller; the snack bar
// floats over all of them.
Item {
    id: root

    focus: true

    StackView {
        id: tumpukan
        objectName: "tumpukan"
        anchors.fill: parent
        focus: true

        Component.onCompleted: {
            const isi = Navigator.isi()
            for (let i = 0; i < isi.length; ++i) {
                tumpukan.push(isi[i].halaman, { ctrl: isi[i].ctrl }, StackView.Immediate)
                tumpukan.currentItem.opacity = 1
            }
        }
    }

    Connections {
        target: Navigator
        function onDidorong(halaman, ctrl) {
            tumpukan.push(halaman, { ctrl: ctrl })
        }
        function onDiganti(halaman, ctrl) {
            // The first page appears with the window's own fade-in.
            // The first page appears with the window's own fade-in. An immediate push keeps the
            // opacity the enter transition prepared (0), so it is set here.
            if (tumpukan.depth > 0) {
                tumpukan.replace(null, halaman, { ctrl: ctrl })
            } else {
                tumpukan.push(halaman, { ctrl: ctrl }, StackView.Immediate)
                tumpukan.currentItem.opacity = 1
            }
        }
        function onDikeluarkan(jumlah) {
            if (jumlah <= 0)
                tumpukan.clear()
            else if (jumlah < tumpukan.depth)
                tumpukan.pop(tumpukan.get(jumlah - 1))
        }
    }

    SnackBar { layar: tumpukan.currentItem }
}
