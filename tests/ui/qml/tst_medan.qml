import QtQuick
import QtTest
import Salvaro

// The multi-line teks field: its height in lines, the label at the top, typing reaching the sale.
Item {
    id: akar
    width: 500
    height: 400

    QtObject {
        id: sumber
        property string text: "Jl. Melati 3"
    }
    Component {
        id: medanUji
        MedanTeksPanjang { width: 400; judul: "Alamat"; ikon: "home"; field: sumber }
    }
    Component {
        id: satuBaris
        MedanTeks { width: 400; judul: "Nama"; ikon: "person" }
    }
    FontMetrics {
        id: ukur
        font: Tema.teks.bodyLarge
    }

    TestCase {
        name: "MedanTeksPanjang"
        when: windowShown

        function test_tinggi_data() {
            return [{ tag: "2 baris", n: 2 }, { tag: "3 baris", n: 3 }, { tag: "5 baris", n: 5 }]
        }

        // Exactly maxLines lines, whatever the text holds; more text scrolls inside.
        function test_tinggi(d) {
            const m = createTemporaryObject(medanUji, akar, { maxLines: d.n })
            const kosong = m.height
            fuzzyCompare(kosong, m.atasIsi + 12 + d.n * ukur.lineSpacing, 1)
            verify(d.n < 2 || kosong > createTemporaryObject(satuBaris, akar).height, "taller than one line")
            m.field.text = "1\n2\n3\n4\n5\n6\n7\n8"
            compare(m.height, kosong)
            sumber.text = "Jl. Melati 3"
        }

        // The label sits at the top with the first line, not in the middle of the box.
        function test_label_di_atas() {
            const m = createTemporaryObject(medanUji, akar, { maxLines: 4, field: null })
            const label = findChild(m, "labelMedan")
            verify(label && label.visible)
            compare(label.y, m.atasIsi)
            verify(label.y + label.height < m.height / 2, "label at " + label.y + " of " + m.height)
        }

        // Typing, Enter for a new line, and Tab to leave: the text reaches the sale's field.
        function test_ketik() {
            const m = createTemporaryObject(medanUji, akar, { maxLines: 3 })
            compare(m.text, "Jl. Melati 3")
            m.forceActiveFocus()
            verify(m.area.activeFocus)
            m.area.cursorPosition = m.area.length
            keyClick(Qt.Key_Return)
            keyClick("B")
            keyClick("l")
            compare(sumber.text, "Jl. Melati 3\nBl")
            sumber.text = "Jl. Kenanga"
            compare(m.text, "Jl. Kenanga")
        }

        function test_wajib() {
            const m = createTemporaryObject(medanUji, akar, { wajibIsi: true, validasi: true, field: null })
            compare(m.label, "Alamat *")
            compare(m.galat, "Wajib diisi")
            m.text = "x"
            compare(m.galat, "")
        }
    }
}
