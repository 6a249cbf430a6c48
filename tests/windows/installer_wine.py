"""The Windows installer under Wine, as a company rolls it out: scripts/windows-installer makes
salvaro-<label>-setup.exe from this build's ZIP, both signed with a throwaway certificate and
checked with osslsigncode; `setup.exe /S` into a fresh prefix installs under
%LOCALAPPDATA%\\Programs\\Salvaro with the Start-menu shortcut and the uninstall entry; the installed
program signs in by keyboard against nexora-sim; a silent installation over the running program
refuses (exit code 2) and leaves it alone; the program updates itself to a newer release in its
installed folder, and the uninstall entry then names the newer version; the quiet uninstall command of the entry removes everything but the user's
drafts; installing the older version and then the newer one over it upgrades in place; uninstalling
with /HAPUSDATA removes the drafts, the settings and the stored session too.

Usage: python3 tests/windows/installer_wine.py WIN_BUILD LINUX_BUILD (exit code 77: a tool is missing).
"""
import os
import shutil
import subprocess
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
for alat in ("makensis", "osslsigncode", "openssl", "unzip"):
    if not shutil.which(alat):
        print(f"installer_wine: {alat} tidak terpasang, dilewati")
        sys.exit(77)
sys.argv = sys.argv[:3] + ["pemasang"]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jendela_wine as jw  # noqa: E402

log, tunggu, Gagal, e2e = jw.log, jw.tunggu, jw.Gagal, jw.e2e
KUNCI = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Salvaro"


def sertifikat_uji(e):
    """A self-signed code-signing certificate of this run only."""
    sert, kunci = os.path.join(e.tmp, "uji.crt"), os.path.join(e.tmp, "uji.key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                    "/CN=Salvaro Uji", "-addext", "extendedKeyUsage=codeSigning", "-keyout", kunci, "-out", sert],
                   check=True, capture_output=True, timeout=60)
    e.env.update({"SALVARO_SIGN_CERT": sert, "SALVARO_SIGN_KEY": kunci})
    return sert


def periksa_tanda_tangan(berkas, sert):
    r = subprocess.run(["osslsigncode", "verify", "-CAfile", sert, "-in", berkas], capture_output=True, text=True,
                       timeout=120)
    if r.returncode != 0:
        raise Gagal(f"{os.path.basename(berkas)} tidak bertanda tangan yang sah:\n{r.stdout[-1500:]}{r.stderr[-800:]}")
    log(f"{os.path.basename(berkas)}: tanda tangan sah")


def buat_pemasang(e, zip_, keluar):
    r = subprocess.run([os.path.join(ROOT, "scripts", "windows-installer"), zip_, keluar], env=e.env,
                       capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        raise Gagal(f"windows-installer gagal ({r.returncode}):\n{r.stdout[-2000:]}{r.stderr[-2000:]}")
    setup = r.stdout.strip().split("\n")[-1]
    log(f"{os.path.basename(setup)}: {os.path.getsize(setup) // 1024} KiB")
    return setup


def jalankan(e, *argv, batas=300):
    return subprocess.run([jw.WINE64, *argv], env=e.env, capture_output=True, timeout=batas).returncode


def z(path):
    return "Z:" + path.replace("/", "\\")


def entri(e):
    """The uninstall entry's values, or None when there is none."""
    r = subprocess.run([jw.WINE64, "reg", "query", KUNCI], env=e.env, capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        return None
    nilai = {}
    for baris in r.stdout.splitlines():
        bagian = baris.strip().split("    ")
        if len(bagian) == 3:
            nilai[bagian[0]] = (bagian[1], bagian[2])
    return nilai


def periksa_entri(e, label):
    n = entri(e)
    if n is None:
        raise Gagal(f"tidak ada entri {KUNCI}")
    folder = "C:\\" + "\\".join(e.folder)
    harap = {"DisplayName": "Salvaro", "DisplayVersion": label, "Publisher": "Corvane",
             "DisplayIcon": folder + "\\salvaro.exe,0", "InstallLocation": folder,
             "UninstallString": f'"{folder}\\uninstall.exe"', "QuietUninstallString": f'"{folder}\\uninstall.exe" /S'}
    salah = {k: n.get(k, (None, None))[1] for k, v in harap.items() if n.get(k, (None, None))[1] != v}
    if salah:
        raise Gagal(f"entri pencopotan salah: {salah} (diharapkan {harap})")
    jenis, ukuran = n.get("EstimatedSize", (None, "0x0"))
    if jenis != "REG_DWORD" or int(ukuran, 16) < 10 * 1024:
        raise Gagal(f"EstimatedSize {jenis} {ukuran}: bukan ukuran folder dalam KB")
    return n


def kredensial_sesi(e):
    """Whether Wine's Credential Manager holds the program's session (it keeps it in the registry)."""
    subprocess.run([jw.WINESERVER, "-w"], env=e.env, timeout=120)
    r = subprocess.run([jw.WINE64, "reg", "query", "HKCU\\Software\\Wine\\Credential Manager", "/s"], env=e.env,
                       capture_output=True, timeout=120)
    return b"Salvaro/session" in r.stdout


def isi_folder(akar):
    """Every file below a folder with its checksum."""
    return {os.path.relpath(os.path.join(d, f), akar): jw.sha256(os.path.join(d, f))
            for d, _, berkas in os.walk(akar) for f in berkas}


def pemasang(e):
    sert = sertifikat_uji(e)
    lama = e.buat_zip()
    with zipfile.ZipFile(lama) as arsip:
        arsip.extract("Salvaro/salvaro.exe", os.path.join(e.tmp, "isi-zip"))
    periksa_tanda_tangan(os.path.join(e.tmp, "isi-zip", "Salvaro", "salvaro.exe"), sert)
    label_lama = os.path.basename(lama)[len("salvaro-"):-len("-windows.zip")]
    setup_lama = buat_pemasang(e, lama, os.path.join(e.tmp, "setup-lama"))
    if os.path.basename(setup_lama) != f"salvaro-{label_lama}-setup.exe":
        raise Gagal(f"pemasang bernama {os.path.basename(setup_lama)}")
    periksa_tanda_tangan(setup_lama, sert)
    baru = jw.buat_zip_baru(e, lama)
    setup_baru = buat_pemasang(e, baru, os.path.join(e.tmp, "setup-baru"))

    e.buat_prefix()
    pengguna = [d for d in os.listdir(e.c("users")) if d != "Public"][0]
    e.folder = ["users", pengguna, "AppData", "Local", "Programs", "Salvaro"]
    e.data_win = None
    data = e.c("users", pengguna, "AppData", "Roaming", "Corvane", "Salvaro")
    pintasan = e.c("users", pengguna, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                   "Salvaro.lnk")
    desktop = e.c("users", pengguna, "Desktop", "Salvaro.lnk")

    kode = jalankan(e, z(setup_lama), "/S")
    if kode != 0:
        raise Gagal(f"setup.exe /S berakhir dengan kode {kode}")
    for f in ("salvaro.exe", "uninstall.exe", "qt.conf", "Qt6Core.dll", os.path.join("lisensi", "LISENSI.txt"),
              os.path.join("plugins", "platforms", "qwindows.dll")):
        if not os.path.exists(e.program(f)):
            raise Gagal(f"{f} tidak terpasang di {e.program()}")
    if not os.path.exists(pintasan):
        raise Gagal("pintasan menu Start tidak dibuat")
    if os.path.exists(desktop):
        raise Gagal("pintasan desktop dibuat tanpa diminta")
    periksa_entri(e, label_lama)
    periksa_tanda_tangan(e.program("uninstall.exe"), sert)
    log("terpasang di %LOCALAPPDATA%\\Programs\\Salvaro dengan pintasan dan entri pencopotan")

    e.mulai_app()
    e2e.masuk_atau_lanjut(e, "i1")
    e.shot("i1-masuk")

    # Installing over the running program: a silent run waits a moment, then refuses.
    sebelum = isi_folder(e.program())
    kode = jalankan(e, z(setup_baru), "/S")
    sesudah = isi_folder(e.program())
    if kode != 2 or sesudah != sebelum:
        berubah = sorted(k for k in sebelum.keys() | sesudah.keys() if sebelum.get(k) != sesudah.get(k))
        raise Gagal(f"pemasangan di atas program yang berjalan: kode {kode}, berkas berubah: {berubah[:10]}")
    log("program yang sedang berjalan tidak ditimpa (kode 2)")
    subprocess.run([jw.WINESERVER, "-k"], env=e.env, timeout=60)
    e.app.wait(timeout=30)

    # The installed copy updates itself in its own folder, and "Apps & features" follows it.
    jw.perbarui(e, lama)
    periksa_entri(e, jw.versi_baru())
    log("entri pencopotan menyebut versi baru setelah pembaruan sendiri")
    subprocess.run([jw.WINESERVER, "-k"], env=e.env, timeout=60)
    e.app.wait(timeout=30)

    os.makedirs(data, exist_ok=True)
    draf = os.path.join(data, "drafts.json")
    if not os.path.exists(draf):
        with open(draf, "w") as f:
            f.write('{"drafts": []}\n')
    isi_draf = open(draf, "rb").read()
    # Checked above to be "<folder>\uninstall.exe" /S.
    perintah = entri(e)["QuietUninstallString"][1]
    jalankan(e, perintah.split('"')[1], "/S")
    # The uninstaller goes on from a copy of itself in %TEMP% once the first one has returned.
    tunggu(lambda: not os.path.exists(e.program()) and entri(e) is None, 120, "Salvaro dicopot")
    if os.path.exists(pintasan):
        raise Gagal("pintasan menu Start tidak dihapus")
    if not os.path.exists(draf) or open(draf, "rb").read() != isi_draf:
        raise Gagal("pencopotan diam-diam menghapus draf")
    log("dicopot tanpa sisa; draf tetap ada")

    # The older version, then the newer one over it: in place, nothing of the older one left.
    if jalankan(e, z(setup_lama), "/S", "/DESKTOP") != 0 or not os.path.exists(desktop):
        raise Gagal("pemasangan ulang dengan /DESKTOP gagal")
    usang = e.program("plugins", "imageformats", "qusang.dll")
    shutil.copy(e.program("plugins", "imageformats", "qjpeg.dll"), usang)
    if jalankan(e, z(setup_baru), "/S") != 0:
        raise Gagal("pemasangan versi baru di atas versi lama gagal")
    if jw.sha256(e.program("salvaro.exe")) != jw.sha256(jw.BARU_EXE):
        raise Gagal("salvaro.exe bukan versi baru setelah pemasangan ulang")
    if os.path.exists(usang):
        raise Gagal("berkas versi lama tertinggal setelah pemasangan versi baru")
    if not os.path.exists(desktop):
        raise Gagal("pintasan desktop hilang saat diperbarui")
    periksa_entri(e, jw.versi_baru())
    if open(draf, "rb").read() != isi_draf:
        raise Gagal("pemasangan versi baru mengubah draf")
    log(f"{label_lama} -> {jw.versi_baru()} di tempat")

    # Asked to remove the data too: drafts, settings and the session signed in above all go.
    if not kredensial_sesi(e):
        raise Gagal("sesi yang masuk di atas tidak ada di Credential Manager")
    jalankan(e, entri(e)["QuietUninstallString"][1].split('"')[1], "/S", "/HAPUSDATA")
    tunggu(lambda: not os.path.exists(e.program()) and entri(e) is None, 120, "Salvaro dicopot dengan datanya")
    if os.path.exists(data):
        raise Gagal("/HAPUSDATA meninggalkan folder data")
    if kredensial_sesi(e):
        raise Gagal("/HAPUSDATA meninggalkan sesi di Credential Manager")
    log("dicopot dengan /HAPUSDATA: data dan sesi tersimpan ikut terhapus")


def main():
    e = jw.LingkunganWine()
    # No menu entries of the prefix in the build machine's own desktop.
    e.env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d"
    return jw.jalankan(e, pemasang, "pemasang")


if __name__ == "__main__":
    sys.exit(main())
