// What a Windows test asks of the system outside its own process, as a user or an administrator
// would do it:
//   pembantu_uji percaya <cert.pem>   adds a certificate to the current user's trusted roots
//   pembantu_uji lupakan              removes every throwaway root for 127.0.0.1 added so
//   pembantu_uji tema <0|1>           sets the apps' light-theme value and tells every window
// Exit code 0 on success, 1 on failure (with one line on stderr), 2 on a wrong command line.
#include <windows.h>

#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int gagal(const char *apa)
{
    std::fprintf(stderr, "pembantu_uji: %s (error %lu)\n", apa, GetLastError());
    return 1;
}

HCERTSTORE bukaRoot()
{
    return CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
}

int percaya(const char *pem)
{
    std::ifstream f(pem, std::ios::binary);
    const std::string teks((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (teks.empty())
        return gagal("cannot read the certificate file");
    DWORD panjang = 0;
    if (!CryptStringToBinaryA(teks.c_str(), DWORD(teks.size()), CRYPT_STRING_BASE64HEADER, nullptr, &panjang, nullptr,
                              nullptr))
        return gagal("not a PEM certificate");
    std::vector<BYTE> der(panjang);
    if (!CryptStringToBinaryA(teks.c_str(), DWORD(teks.size()), CRYPT_STRING_BASE64HEADER, der.data(), &panjang,
                              nullptr, nullptr))
        return gagal("not a PEM certificate");
    HCERTSTORE root = bukaRoot();
    if (!root)
        return gagal("cannot open the trusted roots");
    const BOOL ok = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, der.data(), panjang,
                                                     CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(root, 0);
    return ok ? 0 : gagal("the certificate was not added");
}

int lupakan()
{
    HCERTSTORE root = bukaRoot();
    if (!root)
        return gagal("cannot open the trusted roots");
    bool ok = true;
    // Always from the start: a deletion frees the context a search would go on from.
    while (PCCERT_CONTEXT c
           = CertFindCertificateInStore(root, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_W, L"127.0.0.1", nullptr)) {
        if (!CertDeleteCertificateFromStore(c)) {
            ok = false;
            break;
        }
    }
    CertCloseStore(root, 0);
    return ok ? 0 : gagal("a certificate could not be removed");
}

int tema(const char *nilai)
{
    HKEY kunci = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &kunci, nullptr)
        != ERROR_SUCCESS)
        return gagal("cannot open the theme key");
    const DWORD terang = nilai[0] == '1' ? 1 : 0;
    const LSTATUS st = RegSetValueExW(kunci, L"AppsUseLightTheme", 0, REG_DWORD,
                                      reinterpret_cast<const BYTE *>(&terang), sizeof terang);
    RegCloseKey(kunci);
    if (st != ERROR_SUCCESS)
        return gagal("cannot set AppsUseLightTheme");
    // What Windows sends when the user switches between light and dark in the settings.
    DWORD_PTR hasil = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                        SMTO_ABORTIFHUNG, 5000, &hasil);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string perintah = argc > 1 ? argv[1] : "";
    if (perintah == "percaya" && argc == 3)
        return percaya(argv[2]);
    if (perintah == "lupakan" && argc == 2)
        return lupakan();
    if (perintah == "tema" && argc == 3)
        return tema(argv[2]);
    std::fprintf(stderr, "usage: pembantu_uji percaya <cert.pem> | lupakan | tema <0|1>\n");
    return 2;
}
