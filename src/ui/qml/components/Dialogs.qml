pragma Singleton
import QtQuick

// Every dialog of the application opens here, so all share one frame, barrier and motion.
// Components are made at first use: a static reference would tie this singleton into an import cycle.
QtObject {
    id: dialogs

    property Component _bingkai: null
    property Component _pengaturan: null
    property Component _prompt: null
    property Component _keluar: null

    function _buat(nama) {
        const c = Qt.createComponent("qrc:/qt/qml/Salvaro/qml/" + nama)
        if (c.status === Component.Error)
            console.error(c.errorString())
        return c
    }

    // Opens `builder` over `layar`; `selesai` gets the value the dialog closes with (undefined when dismissed).
    function tampilDialog(builder, layar, opsi) {
        if (!_bingkai)
            _bingkai = _buat("components/BingkaiDialog.qml")
        const o = opsi || {}
        const b = _bingkai.createObject(layar, {
            isi: builder,
            barrierDismissible: o.barrierDismissible === undefined ? true : o.barrierDismissible,
            saatSelesai: o.selesai || null
        })
        b.open()
        return b
    }

    function showSettings(layar, selesai) {
        if (!_pengaturan)
            _pengaturan = _buat("screens/SettingsDialog.qml")
        return tampilDialog(_pengaturan, layar, { selesai: selesai })
    }

    // The chosen count (1 to 50), or 0 when there were no sales today.
    function tanyaPenjualanHariIni(layar, selesai) {
        if (!_prompt)
            _prompt = _buat("screens/PenjualanPrompt.qml")
        return tampilDialog(_prompt, layar, {
            barrierDismissible: false,
            selesai: function (n) { selesai(n === undefined ? 0 : n) }
        })
    }

    // Closing while a sale could not be saved: true only through "Tutup Saja".
    function tanyaKeluar(layar, selesai) {
        if (!_keluar)
            _keluar = _buat("screens/DialogKeluar.qml")
        return tampilDialog(_keluar, layar, { selesai: function (tutup) { selesai(tutup === true) } })
    }
}
