import QtQuick
import Salvaro

// The kit's icon with the extra names the booking screens use.
Ikon {
    readonly property var kodeBooking: ({
        "cloud_off": "\ue2c1",
        "inbox": "\ue156",
        "search_off": "\uea76",
        "search": "\ue8b6",
        "refresh": "\ue5d5",
        "file_download": "\ue2c4",
        "content_copy": "\ue14d",
        "home": "\ue88a",
        "payments": "\uef63",
        "support_agent": "\uf0e2",
        "event": "\ue878",
        "savings": "\ue2eb",
        "folder": "\ue2c7",
        "card_giftcard": "\ue8f6",
        "radio_button_unchecked": "\ue836",
        "receipt": "\ue8b0",
        "pending_actions": "\uf1bb",
        "task_alt": "\ue2e6",
        "arrow_downward": "\ue5db",
        "domain": "\ue7ee",
        "date_range": "\ue916"
    })
    text: kodeBooking[nama] !== undefined ? kodeBooking[nama] : (kode[nama] !== undefined ? kode[nama] : nama)
}
