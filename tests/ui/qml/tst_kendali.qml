import QtQuick
import QtQuick.Controls
import QtTest
import Salvaro

// Controls as the user meets them: keys on buttons, what a picker field draws, the date picker's
// selection in the zone the test runs in (CTest runs this file east and west of UTC too).
Item {
    id: akar
    width: 900
    height: 700

    Component {
        id: tombolUji
        Button { text: "Kirim Sekarang"; highlighted: true }
    }
    Component {
        id: tombolIkonUji
        ToolButton { icon.name: "close" }
    }
    Component {
        id: pickerUji
        PickerField { width: 320; label: "Nama Marketing *"; hint: "Pilih marketing"; ikon: "person" }
    }
    Component {
        id: tanggalUji
        DatePickerDialog { }
    }
    Component {
        id: rentangUji
        DateRangeDialog { batasAwal: new Date(2020, 0, 1); batasAkhir: new Date(2026, 11, 31) }
    }
    Component {
        id: dropdownUji
        PilihanDropdown {
            width: 320
            label: "Cara Pembayaran *"
            opsi: [{ nilai: "1", teks: "Tunai Keras" }, { nilai: "2", teks: "Tunai Bertahap" },
                   { nilai: "3", teks: "KPR" }]
            nilai: "1"
        }
    }
    Component {
        id: tepiUji
        TepiJendela { anchors.fill: parent }
    }
    Component {
        id: medanUji
        TextField { width: 300; label: "Nama Konsumen *" }
    }
    SignalSpy { id: klik; signalName: "clicked" }
    SignalSpy { id: mulaiSpy; signalName: "mulai" }

    function cariSemua(item, syarat, hasil) {
        hasil = hasil || []
        if (syarat(item))
            hasil.push(item)
        for (let i = 0; i < item.children.length; ++i)
            cariSemua(item.children[i], syarat, hasil)
        return hasil
    }

    TestCase {
        name: "TombolKeyboard"
        when: windowShown

        function test_tombol_data() {
            return [
                { tag: "Button Enter", komponen: tombolUji, tombol: Qt.Key_Return },
                { tag: "Button Enter keypad", komponen: tombolUji, tombol: Qt.Key_Enter },
                { tag: "Button Space", komponen: tombolUji, tombol: Qt.Key_Space },
                { tag: "ToolButton Enter", komponen: tombolIkonUji, tombol: Qt.Key_Return },
            ]
        }

        // Every button of the style clicks exactly once per key press, without a handler of its own.
        function test_tombol(d) {
            const b = createTemporaryObject(d.komponen, akar)
            klik.clear()
            klik.target = b
            b.forceActiveFocus(Qt.TabFocusReason)
            verify(b.activeFocus)
            keyClick(d.tombol)
            compare(klik.count, 1)
            keyClick(d.tombol)
            compare(klik.count, 2)
        }

        // A disabled button takes no key.
        function test_tombolMati() {
            const b = createTemporaryObject(tombolUji, akar, { enabled: false })
            klik.clear()
            klik.target = b
            b.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(klik.count, 0)
        }
    }

    TestCase {
        name: "PickerField"
        when: windowShown

        function teksTerlihat(p) {
            // Texts, not the icons (an icon is a glyph of its own font).
            return cariSemua(p, (i) => i.visible && i.opacity > 0 && typeof i.text === "string" && i.text !== ""
                             && i.kode === undefined).map((i) => i.text)
        }

        // Without a value the field draws its label and its hint; with one, the label and the value.
        function test_hint() {
            const p = createTemporaryObject(pickerUji, akar, { onTap: function () {} })
            compare(teksTerlihat(p).sort(), ["Nama Marketing *", "Pilih marketing"].sort())
            p.nilai = "Budi Santoso"
            compare(teksTerlihat(p).sort(), ["Budi Santoso", "Nama Marketing *"].sort())
        }

        // Without onTap the field is disabled and drawn so: its box is not the enabled one's colour.
        function test_mati() {
            const hidup = createTemporaryObject(pickerUji, akar, { onTap: function () {}, x: 0, y: 0 })
            const mati = createTemporaryObject(pickerUji, akar, { onTap: null, x: 0, y: 100 })
            verify(hidup.enabled)
            verify(!mati.enabled)
            waitForRendering(mati)
            const a = grabImage(hidup)
            const b = grabImage(mati)
            // A point of the box away from any text.
            verify(!Qt.colorEqual(a.pixel(160, 3), b.pixel(160, 3)),
                   "hidup " + a.pixel(160, 3) + ", mati " + b.pixel(160, 3))
        }
    }

    TestCase {
        name: "GalatMedan"
        when: windowShown

        // A long failure under a field is drawn once, on as many lines as the field allows.
        function test_sekali() {
            const galat = "Tidak dapat terhubung ke server. Periksa koneksi internet Anda, lalu tekan Coba lagi "
                        + "untuk memuat daftar proyek dari Nexora sekali lagi."
            const m = createTemporaryObject(medanUji, akar, { galat: galat, barisGalat: 3, readOnly: true })
            waitForRendering(m)
            const tergambar = cariSemua(m, (i) => i.visible && i.text === galat)
            compare(tergambar.length, 1)
            compare(tergambar[0].lineCount, 3)
            verify(m.height >= tergambar[0].y + tergambar[0].height, "the note is inside the field's height")
        }
    }

    TestCase {
        name: "LabelMengambang"
        when: windowShown

        // The floating label of a filled field is accentText with and without the focus.
        function test_warna() {
            const m = createTemporaryObject(medanUji, akar)
            const label = findChild(m, "labelMedan")
            compare(label.color, Tema.tok.textSecondary)
            m.text = "Budi"
            compare(label.color, Tema.tok.accentText)
            m.forceActiveFocus()
            compare(label.color, Tema.tok.accentText)
        }
    }

    Component {
        id: labelUji
        Label { width: 200; wrapMode: Text.Wrap }
    }

    TestCase {
        name: "TinggiBaris"
        when: windowShown

        function test_tinggi_data() {
            return [
                { tag: "display small 1,1", gaya: "displaySmall", tinggi: 34 * 1.1 },
                { tag: "headline medium 1,15", gaya: "headlineMedium", tinggi: 28 * 1.15 },
                { tag: "body large: tinggi hurufnya", gaya: "bodyLarge", tinggi: 0 },
            ]
        }

        // A style with a line height draws its lines that far apart wherever a Label uses it.
        function test_tinggi(d) {
            const satu = createTemporaryObject(labelUji, akar, { font: Tema.teks[d.gaya], text: "Budi" })
            const dua = createTemporaryObject(labelUji, akar, { font: Tema.teks[d.gaya], text: "Budi\nSantoso" })
            const jarak = dua.contentHeight - satu.contentHeight
            if (d.tinggi > 0)
                fuzzyCompare(jarak, d.tinggi, 1)
            else
                fuzzyCompare(jarak, satu.contentHeight, 1)
        }
    }

    TestCase {
        name: "DatePicker"
        when: windowShown

        function hariTerpilih(d) {
            return cariSemua(d.contentItem, (i) => i.dipilih === true && i.visible).map((i) => i.model.day)
        }
        function hari(d, n, bulan) {
            return cariSemua(d.contentItem, (i) => i.bisa !== undefined && i.model.day === n
                             && i.model.month === bulan)[0]
        }

        // A value handed over at local midnight (from JavaScript) or at UTC midnight (a date from
        // C++) is the same day in every zone.
        function test_terpilih_data() {
            return [
                { tag: "tengah malam lokal", nilai: new Date(2026, 11, 16) },
                { tag: "tengah malam UTC", nilai: new Date(Date.UTC(2026, 11, 16)) },
            ]
        }
        function test_terpilih(d) {
            const p = createTemporaryObject(tanggalUji, akar, { terpilih: d.nilai })
            p.open()
            tryVerify(() => p.opened)
            waitForRendering(p.contentItem)
            compare(hariTerpilih(p), [16])
            compare(findChild(p.contentItem, "teksTanggal").text, "Rabu, 16 Desember 2026")

            // What is drawn: the selected day's circle is the accent colour.
            const h = hari(p, 16, 11)
            const gambar = grabImage(akar)
            const atas = h.mapToItem(akar, h.width / 2, 5)
            const bawah = h.mapToItem(akar, h.width / 2, h.height - 5)
            verify(Qt.colorEqual(gambar.pixel(atas.x, atas.y), Tema.tok.accent)
                   && Qt.colorEqual(gambar.pixel(bawah.x, bawah.y), Tema.tok.accent),
                   "lingkaran hari terpilih: " + gambar.pixel(atas.x, atas.y) + ", aksen " + Tema.tok.accent)

            // A clicked day becomes the selection and is what "Pilih" hands on.
            const h20 = hari(p, 20, 11)
            mouseClick(h20)
            compare(hariTerpilih(p), [20])
            compare(findChild(p.contentItem, "teksTanggal").text, "Minggu, 20 Desember 2026")
            const dipilih = []
            p.dipilih.connect((t) => dipilih.push(Kit.dmy(t)))
            mouseClick(cariSemua(p.contentItem, (i) => i.text === "Pilih" && i.clicked !== undefined)[0])
            compare(dipilih, ["20/12/2026"])
        }

        // The calendar by keyboard: the grid has the keys when the picker opens, and each key moves
        // the selection as in every calendar, never out of the range; Enter picks.
        function test_keyboard_data() {
            return [
                { tag: "Right", dari: new Date(2026, 11, 16), tombol: [Qt.Key_Right], hasil: "17/12/2026" },
                { tag: "Left", dari: new Date(2026, 11, 16), tombol: [Qt.Key_Left], hasil: "15/12/2026" },
                { tag: "Down", dari: new Date(2026, 11, 16), tombol: [Qt.Key_Down], hasil: "23/12/2026" },
                { tag: "Up", dari: new Date(2026, 11, 16), tombol: [Qt.Key_Up], hasil: "09/12/2026" },
                { tag: "PageDown", dari: new Date(2026, 11, 16), tombol: [Qt.Key_PageDown], hasil: "16/01/2027" },
                { tag: "PageUp", dari: new Date(2026, 11, 16), tombol: [Qt.Key_PageUp], hasil: "16/11/2026" },
                { tag: "Home: Senin", dari: new Date(2026, 11, 16), tombol: [Qt.Key_Home], hasil: "14/12/2026" },
                { tag: "End: Minggu", dari: new Date(2026, 11, 16), tombol: [Qt.Key_End], hasil: "20/12/2026" },
                { tag: "31 Januari, PageDown", dari: new Date(2026, 0, 31), tombol: [Qt.Key_PageDown], hasil: "28/02/2026" },
                { tag: "hari pertama, Left", dari: new Date(2020, 0, 1), tombol: [Qt.Key_Left, Qt.Key_Up], hasil: "01/01/2020" },
                { tag: "ke tanggal 31", dari: new Date(2026, 11, 1), tombol: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Right, Qt.Key_Right], hasil: "31/12/2026" },
            ]
        }
        function test_keyboard(d) {
            const p = createTemporaryObject(tanggalUji, akar, { terpilih: d.dari })
            const dipilih = []
            p.dipilih.connect((t) => dipilih.push(Kit.dmy(t)))
            p.open()
            tryVerify(() => p.opened)
            const grid = findChild(p.contentItem, "gridTanggal")
            tryVerify(() => grid.activeFocus)
            for (const t of d.tombol)
                keyClick(t)
            compare(Kit.dmy(p.sementara), d.hasil)
            // The grid shows the month of the day the keys are on.
            compare(hariTerpilih(p).length, 1)
            keyClick(Qt.Key_Return)
            compare(dipilih, [d.hasil])
            tryVerify(() => !p.visible)
        }

        // The longest header fits the dialog, and the dialog is as wide as its content.
        function test_lebar() {
            const p = createTemporaryObject(tanggalUji, akar, { terpilih: new Date(2026, 8, 30) })
            p.open()
            tryVerify(() => p.opened)
            const judul = findChild(p.contentItem, "teksTanggal")
            compare(judul.text, "Rabu, 30 September 2026")
            verify(judul.contentWidth <= judul.width + 0.5, judul.contentWidth + " > " + judul.width)
            const kanan = judul.mapToItem(p.contentItem, judul.contentWidth, 0).x
            verify(kanan <= p.width - 12, "judul sampai " + kanan + " dari " + p.width)
            verify(p.width >= p.contentItem.implicitWidth, p.width + " < " + p.contentItem.implicitWidth)
            // Every day's 34 px circle fits its cell.
            verify(hari(p, 15, 8).width >= 34)
        }
    }

    Component {
        id: tagUji
        TagChip { tag: ({ judul: "Promo Akhir Tahun Diskon Khusus Pembeli Pertama", warna: "#FF9500" }) }
    }

    // A tag given less room than its title shortens the title inside its chip.
    TestCase {
        name: "TagChip"
        when: windowShown

        function test_judulPanjang() {
            const c = createTemporaryObject(tagUji, akar, { width: 120 })
            const teks = cariSemua(c, (i) => i.text !== undefined && i.truncated !== undefined)[0]
            verify(teks.x >= 0 && teks.x + teks.width <= c.width, teks.x + " + " + teks.width + " > " + c.width)
            verify(teks.truncated)
        }
    }

    TestCase {
        name: "DateRange"
        when: windowShown

        function diKursor(p) {
            return cariSemua(p.contentItem, (i) => i.dikursor === true && i.visible && i.opacity > 0)
        }

        // The range by keyboard: the months have the keys when the dialog opens; the keys move as in
        // the date picker, never out of the range, the months follow, Enter takes the start, then
        // the end, and a third Enter saves.
        function test_keyboard_data() {
            return [
                { tag: "Right, Down", awal: new Date(2026, 11, 10), tombol: [Qt.Key_Return, Qt.Key_Right, Qt.Key_Down, Qt.Key_Return],
                  hasil: ["10/12/2026", "18/12/2026"] },
                { tag: "awal tengah malam UTC", awal: new Date(Date.UTC(2026, 11, 10)), tombol: [Qt.Key_Return, Qt.Key_Right, Qt.Key_Down, Qt.Key_Return],
                  hasil: ["10/12/2026", "18/12/2026"] },
                { tag: "PageDown melewati bulan kedua", awal: new Date(2026, 9, 15), tombol: [Qt.Key_PageDown, Qt.Key_PageDown, Qt.Key_Return, Qt.Key_End, Qt.Key_Return],
                  hasil: ["15/12/2026", "20/12/2026"] },
                { tag: "PageUp, Home, PageDown", awal: new Date(2026, 11, 18), tombol: [Qt.Key_PageUp, Qt.Key_Home, Qt.Key_Return, Qt.Key_PageDown, Qt.Key_Return],
                  hasil: ["16/11/2026", "16/12/2026"] },
                { tag: "ujung sebelum awal jadi awal", awal: new Date(2026, 11, 10), tombol: [Qt.Key_Return, Qt.Key_Left, Qt.Key_Left, Qt.Key_Return, Qt.Key_Right, Qt.Key_Return],
                  hasil: ["08/12/2026", "09/12/2026"] },
                { tag: "tidak lewat batas akhir", awal: new Date(2026, 11, 30), tombol: [Qt.Key_Return, Qt.Key_Down, Qt.Key_PageDown, Qt.Key_Return],
                  hasil: ["30/12/2026", "31/12/2026"] },
                { tag: "tidak lewat batas awal", awal: new Date(2020, 0, 2), tombol: [Qt.Key_PageUp, Qt.Key_Return, Qt.Key_Right, Qt.Key_Return],
                  hasil: ["01/01/2020", "02/01/2020"] },
            ]
        }
        function test_keyboard(d) {
            const p = createTemporaryObject(rentangUji, akar, { awal: d.awal, akhir: d.awal })
            const dipilih = []
            p.dipilih.connect((a, b) => dipilih.push(Kit.dmy(a), Kit.dmy(b)))
            p.open()
            tryVerify(() => p.opened)
            const kalender = findChild(p.contentItem, "kalenderRentang")
            tryVerify(() => kalender.activeFocus)
            for (const t of d.tombol) {
                keyClick(t)
                // The day the keys are on is always in one of the two months shown.
                compare(diKursor(p).length, 1, "setelah tombol " + t)
            }
            compare(findChild(p.contentItem, "teksRentang").text, d.hasil[0] + " – " + d.hasil[1])
            verify(findChild(p.contentItem, "tombolSimpan").activeFocus)
            keyClick(Qt.Key_Return)
            compare(dipilih, d.hasil)
            tryVerify(() => !p.visible)
        }
    }

    TestCase {
        name: "Dropdown"
        when: windowShown

        function luminans(c) {
            const f = (v) => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * f(c.r) + 0.7152 * f(c.g) + 0.0722 * f(c.b)
        }
        function kontras(a, b) {
            const x = luminans(a), y = luminans(b)
            return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05)
        }

        function test_sorot_data() {
            return [
                { tag: "terang", mode: 1, permukaan: "#ffffff" },
                { tag: "gelap", mode: 2, permukaan: "#1c1c1e" },
            ]
        }
        // The entry the arrow keys are on stands out from the list's surface, and its text reads on it.
        function test_sorot(d) {
            SettingsScope.of.setMode(d.mode)
            tryVerify(() => Qt.colorEqual(Tema.tok.surface, d.permukaan))
            const k = createTemporaryObject(dropdownUji, akar, { x: 20, y: 20 })
            k.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => k.popup.opened)
            keyClick(Qt.Key_Down)
            compare(k.highlightedIndex, 1)
            const baris = k.popup.contentItem.itemAtIndex(1)
            verify(baris.highlighted)
            waitForRendering(k.popup.contentItem)
            const gambar = grabImage(akar)
            const latar = baris.mapToItem(akar, 4, baris.height / 2)
            const permukaan = k.popup.contentItem.mapToItem(akar, -3, 2)
            const warnaLatar = gambar.pixel(latar.x, latar.y)
            const warnaPermukaan = gambar.pixel(permukaan.x, permukaan.y)
            // A filled selection, so less than a line needs (a fill was 1.1 : 1, white on white).
            verify(kontras(warnaLatar, warnaPermukaan) >= 2,
                   "sorot " + warnaLatar + " di atas " + warnaPermukaan)
            verify(kontras(baris.contentItem.color, warnaLatar) >= 4.5,
                   "teks " + baris.contentItem.color + " di atas " + warnaLatar)
            keyClick(Qt.Key_Escape)
            SettingsScope.of.setMode(1)
            tryVerify(() => Qt.colorEqual(Tema.tok.surface, "#ffffff"))
        }
    }

    TestCase {
        name: "TepiJendela"
        when: windowShown

        function test_tepi_data() {
            return [
                { tag: "kiri atas", x: 2, y: 2, tepi: Qt.TopEdge | Qt.LeftEdge, kursor: Qt.SizeFDiagCursor },
                { tag: "kanan atas", x: 897, y: 3, tepi: Qt.TopEdge | Qt.RightEdge, kursor: Qt.SizeBDiagCursor },
                { tag: "kiri bawah", x: 4, y: 697, tepi: Qt.BottomEdge | Qt.LeftEdge, kursor: Qt.SizeBDiagCursor },
                { tag: "kanan bawah", x: 898, y: 698, tepi: Qt.BottomEdge | Qt.RightEdge, kursor: Qt.SizeFDiagCursor },
                { tag: "atas", x: 450, y: 2, tepi: Qt.TopEdge, kursor: Qt.SizeVerCursor },
                { tag: "bawah", x: 450, y: 698, tepi: Qt.BottomEdge, kursor: Qt.SizeVerCursor },
                { tag: "kiri", x: 1, y: 350, tepi: Qt.LeftEdge, kursor: Qt.SizeHorCursor },
                { tag: "kanan", x: 898, y: 350, tepi: Qt.RightEdge, kursor: Qt.SizeHorCursor },
            ]
        }

        // Each edge and corner answers a press with its resize and shows its cursor.
        function test_tepi(d) {
            const t = createTemporaryObject(tepiUji, akar)
            const spy = mulaiSpy
            spy.clear()
            spy.target = t
            const area = t.childAt(d.x, d.y)
            verify(area, "tidak ada tepi di " + d.x + "," + d.y)
            compare(area.cursorShape, d.kursor)
            mousePress(t, d.x, d.y)
            mouseRelease(t, d.x, d.y)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], d.tepi)
        }

        // The middle of the window is left to the screens.
        function test_tengah() {
            const t = createTemporaryObject(tepiUji, akar)
            compare(t.childAt(450, 350), null)
            compare(t.childAt(20, 20), null)
        }
    }

    // A date picker dims what lies behind it as every other dialog does.
    TestCase {
        name: "Redup"
        when: windowShown

        function test_latar_data() {
            return [{ tag: "tanggal", komponen: tanggalUji }, { tag: "rentang", komponen: rentangUji }]
        }
        function test_latar(d) {
            const sebelum = grabImage(akar).pixel(4, 4)
            const p = createTemporaryObject(d.komponen, akar)
            p.open()
            tryVerify(() => p.opened)
            wait(400)
            const sesudah = grabImage(akar).pixel(4, 4)
            verify(sesudah.hslLightness < sebelum.hslLightness - 0.2,
                   "latar " + sebelum + " menjadi " + sesudah)
            p.close()
        }
    }
}
