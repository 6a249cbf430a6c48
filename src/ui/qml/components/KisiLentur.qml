import QtQuick
import QtQuick.Layouts

// A GridLayout whose count of columns (and its items' spans) follows its size. Placed straight in
// another layout, Qt 6.4 places its items again only when the size it is given changes, so a new
// count of columns at the same width left the items where the old count had put them; here the
// grid sits in an item of its own and lays itself out whenever its columns or spans change.
Item {
    id: wadah

    default property alias isi: kisi.data
    property alias columns: kisi.columns
    property alias columnSpacing: kisi.columnSpacing
    property alias rowSpacing: kisi.rowSpacing

    implicitWidth: kisi.implicitWidth
    implicitHeight: kisi.implicitHeight

    GridLayout {
        id: kisi
        width: wadah.width
        height: wadah.height
    }
}
