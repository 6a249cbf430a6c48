import QtQuick
import QtTest
import Salvaro

// Motion of the kit: the switcher's direction and the cross-fade of _Muncul.
Item {
    id: akar
    width: 400
    height: 300

    Component {
        id: halamanUji
        Item { implicitHeight: 40 }
    }
    Component {
        id: switcherUji
        ArahSwitcher { width: 400; height: 300; isi: halamanUji }
    }
    Component {
        id: halamanBerkunci
        Item { property var kunci; implicitHeight: 40 }
    }
    Component {
        id: switcherSimpan
        ArahSwitcher { width: 400; height: 300; isi: halamanBerkunci; properti: "kunci" }
    }
    Component {
        id: isiA
        Rectangle { objectName: "isiA"; implicitHeight: 40; color: "red" }
    }
    Component {
        id: isiB
        Rectangle { objectName: "isiB"; implicitHeight: 80; color: "blue" }
    }
    Component {
        id: munculUji
        Muncul { width: 400 }
    }

    TestCase {
        name: "ArahSwitcher"
        when: windowShown

        function pindah(s, kunci, indeks) {
            s.indeks = indeks
            s.kunci = kunci
            tryVerify(() => s.halamanKini && s.halamanKini.masuk, 500)
        }

        function test_arah_data() {
            return [
                { tag: "maju", dari: 1, ke: 2, arah: 1, vertikal: false },
                { tag: "mundur 2 ke 1", dari: 2, ke: 1, arah: -1, vertikal: false },
                { tag: "mundur vertikal", dari: 2, ke: 1, arah: -1, vertikal: true },
                { tag: "mundur jauh", dari: 3, ke: 0, arah: -1, vertikal: false },
            ]
        }

        // A page reached by going back comes in from the left (or from above); forwards from the right.
        function test_arah(d) {
            const s = createTemporaryObject(switcherUji, akar, { vertikal: d.vertikal, kunci: "awal", indeks: d.dari })
            verify(s)
            pindah(s, "baru", d.ke)
            compare(s.arahTerakhir, d.arah)
            const h = s.halamanKini
            compare(h.arah, d.arah)
            // The incoming page starts displaced on the side it comes from.
            const geser = d.vertikal ? h.geserY : h.geserX
            verify(d.arah > 0 ? geser > 0 : geser < 0, "geser " + geser)
            tryCompare(h, d.vertikal ? "geserY" : "geserX", 0, 1000)
        }

        function test_halamanDipakaiLagi_data() {
            return [
                // Two pages take turns, whatever the key: the third key comes in on the first page.
                { tag: "daur", daur: true, simpan: false, kunci: ["a", "b", "c", "d"], halaman: [0, 1, 0, 1], dibuat: 2 },
                // One page per key: a key that returns slides its own page back in.
                { tag: "simpan", daur: false, simpan: true, kunci: [0, 1, 2, 1, 0], halaman: [0, 1, 2, 1, 0], dibuat: 3 },
                // Without either, every key gets a new page.
                { tag: "baru", daur: false, simpan: false, kunci: ["a", "b", "a"], halaman: [0, 1, 2], dibuat: 3 },
            ]
        }

        // Kept pages come back instead of new ones being built, and their content gets its key.
        function test_halamanDipakaiLagi(d) {
            const s = createTemporaryObject(switcherSimpan, akar, { daur: d.daur, simpan: d.simpan, kunci: d.kunci[0], indeks: 0 })
            verify(s)
            const dikenal = [s.halamanKini]
            compare(s.halamanKini.isi.kunci, d.kunci[0])
            for (let i = 1; i < d.kunci.length; ++i) {
                s.indeks = i
                s.kunci = d.kunci[i]
                tryVerify(() => s.halamanKini && s.halamanKini.kunciIni === d.kunci[i], 500)
                let n = dikenal.indexOf(s.halamanKini)
                if (n < 0) {
                    dikenal.push(s.halamanKini)
                    n = dikenal.length - 1
                }
                compare(n, d.halaman[i], "page for key " + d.kunci[i])
                compare(s.halamanKini.isi.kunci, d.kunci[i])
                verify(s.halamanKini.visible && s.halamanKini.enabled)
                // Let the slide finish, so the page that left is free again.
                wait(350)
            }
            compare(dikenal.length, d.dibuat)
        }

        // A move of the owner's key (another sale) shows the page at once, without sliding.
        function test_lompat() {
            const s = createTemporaryObject(switcherSimpan, akar, { simpan: true, kunci: 0, indeks: 0 })
            const awal = s.halamanKini
            s.indeks = 2
            s.kunci = 2
            s.lompat()
            verify(s.halamanKini !== awal)
            compare(s.halamanKini.masuk, false)
            compare(s.halamanKini.geserX, 0)
            compare(s.halamanKini.opacity, 1)
            compare(awal.visible, false)
        }

        // The key and the index set in either order within one change give the same direction.
        function test_urutan() {
            const s = createTemporaryObject(switcherUji, akar, { kunci: "a", indeks: 2 })
            s.kunci = "b"
            s.indeks = 1
            tryVerify(() => s.halamanKini && s.halamanKini.masuk, 500)
            compare(s.halamanKini.arah, -1)
            s.kunci = "c"
            s.indeks = 3
            tryVerify(() => s.halamanKini.arah === 1, 500)
        }
    }

    TestCase {
        name: "Muncul"
        when: windowShown

        function lapisan(m, nama) {
            for (let i = 0; i < m.children.length; ++i) {
                const c = m.children[i]
                if (c.item && c.item.objectName === nama)
                    return c
            }
            return null
        }

        // Replacing fades the old content out while the new one fades in; the old then goes away.
        function test_silang() {
            const m = createTemporaryObject(munculUji, akar, { isi: isiA })
            const a = lapisan(m, "isiA")
            verify(a)
            compare(a.opacity, 1)
            compare(m.implicitHeight, 40)
            m.isi = isiB
            const b = lapisan(m, "isiB")
            verify(b)
            verify(lapisan(m, "isiA") === a, "the old content stays while it fades")
            wait(90)
            verify(a.opacity > 0 && a.opacity < 1, "old " + a.opacity)
            verify(b.opacity > 0 && b.opacity < 1, "new " + b.opacity)
            tryVerify(() => lapisan(m, "isiA") === null, 1000)
            compare(b.opacity, 1)
            tryCompare(m, "implicitHeight", 80, 1000)
        }

        function test_hilang() {
            const m = createTemporaryObject(munculUji, akar, { isi: isiA })
            const a = lapisan(m, "isiA")
            m.isi = null
            compare(m.item, null)
            verify(lapisan(m, "isiA") === a, "the content fades out rather than vanishing")
            tryVerify(() => lapisan(m, "isiA") === null, 1000)
            tryCompare(m, "implicitHeight", 0, 1000)
        }
    }
}
