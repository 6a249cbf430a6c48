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
    Component {
        id: uangUji
        MedanUang { width: 400; judul: "Harga Jual" }
    }
    Component {
        id: pickerUji
        PickerField { width: 400; label: "Tanggal Booking *"; nilai: "03/01/2027"; ikon: "calendar_today"; onTap: function () {} }
    }
    QtObject {
        id: sumberPanjang
        property string text: "Jl. Raya Bogor Km 27 No. 114, Perumahan Griya Asri Sejahtera Permai Blok C-12, "
                              + "RT 004 RW 011, Kelurahan Pekayon, Kecamatan Pasar Rebo, Kota Administrasi Jakarta "
                              + "Timur, Daerah Khusus Ibukota Jakarta 13710"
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

    // At every text size and font the floating label has its own line above the value, by the
    // fonts' real line heights; a picker puts both where a text field does, so a row lines up.
    TestCase {
        name: "LabelMedan"
        when: windowShown

        // Where the label rests, not where its move is halfway.
        function init() { Gaya.diam = true }
        function cleanup() {
            Gaya.diam = false
            SettingsScope.of.setFont(0)
            SettingsScope.of.setSkala(1.0)
        }

        function test_label_di_atas_nilai_data() {
            return [
                { tag: "Inter", font: 0, skala: 1.0 },
                { tag: "Inter sangat besar", font: 0, skala: 1.2 },
                { tag: "Poppins", font: 1, skala: 1.0 },
                { tag: "Poppins sangat besar", font: 1, skala: 1.2 },
            ]
        }

        function test_label_di_atas_nilai(d) {
            SettingsScope.of.setFont(d.font)
            SettingsScope.of.setSkala(d.skala)
            // Filled in after creation: a field takes its sale's text when it is built.
            const teks = createTemporaryObject(satuBaris, akar)
            teks.text = "Budi Santoso"
            const uang = createTemporaryObject(uangUji, akar)
            uang.text = "1.250.000.000"
            for (const m of [teks, uang]) {
                const label = findChild(m, "labelMedan")
                // The line's box as the field lays it out, below its top padding.
                const r = m.positionToRectangle(0)
                const atas = m.topPadding + r.y
                tryVerify(() => label.y + label.height <= m.topPadding + m.positionToRectangle(0).y + 0.5, 1000,
                          m.label + ": label ends at " + (label.y + label.height) + ", value starts at " + atas)
                verify(atas + r.height <= m.tinggiKotak, m.label + ": value runs past its box")
            }
            const picker = createTemporaryObject(pickerUji, akar)
            const labelPicker = findChild(picker, "labelPicker")
            const nilaiPicker = findChild(picker, "nilaiPicker")
            const labelTeks = findChild(teks, "labelMedan")
            fuzzyCompare(picker.tinggiKotak, teks.tinggiKotak, 1)
            fuzzyCompare(labelPicker.mapToItem(picker, 0, 0).y, labelTeks.y, 1)
            const atasNilai = nilaiPicker.mapToItem(picker, 0, 0).y + (nilaiPicker.height - nilaiPicker.contentHeight) / 2
            fuzzyCompare(atasNilai, teks.topPadding + teks.positionToRectangle(0).y, 1.5)

            const panjang = createTemporaryObject(medanUji, akar, { maxLines: 3 })
            const labelPanjang = findChild(panjang, "labelMedan")
            verify(labelPanjang.y + labelPanjang.height <= panjang.atasIsi + 0.5,
                   "address label ends at " + (labelPanjang.y + labelPanjang.height) + ", text at " + panjang.atasIsi)
        }
    }

    // A long address in a 3-line field shows that more is hidden: a scroll bar that is drawn, the
    // last line fading out while the field is left, and the rest reached by keyboard and wheel.
    TestCase {
        name: "AlamatPanjang"
        when: windowShown

        function test_tanda_teks_tersembunyi() {
            verify(sumberPanjang.text.length >= 200)
            const m = createTemporaryObject(medanUji, akar, { maxLines: 3, field: sumberPanjang })
            const bar = findChild(m, "gulirTeks")
            const pudar = findChild(m, "tandaLanjut")
            verify(bar && pudar)
            verify(m.adaLanjutan, "the text is longer than three lines")
            verify(bar.visible && bar.contentItem.opacity > 0.3, "scroll bar drawn at rest")
            verify(bar.size < 1)
            verify(pudar.visible, "the last line fades out")

            // By keyboard to the end: the last line in view, no fade while the field is typed in.
            m.forceActiveFocus()
            m.area.cursorPosition = 0
            keyClick(Qt.Key_End, Qt.ControlModifier)
            compare(m.area.cursorPosition, m.area.length)
            tryVerify(() => !m.adaLanjutan)
            verify(!pudar.visible)
            verify(bar.contentItem.opacity > 0.3)

            // Left, the field shows the start again, with its sign.
            m.area.focus = false
            akar.forceActiveFocus()
            tryVerify(() => m.adaLanjutan && pudar.visible)

            // The wheel scrolls it without the focus.
            mouseWheel(m, m.width / 2, m.height / 2, 0, -120)
            tryVerify(() => !m.area.activeFocus && m.area.parent.parent.contentY > 0)
        }

        function test_alamat_pendek_tanpa_tanda() {
            const m = createTemporaryObject(medanUji, akar, { maxLines: 3, field: null })
            m.text = "Jl. Melati 3"
            verify(!m.adaLanjutan)
            verify(!findChild(m, "gulirTeks").visible)
            verify(!findChild(m, "tandaLanjut").visible)
        }
    }
}
