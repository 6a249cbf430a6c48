import QtQuick
import QtTest
import Salvaro

// Amounts drawn by the kit line up in a column whatever their digits.
Item {
    id: akar
    width: 420
    height: 300

    Column {
        id: kolom
        width: 360
        spacing: 8
        SummaryRow { id: satu; width: parent.width; label: "Harga Standar"; nilai: 1111111 }
        SummaryRow { id: dua; width: parent.width; label: "Diskon"; nilai: 8888888 }
        SummaryRow { id: tiga; width: parent.width; label: "Sisa Pembayaran"; tegas: true; nilai: 4070529 }
        SummaryRow { id: empat; width: parent.width; label: "Total"; tegas: true; nilai: 9999999 }
    }

    TestCase {
        name: "AngkaTabular"
        when: windowShown

        function angka(baris) {
            for (let i = 0; i < baris.children.length; ++i) {
                const row = baris.children[i]
                for (let j = 0; j < row.children.length; ++j)
                    if (row.children[j].formatter !== undefined)
                        return row.children[j]
            }
            return null
        }

        function test_sejajar() {
            const a = angka(satu), b = angka(dua), c = angka(tiga), d = angka(empat)
            compare(a.text, "Rp 1.111.111")
            compare(b.text, "Rp 8.888.888")
            compare(a.font.family, "Inter Tabular")
            compare(a.implicitWidth, b.implicitWidth)
            compare(c.implicitWidth, d.implicitWidth)
            compare(a.mapToItem(kolom, 0, 0).x, b.mapToItem(kolom, 0, 0).x)
        }
    }
}
