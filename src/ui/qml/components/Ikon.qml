import QtQuick
import Salvaro

// A Material icon named by meaning; the code points keep it independent of ligature support.
Text {
    id: ikon

    property string nama
    property real ukuran: 20

    readonly property var kode: ({
        "horizontal_rule": "\uf108",
        "crop_square": "\ue3c6",
        "filter_none": "\ue3e0",
        "close": "\ue5cd",
        "arrow_back": "\ue5c4",
        "tune": "\ue429",
        "logout": "\ue9ba",
        "apartment": "\uea40",
        "business": "\ue0af",
        "person": "\ue7fd",
        "lock": "\ue897",
        "visibility": "\ue8f4",
        "visibility_off": "\ue8f5",
        "error_outline": "\ue001",
        "badge": "\uea67",
        "admin_panel_settings": "\uef3d",
        "point_of_sale": "\uf17e",
        "receipt_long": "\uef6e",
        "inventory_2": "\ue1a1",
        "table_rows": "\uf101",
        "arrow_forward_ios": "\ue5e1",
        "chevron_right": "\ue5cc",
        "light_mode": "\ue518",
        "dark_mode": "\ue51c",
        "desktop_windows": "\ue30c",
        "check": "\ue5ca",
        "calendar_today": "\ue935",
        "remove": "\ue15b",
        "add": "\ue145",
        "expand_more": "\ue5cf",
        "info": "\ue88e",
        "check_circle": "\ue86c",
        "warning": "\ue002",
        "chevron_left": "\ue5cb",
        "sell": "\uf05b",
        "category": "\ue574"
    })

    text: kode[nama] !== undefined ? kode[nama] : nama
    // A family name of our own: a system's "Material Icons" (another version) never takes its place.
    font.family: "Salvaro Icons"
    font.pixelSize: Math.round(ukuran)
    color: Tema.tok.textSecondary
    width: ukuran
    height: ukuran
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
