"""The Windows portable folder in a real window: salvaro-<label>-windows.zip (made here with cpack)
unpacked into a fresh Wine prefix, salvaro.exe started under wine64 with the windows platform on
an Xvfb display, an empty PATH and nothing else of the SDK in reach, against the Linux nexora-sim;
it signs in by keyboard (xdotool), shows the home screen, opens the sales form and the booking list;
a copy started without standard error that refuses to start shows why in a message box.

Journey "pembaruan": the same folder finds a newer version on nexora-sim's update host, downloads
and checks it, writes the script and the launcher and starts wscript.exe, which starts our own
powershell.exe (tests/windows/powershell_palsu.cpp, Wine has none) in its place; that one does the
script's steps (wait for the process, unpack over the folder, start the program with its
arguments), and the newer program comes up and asks the update host again.

Usage: python3 tests/windows/jendela_wine.py WIN_BUILD LINUX_BUILD masuk|pembaruan
(exit code 77: a tool is missing). The steps and the keyboard come from scripts/e2e_window.py;
screenshots go to WIN_BUILD/e2e-shots/wine-<journey>.
"""
import glob
import hashlib
import json
import os
import socket
import shutil
import subprocess
import sys
import time
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WIN_BUILD = os.path.abspath(sys.argv[1])
LINUX_BUILD = os.path.abspath(sys.argv[2])
JALAN = sys.argv[3] if len(sys.argv) > 3 else "masuk"
WINE64 = shutil.which("wine64") or "/usr/lib/wine/wine64"
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
WINEBOOT = shutil.which("wineboot") or shutil.which("wineboot-stable")

for alat, ada in (("Xvfb", shutil.which("Xvfb")), ("xdotool", shutil.which("xdotool")),
                  ("import", shutil.which("import")), ("wine64", os.path.exists(WINE64)), ("wineboot", WINEBOOT)):
    if not ada:
        print(f"jendela_wine: {alat} tidak terpasang, dilewati")
        sys.exit(77)

sys.argv = [sys.argv[0], LINUX_BUILD, "wine"]
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import e2e_window as e2e  # noqa: E402

e2e.SHOTS = os.path.join(WIN_BUILD, "e2e-shots", "wine-" + JALAN)
log, tunggu, Gagal = e2e.log, e2e.tunggu, e2e.Gagal


class LingkunganWine(e2e.Lingkungan):
    def __init__(self):
        super().__init__()
        self.prefix = os.path.join(self.tmp, "wine")
        self.env.update({"WINEPREFIX": self.prefix, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=",
                         "WINEQT_QPA_PLATFORM": "windows", "WINEQT_QUICK_BACKEND": "software"})
        # Nothing of the build machine's DLL folders: the unpacked folder has to be complete.
        self.env.pop("WINEPATH", None)
        # As in wine-run: the zone as its POSIX rule, read alike by Wine and the Windows C runtime.
        zona = os.path.join("/usr/share/zoneinfo", self.env.get("TZ", "").lstrip(":"))
        if self.env.get("TZ") and os.path.isfile(zona):
            with open(zona, "rb") as f:
                self.env["TZ"] = f.read().rstrip(b"\n").rsplit(b"\n", 1)[-1].decode()
        # The program writes where the focus is as a Windows path; Wine's drive Z: is the root.
        self.env["SALVARO_FOKUS"] = "Z:" + self.berkas_fokus.replace("/", "\\")
        # Where the program runs from (below C:) and its data folder (None: the user's own).
        self.folder = ["Salvaro"]
        self.data_win = "C:\\data-salvaro"

    def buat_zip(self):
        paket = os.path.join(self.tmp, "paket")
        subprocess.run(["cpack", "-G", "ZIP", "-B", paket, "--config", os.path.join(WIN_BUILD, "CPackConfig.cmake")],
                       check=True, stdout=subprocess.DEVNULL, timeout=600, env=self.env)
        arsip = glob.glob(os.path.join(paket, "salvaro-*-windows.zip"))
        if len(arsip) != 1:
            raise Gagal(f"cpack tidak membuat satu salvaro-*-windows.zip: {arsip}")
        log(f"arsip {os.path.basename(arsip[0])}: {os.path.getsize(arsip[0]) // 1024} KiB")
        return arsip[0]

    def buat_prefix(self):
        os.makedirs(self.prefix)
        subprocess.run([WINEBOOT, "-i"], env=self.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)

    def pasang_zip(self):
        arsip = self.buat_zip()
        self.buat_prefix()
        with zipfile.ZipFile(arsip) as z:
            z.extractall(os.path.join(self.prefix, "drive_c"))
        if not os.path.exists(os.path.join(self.prefix, "drive_c", "Salvaro", "salvaro.exe")):
            raise Gagal("arsip tidak berisi Salvaro/salvaro.exe")
        return arsip

    def c(self, *bagian):
        return os.path.join(self.prefix, "drive_c", *bagian)

    def program(self, *bagian):
        """A file of the program's folder, as a Linux path."""
        return self.c(*self.folder, *bagian)

    def mulai_app(self, path=""):
        log("salvaro.exe dimulai di bawah Wine")
        r = self.permintaan()
        self.seq_mulai = r[-1]["seq"] if r else 0
        exe = "C:\\" + "\\".join(self.folder + ["salvaro.exe"])
        data = f" --data-dir {self.data_win}" if self.data_win else ""
        # cmd does not wait for a windowed program unless told to; start /wait does.
        perintah = (f"set PATH={path}&& start /wait \"\" \"{exe}\" --api-url {self.base}/api"
                    f" --update-url {self.base}/update/version.json{data}")
        self.app = self._mulai([WINE64, "cmd", "/c", perintah], stdout=open(os.path.join(self.tmp, "app.log"), "a"),
                               stderr=subprocess.STDOUT)

        def jendela():
            if self.app.poll() is not None:
                raise Gagal(f"salvaro.exe berhenti dengan kode {self.app.returncode} (lihat {self.tmp}/app.log)")
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Salvaro$"], env=self.env,
                               capture_output=True)
            ids = r.stdout.decode().split()
            return ids[0] if ids else None
        self.wid = tunggu(jendela, 120, "jendela Salvaro tampil")
        subprocess.run(["xdotool", "windowactivate", "--sync", self.wid], env=self.env, timeout=20)
        subprocess.run(["xdotool", "windowfocus", "--sync", self.wid], env=self.env, check=True, timeout=20)

    def jendela_ada(self):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Salvaro$"], env=self.env,
                           capture_output=True)
        return r.stdout.decode().split()

    def tutup(self):
        # Windows processes belong to the prefix's server, not to the wine64 that started them.
        subprocess.run([WINESERVER, "-k"], env=self.env, timeout=60)
        super().tutup()


def perjalanan(e):
    e.pasang_zip()
    e.mulai_app()
    e2e.masuk_atau_lanjut(e, "w1")
    sebelum = len(e.permintaan())
    e2e.jawab_prompt(e, 1, "w2")            # "Ada", one sale: the sales form
    if len(e.permintaan()) == sebelum:
        raise Gagal("formulir penjualan tidak meminta data master ke Nexora")

    # Ended outright and started again: the session comes back from Windows' credential store.
    subprocess.run([WINESERVER, "-k"], env=e.env, timeout=60)
    e.app.wait(timeout=30)
    e.mulai_app()
    e2e.masuk_atau_lanjut(e, "w3")
    if not any((r.get("checks") or {}).get("token") == "valid" for r in e.permintaan() if r["seq"] > e.seq_mulai):
        raise Gagal("sesi tidak dipulihkan dari penyimpanan kredensial Windows")
    e.harus_di("Ada", batas=30)
    e.ke("Tidak Ada", mundur=True)
    e.tombol("Return")
    e.ke("Data Booking")
    e.shot("w3-home-data-booking")
    e.tombol("Return")
    tunggu(lambda: any(r["status"] == 200 for r in e.permintaan("Booking/getAll")), 60, "daftar booking dimuat")
    e.jaringan_diam(1.0)
    e.shot("w4-daftar-booking")
    penolakan_terlihat(e)


def penolakan_terlihat(e):
    """Started as from a shortcut (no standard error at all), a copy that refuses to start says
    why in a box and ends with exit code 2 once it is closed."""
    exe = "C:\\" + "\\".join(e.folder + ["salvaro.exe"])
    # Through cmd's start, as a shortcut starts it: the program gets no standard handles.
    p = subprocess.Popen([WINE64, "cmd", "/c", f'start /wait "" "{exe}" --api-url ftp://contoh'], env=e.env,
                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def kotak():
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Salvaro tidak dapat dibuka$"],
                           env=e.env, capture_output=True)
        return (r.stdout.decode().split() or [None])[0]
    try:
        wid = tunggu(kotak, 60, "kotak pesan penolakan tampil")
        e.shot("w5-penolakan", tenang=False)
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], env=e.env, timeout=20)
        subprocess.run(["xdotool", "key", "--window", wid, "Return"], env=e.env, check=True, timeout=20)
        kode = p.wait(timeout=60)
    finally:
        if p.poll() is None:
            p.kill()
    if kode != 2:
        raise Gagal(f"salvaro.exe yang menolak berakhir dengan kode {kode}, bukan 2")


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


BARU_EXE = os.path.join(WIN_BUILD, "tests", "update", "baru", "salvaro.exe")


def versi_baru():
    teks = subprocess.run(["strings", "-el", BARU_EXE], capture_output=True, text=True).stdout.split("\n")
    return teks[teks.index("ProductVersion") + 1]


def buat_zip_baru(e, lama):
    """The newer archive: the same folder with the newer program, named as the release names it."""
    nama_baru = f"salvaro-{versi_baru()}-windows.zip"
    baru = os.path.join(e.tmp, "update", nama_baru)
    with zipfile.ZipFile(lama) as masuk, zipfile.ZipFile(baru, "w", zipfile.ZIP_DEFLATED) as keluar:
        for item in masuk.infolist():
            isi = open(BARU_EXE, "rb").read() if item.filename == "Salvaro/salvaro.exe" else masuk.read(item)
            keluar.writestr(item, isi)
    return baru


def pembaruan(e):
    perbarui(e, e.pasang_zip())


def perbarui(e, lama):
    """The program of e.folder finds the newer version on the update host and installs it over itself."""
    baru_exe = BARU_EXE
    label_lama = os.path.basename(lama)[len("salvaro-"):-len("-windows.zip")]
    versi = versi_baru()
    nama_baru = f"salvaro-{versi}-windows.zip"
    upd = os.path.join(e.tmp, "update")
    if not os.path.exists(os.path.join(upd, nama_baru)):
        buat_zip_baru(e, lama)
    subprocess.run(["cmake", f"-DZIP={os.path.join(upd, nama_baru)}", f"-DVERSI={versi}", "-DBUILD=0",
                    f"-DURL={e.base}/update/{nama_baru}", f"-DKELUARAN={os.path.join(upd, 'version.json')}",
                    "-DCATATAN=Versi uji Windows", "-P", os.path.join(ROOT, "cmake", "SalvaroManifest.cmake")],
                   check=True, stdout=subprocess.DEVNULL)
    log(f"{label_lama} -> {versi}")

    # Our powershell.exe with the Qt DLLs it needs, taken from the unpacked folder itself, where
    # Windows keeps the real one: the program starts it by that path, not through PATH.
    ps = e.c("windows", "system32", "WindowsPowerShell", "v1.0")
    os.makedirs(ps, exist_ok=True)
    shutil.copy(os.path.join(WIN_BUILD, "tests", "windows", "powershell_palsu.exe"), os.path.join(ps, "powershell.exe"))
    for dll in glob.glob(e.program("*.dll")):
        shutil.copy(dll, ps)
    os.makedirs(e.c("catatan"))
    e.env.update({"SALVARO_PS_CATATAN": "C:\\catatan", "SALVARO_PS_LAKUKAN": "1"})

    e.mulai_app()
    tunggu(lambda: any(r["status"] == 200 and r["route"] == "update/" + nama_baru for r in e.permintaan()),
           120, "arsip baru diunduh")
    e.shot("p1-mengunduh", tenang=False)
    # The older program ends once the launcher has started; the newer one takes its window's place.
    tunggu(lambda: e.app.poll() is not None, 120, "program lama berakhir")
    langkah = e.c("catatan", "langkah.txt")
    tunggu(lambda: os.path.exists(langkah) and "dimulai:" in open(langkah).read(), 120, "skrip pemasang selesai")
    log("langkah pemasang:\n" + open(langkah).read())
    if sha256(e.program("salvaro.exe")) != sha256(baru_exe):
        raise Gagal("salvaro.exe di folder bukan versi baru")
    if glob.glob(e.c("users", "**", f"salvaro-{versi}.zip"), recursive=True):
        raise Gagal("arsip unduhan tidak dihapus")
    argumen = open(e.c("catatan", "argumen.txt")).read().split("\n")
    if argumen[:2] != ["-NoProfile", "-NonInteractive"] or "-File" not in argumen:
        raise Gagal(f"powershell.exe mendapat argumen {argumen}")

    # The newer program was started with the old one's arguments: it asks the same update host.
    sebelum = len(e.permintaan())
    tunggu(lambda: any(r["route"] == "update/version.json" for r in e.permintaan()[sebelum - 1:]) and
           e.jendela_ada(), 120, "program baru tampil dan memeriksa pembaruan")
    e.shot("p2-program-baru")
    exe = "C:\\" + "\\".join(e.folder + ["salvaro.exe"])
    dilaporkan = subprocess.run([WINE64, exe, "--version"], env=e.env, capture_output=True,
                                text=True, timeout=120).stdout.strip()
    if dilaporkan != f"salvaro {versi}":
        raise Gagal(f"program baru melaporkan {dilaporkan!r}")
    log(dilaporkan)


def jalankan(e, jalan, nama):
    """Runs one journey in `e` and reports it; the exit code."""
    kode = 0
    try:
        e.mulai_xvfb()
        e.mulai_sim()
        jalan(e)
        log(f"perjalanan Windows {nama} lulus; tangkapan layar di {e2e.SHOTS}")
    except Exception as x:  # noqa: BLE001 - every failure ends in the same report
        kode = 1
        try:
            e.shot("gagal", tenang=False)
        except Exception:  # noqa: BLE001
            pass
        print(f"GAGAL perjalanan Windows {nama}: {x}", file=sys.stderr)
        for berkas in ("app.log", "sim.log"):
            jalur = os.path.join(e.tmp, berkas)
            if os.path.exists(jalur):
                print(f"--- {berkas} (akhir) ---\n" + open(jalur, errors="replace").read()[-3000:], file=sys.stderr)
    finally:
        e.tutup()
    return kode


def main():
    return jalankan(LingkunganWine(), pembaruan if JALAN == "pembaruan" else perjalanan, JALAN)


if __name__ == "__main__":
    sys.exit(main())
