import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Salvaro

// One sale's page: title, send banner, booking header, tab bar, the tab's problems and the tab.
Flickable {
    id: view

    property FormCtx ctx
    // A short window (a 1366 × 768 laptop with its taskbar, or display scaling) keeps the title,
    // booking header and tabs tight, so the tab's first fields are in view when the page opens.
    readonly property bool pendek: height < 660 * Tema.skala
    readonly property url _folderTab: "qrc:/qt/qml/Salvaro/qml/screens/penjualan/"
    readonly property var _berkasTab: ["TabKonsumen.qml", "TabPenjualan.qml", "TabJadwal.qml"]

    // Index before key, so the switcher knows the direction before it swaps the page. Another
    // sale's tab is simply there; only a move within the sale slides.
    function _ikutiTab(gerak) {
        if (!ctx || tabSwitcher.kunci === ctx.tab)
            return
        tabSwitcher.indeks = ctx.tab
        tabSwitcher.kunci = ctx.tab
        if (!gerak)
            tabSwitcher.lompat()
    }

    // After a switch by keyboard the focus sat in the page that left; it goes to the first control
    // of the new content, unless the user has put it somewhere else meanwhile.
    function fokusPertama(akar) {
        const w = akar ? akar.Window.window : null
        if (!w)
            return
        const a = w.activeFocusItem
        if (a && a.activeFocusOnTab && a.enabled && a.visible)
            return
        let f = akar.nextItemInFocusChain(true)
        for (let p = f; p; p = p.parent) {
            if (p === akar) {
                f.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    // Room the screen's messages take over the page's bottom while they show: the page can scroll
    // that much further, and a field is only in view above it. While one shows, the field with the
    // keys is kept above it as the page grows (the problem lists an incomplete send opens).
    property real ruangBawah: 0
    property bool _ikutiPesan: false
    bottomMargin: ruangBawah
    onRuangBawahChanged: {
        _ikutiPesan = ruangBawah > 0
        if (ruangBawah > 0)
            tampilkanFokus()
        else
            returnToBounds()
    }

    // Tab may land on a field below the fold or under the bottom bar's edge: the page scrolls so
    // the focused control can be seen while it is typed into.
    function tampilkanFokus() {
        _fokusTertunda = false
        const w = view.Window.window
        const a = w ? w.activeFocusItem : null
        let p = a
        while (p && p !== view.contentItem)
            p = p.parent
        if (!p || !a.visible)
            return
        const jarak = 16
        const tinggi = view.height - view.ruangBawah
        const y = a.mapToItem(view.contentItem, 0, 0).y
        const h = Math.min(a.height, tinggi - 2 * jarak)
        const maks = Math.max(0, view.contentHeight + view.ruangBawah - view.height)
        if (y - jarak < view.contentY) {
            view.contentY = Math.max(0, y - jarak)
        } else if (y + h + jarak > view.contentY + tinggi) {
            const tujuan = y + h + jarak - tinggi
            view.contentY = Math.min(maks, tujuan)
            // The page is not that tall yet (a section still easing open): it follows as it grows.
            _fokusTertunda = tujuan > maks
        }
    }
    property bool _fokusTertunda: false
    onContentHeightChanged: if (_fokusTertunda || _ikutiPesan) tampilkanFokus()
    // Where the user scrolls the page, it stays.
    onMovementStarted: {
        _fokusTertunda = false
        _ikutiPesan = false
    }
    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() { view.tampilkanFokus() }
    }

    contentWidth: width
    contentHeight: kolom.implicitHeight + 56
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { }

    Component.onCompleted: _ikutiTab(false)
    // The page is kept for the next sale: it opens at the top, as a new one would.
    onCtxChanged: {
        _ikutiTab(false)
        contentY = 0
    }
    Connections {
        target: view.ctx
        function onTampilanChanged() { view._ikutiTab(true) }
        // Why the sale on screen was refused is the first thing to read: up to its banner.
        function onDitolak() { Qt.callLater(view.tampilkanBanner) }
    }
    function tampilkanBanner() {
        _fokusTertunda = false
        const y = banner.mapToItem(view.contentItem, 0, 0).y - 16
        if (y < view.contentY)
            view.contentY = Math.max(0, y)
    }

    ColumnLayout {
        id: kolom
        width: Math.min(1120, view.width - 56)
        x: (view.width - width) / 2
        y: view.pendek ? 14 : 28
        spacing: view.pendek ? 10 : 16

        // `_Judul`; on a short window the parts follow the title on its line.
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            KisiLentur {
                Layout.fillWidth: true
                columns: view.pendek ? 2 : 1
                columnSpacing: 14
                rowSpacing: 2
                Label {
                    objectName: "judulPenjualan"
                    Layout.fillWidth: !view.pendek
                    Layout.maximumWidth: view.pendek ? implicitWidth : -1
                    Layout.alignment: Qt.AlignBaseline
                    text: view.ctx ? view.ctx.judul : ""
                    font: view.pendek ? Tema.teks.headlineSmall : Tema.teks.headlineMedium
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "subjudulPenjualan"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBaseline
                    text: view.ctx ? view.ctx.subjudul : ""
                    font: Tema.teks.bodyMedium
                    color: Tema.tok.textSecondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Pill {
                objectName: "pillJudul"
                Layout.alignment: Qt.AlignBottom
                Layout.bottomMargin: 2
                label: view.ctx ? view.ctx.labelStatus : ""
                warna: view.ctx ? Tema.tok[view.ctx.warnaStatus] : Tema.tok.textTertiary
            }
        }

        // `_StatusBanner`
        Muncul {
            id: banner
            objectName: "bannerStatus"
            Layout.fillWidth: true
            isi: view.ctx && view.ctx.adaBanner ? bannerKomponen : null
        }

        HeaderBooking {
            Layout.fillWidth: true
            ctx: view.ctx
            padding: view.pendek ? 10 : 18
        }

        TabBarPenjualan {
            objectName: "tabBar"
            Layout.fillWidth: true
            ctx: view.ctx
            implicitHeight: view.pendek ? 54 : 72
        }

        // `_DaftarMasalah`
        Muncul {
            objectName: "daftarMasalah"
            Layout.fillWidth: true
            isi: view.ctx && view.ctx.tampilDaftarMasalah ? masalahKomponen : null
        }

        ArahSwitcher {
            id: tabSwitcher
            objectName: "isiTab"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            // Only the first values are bound; `_ikutiTab` sets later ones, index first.
            kunci: view.ctx ? view.ctx.tab : null
            indeks: view.ctx ? view.ctx.tab : 0
            Component.onCompleted: {
                kunci = kunci
                indeks = indeks
            }
            vertikal: false
            geser: 0.06
            penuh: false
            // Each tab's page is built once and follows the sale shown; the outgoing one stays on
            // its own tab.
            simpan: true
            isi: Component {
                Loader {
                    id: pemuatTab
                    property int tabIni: view.ctx ? view.ctx.tab : 0
                    // A tab that is not shown keeps its last sale until it is shown again, so that
                    // switching sales updates only the tab in view.
                    function _ikutiCtx() {
                        if (visible && item && item.ctx !== view.ctx)
                            item.ctx = view.ctx
                    }
                    Component.onCompleted: {
                        tabIni = tabIni
                        setSource(view._folderTab + view._berkasTab[tabIni], { ctx: view.ctx })
                    }
                    onVisibleChanged: _ikutiCtx()
                    Connections {
                        target: view
                        function onCtxChanged() { pemuatTab._ikutiCtx() }
                    }
                }
            }
            // The sale's page places the focus when it comes in; a tab only when the user moves to it.
            onMasuk: (isi, gerak) => { if (gerak) Qt.callLater(() => { if (isi) view.fokusPertama(isi) }) }
        }
    }

    Component {
        id: bannerKomponen
        Rectangle {
            readonly property bool sukses: view.ctx ? view.ctx.bannerSukses : false
            readonly property color warna: sukses ? Tema.tok.success : Tema.tok.danger
            implicitHeight: barisBanner.implicitHeight + 24
            radius: 14
            color: Kit.alfa(warna, 0.1)
            border.width: 1
            border.color: Kit.alfa(warna, 0.25)
            RowLayout {
                id: barisBanner
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 10
                Ikon {
                    Layout.alignment: Qt.AlignTop
                    nama: parent.parent.sukses ? "check_circle" : "\ue000"
                    ukuran: 20
                    color: parent.parent.warna
                }
                Label {
                    objectName: "teksBanner"
                    Layout.fillWidth: true
                    text: view.ctx ? view.ctx.bannerTeks : ""
                    wrapMode: Text.Wrap
                    font: Tema.teks.infoNilai
                    color: parent.parent.warna
                }
            }
        }
    }

    Component {
        id: masalahKomponen
        Rectangle {
            implicitHeight: barisMasalah.implicitHeight + 24
            radius: 14
            color: Kit.alfa(Tema.tok.danger, 0.08)
            RowLayout {
                id: barisMasalah
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 10
                Ikon {
                    Layout.alignment: Qt.AlignTop
                    nama: "\ue000"
                    ukuran: 20
                    color: Tema.tok.danger
                }
                Label {
                    objectName: "teksMasalah"
                    Layout.fillWidth: true
                    text: view.ctx ? view.ctx.teksMasalah : ""
                    wrapMode: Text.Wrap
                    font: Tema.teks.bodyMedium
                    color: Tema.tok.danger
                }
            }
        }
    }
}
