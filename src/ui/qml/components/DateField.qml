import QtQuick
import QtQuick.Controls
import Salvaro

// A date as DD/MM/YYYY that opens the date picker; a cancelled pick changes nothing.
PickerField {
    id: tanggal

    property date nilaiTanggal: new Date()
    property bool aktif: true
    property var mulai: null
    signal pilih(date d)

    ikon: "calendar_today"
    nilai: Kit.dmy(nilaiTanggal)
    onTap: aktif ? function () {
        const p = pemilih.createObject(tanggal, {
            terpilih: tanggal.nilaiTanggal,
            awal: tanggal.mulai ? tanggal.mulai : new Date(2020, 0, 1),
            akhir: new Date(2100, 0, 1)
        })
        p.dipilih.connect(function (d) { tanggal.pilih(d) })
        p.open()
    } : null

    Component {
        id: pemilih
        DatePickerDialog { }
    }
}
