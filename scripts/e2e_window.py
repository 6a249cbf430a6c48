"""The journeys of scripts/e2e-window: the real salvaro binary in an Xvfb display, a private keyring,
nexora-sim on a free port; keys go in through xdotool (XTEST), never a mouse click.

Usage (inside a session bus of its own): python3 scripts/e2e_window.py BUILD_DIR a|b|c|layar-WxH[@SCALE]
"""
import ctypes
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1])
JOURNEY = sys.argv[2]
SHOTS = os.path.join(BUILD, "e2e-shots", JOURNEY)
PR_SET_PDEATHSIG = 1


class Gagal(Exception):
    pass


def _mati_bersama_induk():
    # Children end with this script, even when a test runner kills it outright.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def log(msg):
    print(f"[{time.strftime('%H:%M:%S')}] {msg}", flush=True)


def tunggu(syarat, batas, apa, jeda=0.2):
    """Polls `syarat` until it returns something truthy; fails with `apa` after `batas` seconds."""
    akhir = time.monotonic() + batas
    terakhir = None
    while time.monotonic() < akhir:
        terakhir = syarat()
        if terakhir:
            return terakhir
        time.sleep(jeda)
    raise Gagal(f"menunggu {apa}: tidak terjadi dalam {batas} detik (terakhir terlihat: {terakhir!r})")


class Lingkungan:
    """Xvfb, keyring, nexora-sim and the application; everything started here is ended by tutup()."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix=f"salvaro-e2e-{JOURNEY}-")
        self.data = os.path.join(self.tmp, "data")
        os.makedirs(self.data)
        self.proses = []
        self.keyring_pid = None
        self.app = None
        self.wid = None
        self.nomor_shot = 0
        self.ukuran_layar = "1440x900"
        shutil.rmtree(SHOTS, ignore_errors=True)
        os.makedirs(SHOTS)
        self.env = dict(os.environ)
        # A real window, and a keyring of this journey's own rather than one of the caller's.
        for k in ("QT_QPA_PLATFORM", "GNOME_KEYRING_CONTROL", "GNOME_KEYRING_PID", "SSH_AUTH_SOCK"):
            self.env.pop(k, None)
        self.env.update({
            "LC_ALL": "C.UTF-8",
            "XDG_DATA_HOME": os.path.join(self.tmp, "xdg-data"),
            "XDG_CONFIG_HOME": os.path.join(self.tmp, "xdg-config"),
            "XDG_CACHE_HOME": os.path.join(self.tmp, "xdg-cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.tmp, "run"),
            "HOME": os.path.join(self.tmp, "home"),
        })
        # The application writes the accessible role and name of the focused control here.
        self.berkas_fokus = os.path.join(self.tmp, "fokus.txt")
        self.env["SALVARO_FOKUS"] = self.berkas_fokus
        for k in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"):
            os.makedirs(self.env[k], mode=0o700, exist_ok=True)

    def _mulai(self, argv, **kw):
        p = subprocess.Popen(argv, env=self.env, preexec_fn=_mati_bersama_induk, **kw)
        self.proses.append(p)
        return p

    def mulai_xvfb(self):
        baca, tulis = os.pipe()
        self._mulai(["Xvfb", "-displayfd", str(tulis), "-screen", "0", self.ukuran_layar + "x24", "-nolisten", "tcp",
                     "-noreset"], pass_fds=(tulis,), stderr=subprocess.DEVNULL)
        os.close(tulis)
        with os.fdopen(baca) as f:
            nomor = f.readline().strip()
        if not nomor:
            raise Gagal("Xvfb tidak memberi nomor display")
        self.env["DISPLAY"] = ":" + nomor
        log(f"Xvfb di display :{nomor}")

    def mulai_keyring(self):
        # The stored session needs the credential store: an unlocked keyring in the fresh data folder.
        if not shutil.which("gnome-keyring-daemon"):
            return
        r = subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"], input=b"salvaro-test",
                           env=self.env, capture_output=True, timeout=30)
        for baris in r.stdout.decode().splitlines():
            if "=" in baris:
                k, v = baris.split("=", 1)
                self.env[k] = v
        pid = self.env.get("GNOME_KEYRING_PID")
        self.keyring_pid = int(pid) if pid else self._cari_keyring()

    def _cari_keyring(self):
        # The daemon detaches and may not say its pid: it is the one that runs in this journey's folder.
        tanda = f"XDG_RUNTIME_DIR={self.env['XDG_RUNTIME_DIR']}".encode()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if b"gnome-keyring-daemon" not in f.read():
                        continue
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if tanda in f.read().split(b"\0"):
                        return int(pid)
            except OSError:
                continue
        return None

    def mulai_sim(self):
        upd = os.path.join(self.tmp, "update")
        os.makedirs(upd)
        versi = re.search(r"^project\(salvaro VERSION ([0-9.]+)", open(os.path.join(ROOT, "CMakeLists.txt")).read(),
                          re.M).group(1)
        # The update host announces the version being tested, so the splash finds nothing newer.
        with open(os.path.join(upd, "version.json"), "w") as f:
            json.dump({"versi": versi, "build": 0, "url": f"http://127.0.0.1/update/salvaro-{versi}.zip",
                       "sha256": "0" * 64, "catatan": "Versi uji"}, f)
        sim = self._mulai([os.path.join(BUILD, "tools/nexora-sim/nexora-sim"), "--port", "0", "--exit-with-parent",
                           "--state", os.path.join(self.tmp, "nexora-state.json"), "--update-dir", upd],
                          stdout=subprocess.PIPE, stderr=open(os.path.join(self.tmp, "sim.log"), "w"))
        port = sim.stdout.readline().decode().strip()
        if not port.isdigit():
            raise Gagal("nexora-sim tidak memberi port")
        self.base = f"http://127.0.0.1:{port}"
        log(f"nexora-sim di {self.base}")

    def sim_get(self, path):
        with urllib.request.urlopen(self.base + path, timeout=10) as r:
            return json.loads(r.read())

    def permintaan(self, route=None):
        q = "/_sim/requests" + (f"?route={route}" if route else "")
        return self.sim_get(q)["requests"]

    def jaringan_diam(self, detik=1.0, batas=60):
        """Waits until nexora-sim has answered everything and heard nothing new for `detik`."""
        akhir = time.monotonic() + batas
        sebelum = None
        sejak = time.monotonic()
        while time.monotonic() < akhir:
            r = self.permintaan()
            tanda = (r[-1]["seq"] if r else 0, all(x["status"] != 0 for x in r))
            if tanda != sebelum:
                sebelum, sejak = tanda, time.monotonic()
            elif tanda[1] and time.monotonic() - sejak >= detik:
                return
            time.sleep(0.2)
        raise Gagal(f"nexora-sim tidak kunjung diam dalam {batas} detik")

    def mulai_app(self):
        log("salvaro dimulai")
        r = self.permintaan()
        self.seq_mulai = r[-1]["seq"] if r else 0
        self.app = self._mulai([os.path.join(BUILD, "src/app/salvaro"),
                                "--api-url", self.base + "/api",
                                "--update-url", self.base + "/update/version.json",
                                "--data-dir", self.data],
                               stdout=open(os.path.join(self.tmp, "app.log"), "a"), stderr=subprocess.STDOUT)
        self.wid = None

        def jendela():
            if self.app.poll() is not None:
                raise Gagal(f"salvaro berhenti dengan kode {self.app.returncode} (lihat {self.tmp}/app.log)")
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Salvaro$"], env=self.env,
                               capture_output=True)
            ids = r.stdout.decode().split()
            return ids[0] if ids else None
        self.wid = tunggu(jendela, 60, "jendela Salvaro tampil")
        subprocess.run(["xdotool", "windowfocus", "--sync", self.wid], env=self.env, check=True, timeout=20)

    def bunuh_app(self):
        log("salvaro dihentikan dengan SIGKILL")
        self.app.kill()
        self.app.wait()

    def tutup(self):
        for p in reversed(self.proses):
            if p.poll() is None:
                p.terminate()
        for p in reversed(self.proses):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        if self.keyring_pid:
            try:
                os.kill(self.keyring_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        if os.environ.get("E2E_KEEP"):
            log(f"folder uji disimpan: {self.tmp}")
        else:
            shutil.rmtree(self.tmp, ignore_errors=True)

    # --- the screen -------------------------------------------------------------------------------

    def _tangkap(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True, timeout=30)

    def tenang(self, batas=20):
        """Waits until two screenshots 300 ms apart differ by no more than a blinking text cursor."""
        a = os.path.join(self.tmp, "tenang-a.png")
        b = os.path.join(self.tmp, "tenang-b.png")
        self._tangkap(a)
        akhir = time.monotonic() + batas
        while time.monotonic() < akhir:
            time.sleep(0.3)
            self._tangkap(b)
            r = subprocess.run(["compare", "-metric", "AE", "-fuzz", "2%", a, b, "null:"], env=self.env,
                               capture_output=True)
            beda = float((r.stderr.decode().split() or ["1e9"])[0])
            if beda <= 400:
                return
            os.replace(b, a)
        log("peringatan: layar belum tenang")

    def shot(self, nama, tenang=True):
        """A screenshot once the screen is still; without `tenang`, at once (a short-lived message)."""
        if tenang:
            self.tenang()
        self.nomor_shot += 1
        path = os.path.join(SHOTS, f"{self.nomor_shot:02d}-{nama}.png")
        self._tangkap(path)
        log(f"tangkapan layar {path}")
        return path

    def tombol(self, *keys):
        if self.app.poll() is not None:
            raise Gagal(f"salvaro berhenti dengan kode {self.app.returncode}")
        for k in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", k], env=self.env, check=True, timeout=20)
            time.sleep(0.15)

    def ketik(self, teks):
        subprocess.run(["xdotool", "type", "--clearmodifiers", "--delay", "60", teks], env=self.env, check=True,
                       timeout=120)
        time.sleep(0.15)

    def _fokus(self):
        """(role, name, how many times the focus has moved so far)."""
        try:
            with open(self.berkas_fokus, encoding="utf-8") as f:
                bagian = f.read().rstrip("\n").split("\t")
        except OSError:
            return "", "", ""
        bagian += [""] * (3 - len(bagian))
        return bagian[0], bagian[1], bagian[2]

    def fokus(self):
        """The focused control as a screen reader hears it: (role, name)."""
        return self._fokus()[:2]

    def tempat_fokus(self):
        """Where the focused control is on the display, (x, y, w, h) in device pixels, or None."""
        try:
            with open(self.berkas_fokus, encoding="utf-8") as f:
                bagian = f.read().rstrip("\n").split("\t")
            return tuple(int(v) for v in bagian[3].split(","))
        except (OSError, IndexError, ValueError):
            return None

    def geometri_jendela(self):
        """The application window on the display, (x, y, w, h) in device pixels."""
        r = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.wid], env=self.env, capture_output=True,
                           check=True, timeout=20)
        g = dict(b.split("=", 1) for b in r.stdout.decode().split() if "=" in b)
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def harus_di(self, nama, batas=10):
        """Waits until the focus is on the control named `nama`."""
        tunggu(lambda: self.fokus()[1] == nama, batas, f"fokus pada {nama!r}", jeda=0.1)

    def ke(self, nama, mundur=False, maks=40):
        """Tab (or Shift+Tab) until the control named `nama` has the focus; the journeys find their
        way by name, so a new control on the way changes nothing."""
        dilewati = []
        kini = self._fokus()
        for _ in range(maks + 1):
            if kini[1] == nama:
                return
            dilewati.append(kini[1])
            sebelum = kini[2]
            self.tombol("shift+Tab" if mundur else "Tab")
            # One key at a time: a busy program that has not yet moved the focus for this key
            # must not get the next one, or it moves past the control after we saw it there.
            try:
                kini = tunggu(lambda: (lambda k: k if k[2] != sebelum else None)(self._fokus()), 10,
                              "fokus berpindah", jeda=0.05)
            except Gagal:
                kini = self._fokus()
        raise Gagal(f"{nama!r} tidak tercapai dengan {'Shift+Tab' if mundur else 'Tab'}; dilewati: {dilewati}")

    def isi_medan(self, teks):
        """Replaces the whole text of the focused field."""
        self.tombol("ctrl+a")
        self.ketik(teks)


# --- common steps ---------------------------------------------------------------------------------

def masuk_atau_lanjut(e, langkah):
    """Signs in by keyboard when the login screen shows; a stored session skips it."""
    e.jaringan_diam(1.5)
    # A restored session goes straight to Nexora with its token; the login screen sends nothing.
    sejak = [r for r in e.permintaan() if r["seq"] > e.seq_mulai]
    if any((r.get("checks") or {}).get("token") == "valid" for r in sejak):
        log("sesi tersimpan: masuk otomatis")
        e.shot(f"{langkah}-masuk-otomatis")
        return
    e.shot(f"{langkah}-login")
    # The user name field has the focus; the company code sits above it.
    e.harus_di("Username")
    e.ke("Kode Perusahaan", mundur=True)
    e.isi_medan("QTN")
    e.ke("Username")
    e.ketik("kasir")
    e.ke("Password")
    e.ketik("kasir123")
    e.shot(f"{langkah}-login-terisi")
    e.tombol("Return")
    tunggu(lambda: any(r["status"] == 200 for r in e.permintaan("Welcome/login")), 30, "login diterima Nexora")
    e.jaringan_diam(1.5)


def jawab_prompt(e, jumlah, langkah):
    e.shot(f"{langkah}-prompt")
    e.harus_di("Ada")
    e.tombol("Return")
    e.shot(f"{langkah}-prompt-jumlah")
    e.harus_di("Jumlah penjualan")
    e.isi_medan(str(jumlah))
    e.tombol("Return")                      # "Lanjut"
    e.jaringan_diam(1.5)
    e.shot(f"{langkah}-form")


def baca_draf(e):
    path = os.path.join(e.data, "drafts.json")
    try:
        with open(path) as f:
            semua = json.load(f)
    except (OSError, ValueError):
        return {}
    return semua.get("QTN|kasir", {})


def periksa(salah, apa, diharapkan, terlihat):
    if diharapkan != terlihat:
        salah.append(f"{apa}: diharapkan {diharapkan!r}, terlihat {terlihat!r}")


# --- journey A ------------------------------------------------------------------------------------

KONSUMEN_A = {"nama": "Rina Kartika", "nik": "3174012345670001", "hp": "081234567890",
              "npwp": "123456789012345", "email": "rina@contoh.id", "profesi": "Wiraswasta",
              "profesiDesc": "Toko bangunan", "alamat": "Jl. Melati No. 5, Bekasi"}


PENJUALAN_A = {"harga": 500000000, "diskon": 10000000, "uangMuka": 100000000, "bookingFee": 5000000,
               "keterangan": "Dimasukkan dengan keyboard"}

FIELD_BOOKING = [
    "company", "book_id", "book_tgl", "book_no", "prj_id", "prop_id", "type_id", "pjns_id", "cus_id", "cr_byr",
    "book_nom", "book_nom_jual", "book_disc", "book_ppn", "book_sisa", "book_stat", "tran_jns", "book_bphtb",
    "book_nom_tb", "nom_kpr", "nom_um", "disc_um", "persen_um", "quot_no", "book_ket", "mrk_id", "book_nom_tl",
    "book_nom_view", "prospek_id", "book_jthtempo", "persen_disc", "res_id", "status_dok", "kry_id2",
    "book_exclude", "book_va", "book_nom_disc2", "ppn_persen", "booking_termin_cicilan", "booking_termin_titipan",
    "booking_item_hadiah", "konsumen_berkas", "cus_nm", "cus_identitas", "cus_npwp", "cus_hp", "cus_mail",
    "cus_alm", "cus_alm_surat", "cus_profesi", "cusp_id", "cusp_nm", "cusp_telp", "cusp_email",
    "cusp_status_hub", "cusp_alamat", "book_cancel", "cus_profesi_desc", "book_bphtb2", "book_notaris",
    "book_by_admin", "book_nom_lain", "book_nom_lain2", "book_nom_lain3", "oldbook_id", "sims_id",
    "cus_sumber_id", "booking_item_diskon"]


def isi_konsumen(e, k, marketing=None, langkah=""):
    """Identity, profession, addresses and (optionally) the marketing picker, each field found by name."""
    e.ke("Nama Konsumen *")
    e.ketik(k["nama"])
    e.ke("Nomor Identitas (KTP, SIM, Paspor) *")
    e.ketik(k["nik"])
    e.ke("Nomor Handphone *")
    e.ketik(k["hp"])
    e.ke("NPWP")
    e.ketik(k["npwp"])
    e.ke("Email")
    e.ketik(k["email"])
    e.ke("Profesi *")
    e.ketik(k["profesi"])
    e.tombol("Escape")                      # the suggestions close, the typed text stays
    e.ke("Deskripsi Profesi")
    e.ketik(k["profesiDesc"])
    e.tombol("Escape")
    e.ke("Alamat Sesuai Identitas")
    e.ketik(k["alamat"])
    e.ke("Sama dengan alamat identitas")
    e.tombol("Return")
    e.shot(f"{langkah}-konsumen")
    if marketing:
        e.ke("Nama Marketing *")
        e.tombol("Return")                  # opens its search picker
        e.shot(f"{langkah}-pilih-marketing")
        e.ketik(marketing)
        time.sleep(0.5)
        e.tombol("Return")
        e.shot(f"{langkah}-marketing-dipilih")


def pilih_proyek(e, langkah):
    # The form opens with the focus on "Proyek *"; Enter opens the list, Enter takes the current row.
    e.harus_di("Proyek *")
    e.tombol("Return")
    e.shot(f"{langkah}-daftar-proyek")
    e.tombol("Down", "Down", "Down")
    e.tombol("Return")
    tunggu(lambda: any(r["status"] == 200 for r in e.permintaan("Booking/getBooking_nomor")), 30,
           "nomor booking dari Nexora")
    e.jaringan_diam(1.0)
    e.shot(f"{langkah}-proyek-dipilih")


def perjalanan_a(e):
    e.mulai_app()
    masuk_atau_lanjut(e, "a")
    jawab_prompt(e, 1, "a")
    pilih_proyek(e, "a")
    e.ke("Nama Konsumen *")
    e.shot("a-fokus-nama")
    isi_konsumen(e, KONSUMEN_A, marketing="Citra", langkah="a")
    e.tombol("ctrl+2")
    e.shot("a-tab-penjualan")
    e.harus_di("No. Unit *")
    e.tombol("Return")                      # opens the unit picker
    e.jaringan_diam(1.0)
    e.shot("a-pilih-unit")
    e.ketik("A-1")
    time.sleep(0.5)
    e.tombol("Return")
    e.jaringan_diam(1.0)
    e.shot("a-unit-dipilih")
    e.ke("Cara Pembayaran *")
    e.tombol("space")                       # opens its list
    e.shot("a-daftar-cara-bayar")
    e.tombol("Down", "Return")              # "Tunai Bertahap"
    e.jaringan_diam(1.0)
    e.shot("a-cara-bayar")
    # Harga Jual and Uang Muka, each field reached by its name.
    e.ke("Harga Standar *")
    e.isi_medan(str(PENJUALAN_A["harga"]))
    e.ke("Nilai Diskon")
    e.isi_medan(str(PENJUALAN_A["diskon"]))
    e.ke("Nilai Uang Muka")
    e.isi_medan(str(PENJUALAN_A["uangMuka"]))
    e.ke("Nilai Booking Fee")
    e.isi_medan(str(PENJUALAN_A["bookingFee"]))
    e.ke("Keterangan")
    e.ketik(PENJUALAN_A["keterangan"])
    e.shot("a-penjualan-terisi")
    e.tombol("ctrl+3")
    e.jaringan_diam(0.5)
    e.shot("a-jadwal")

    # The draft the form saves on its own is the input the support tool computes the booking from.
    def draf_lengkap():
        d = list(baca_draf(e).values())
        return d[0]["data"] if len(d) == 1 and d[0]["data"].get("keterangan") == PENJUALAN_A["keterangan"] else None
    draf = tunggu(draf_lengkap, 30, "draf tersimpan dengan semua isian")
    sebelum = len(e.permintaan("Booking/create"))
    e.tombol("ctrl+Return")                 # last step: the send confirmation opens
    e.shot("a-konfirmasi-kirim")
    e.harus_di("Kirim Sekarang")
    e.tombol("Return")
    tunggu(lambda: [r for r in e.permintaan("Booking/create")[sebelum:] if r["status"]], 60,
           "Booking/create dijawab Nexora")
    e.jaringan_diam(1.0)
    e.shot("a-terkirim")
    e.harus_di("Selesai")
    e.tombol("Return")                      # leaves the form
    e.shot("a-selesai")
    periksa_booking_a(e, draf)


def periksa_booking_a(e, draf):
    salah = []
    kirim = e.permintaan("Booking/create")
    periksa(salah, "jumlah Booking/create", 1, len(kirim))
    if not kirim:
        raise Gagal("; ".join(salah))
    r = kirim[0]
    periksa(salah, "status jawaban Booking/create", 200, r["status"])
    nama = [k for k, _ in r["fields"]]
    nilai = dict(r["fields"])
    periksa(salah, "nama dan urutan 68 field", FIELD_BOOKING, nama)

    # What the support tool computes from the same draft is what went out, field by field.
    alat = subprocess.run([os.path.join(BUILD, "src/tool/salvaro-tool"), "hitung", "--company", "QTN"],
                          input=json.dumps(draf).encode(), capture_output=True, timeout=60)
    if alat.returncode != 0:
        salah.append(f"salvaro-tool hitung gagal: {alat.stderr.decode()}")
    else:
        hitung = json.loads(alat.stdout)
        harap = [[k, v] for k, v in hitung["bookingFields"].items()]
        if harap != r["fields"]:
            beda = [f"{a[0]}={a[1]!r} / {b[0]}={b[1]!r}" for a, b in zip(harap, r["fields"]) if a != b]
            salah.append(f"field menurut salvaro-tool hitung / terkirim berbeda ({len(harap)} / {len(r['fields'])} "
                         f"field): " + "; ".join(beda[:8]))
        periksa(salah, "book_ppn menurut salvaro-tool", str(hitung["nomPpn"]), nilai.get("book_ppn"))

    # The values typed and picked by keyboard.
    k = KONSUMEN_A
    for field, harap in (("cus_nm", k["nama"]), ("cus_identitas", k["nik"]), ("cus_hp", k["hp"]),
                         ("cus_npwp", k["npwp"]), ("cus_mail", k["email"]), ("cus_profesi", k["profesi"]),
                         ("cus_profesi_desc", k["profesiDesc"]), ("cus_alm", k["alamat"]),
                         ("cus_alm_surat", k["alamat"]), ("cus_id", ""),
                         ("cr_byr", "6"),
                         ("book_nom_jual", str(PENJUALAN_A["harga"])), ("book_disc", str(PENJUALAN_A["diskon"])),
                         ("nom_um", f"{PENJUALAN_A['uangMuka']}.00"), ("book_nom", str(PENJUALAN_A["bookingFee"])),
                         ("book_exclude", "0"), ("book_ket", PENJUALAN_A["keterangan"]), ("ppn_persen", "11"),
                         ("persen_disc", "2"), ("persen_um", None)):
        if harap is not None:
            periksa(salah, field, harap, nilai.get(field))
    unit = draf.get("unit") or {}
    periksa(salah, "blok unit yang dipilih", True, str(unit.get("sprop_blok", "")).startswith("A-1"))
    periksa(salah, "prop_id = unit yang dipilih", unit.get("sprop_id"), nilai.get("prop_id"))
    periksa(salah, "prj_id = proyek unit", unit.get("prj_id"), nilai.get("prj_id"))
    periksa(salah, "marketing yang dipilih", "Citra Permana", (draf.get("marketing") or {}).get("kry_nm"))
    periksa(salah, "mrk_id = marketing yang dipilih", (draf.get("marketing") or {}).get("kry_id"), nilai.get("mrk_id"))
    periksa(salah, "book_no = nomor di form", draf.get("bookNo"), nilai.get("book_no"))
    # Amounts: price less discount plus VAT is the total; the rest after the down payment is the credit.
    harga, diskon = PENJUALAN_A["harga"], PENJUALAN_A["diskon"]
    ppn = int(nilai.get("book_ppn", "0"))
    periksa(salah, "PPN 11% dari harga setelah diskon", round((harga - diskon) * 0.11), ppn)
    total = harga - diskon + ppn
    periksa(salah, "nom_kpr = total - uang muka", f"{total - PENJUALAN_A['uangMuka']}.00", nilai.get("nom_kpr"))
    termin = json.loads(nilai.get("booking_termin_cicilan", "[]"))
    jumlah = sum(int(round(float(t.get("bookd_subtotal", 0)))) for t in termin)
    periksa(salah, "jumlah jadwal = total harga jual", total, jumlah)
    if salah:
        raise Gagal("booking yang diterima Nexora tidak sesuai:\n  " + "\n  ".join(salah))
    log(f"Booking/create: 68 field sesuai, {len(termin)} termin, total Rp {total:,}".replace(",", "."))


# --- journey B ------------------------------------------------------------------------------------

KONSUMEN_B = [
    {"nama": "Budi Hartono", "nik": "3201010101800002", "hp": "081311112222", "npwp": "998877665544332",
     "email": "budi@contoh.id", "profesi": "Guru", "profesiDesc": "SMA Negeri 3", "alamat": "Jl. Kenanga 12, Bogor"},
    {"nama": "Sari Wulandari", "nik": "3275045507900003", "hp": "085677778888", "npwp": "112233445566778",
     "email": "sari@contoh.id", "profesi": "Pedagang", "profesiDesc": "Pasar Baru", "alamat": "Jl. Anggrek 3, Depok"},
]


def perjalanan_b(e):
    e.mulai_app()
    masuk_atau_lanjut(e, "b1")
    jawab_prompt(e, 2, "b1")
    for i, k in enumerate(KONSUMEN_B):
        if i > 0:
            e.tombol("ctrl+Next")           # Ctrl+PgDown: the next sale of the batch
            e.jaringan_diam(1.0)
            e.shot(f"b1-penjualan-{i + 1}")
        else:
            # A further sale of the batch starts in the project of the one before it.
            pilih_proyek(e, f"b1-{i + 1}")
        isi_konsumen(e, k, langkah=f"b1-{i + 1}")
    time.sleep(2.5)
    e.shot("b1-sebelum-dimatikan")
    e.bunuh_app()

    salah = []
    draf = {d["data"].get("nama"): d["data"] for d in baca_draf(e).values()}
    periksa(salah, "jumlah draf setelah SIGKILL", 2, len(draf))
    for k in KONSUMEN_B:
        d = draf.get(k["nama"])
        if d is None:
            salah.append(f"draf {k['nama']!r} tidak ada (nama draf yang ada: {sorted(map(str, draf))})")
            continue
        for field, harap in k.items():
            periksa(salah, f"draf {k['nama']!r}: {field}", harap, d.get(field))
        periksa(salah, f"draf {k['nama']!r}: alamatSurat", k["alamat"], d.get("alamatSurat"))
        periksa(salah, f"draf {k['nama']!r}: proyek", "Green Hill Residence", (d.get("proyek") or {}).get("nama"))
    if salah:
        raise Gagal("draf setelah aplikasi dimatikan tidak lengkap:\n  " + "\n  ".join(salah))
    log("drafts.json: kedua penjualan tersimpan lengkap")

    # Second start on the same data folder: the stored session may sign in by itself.
    e.mulai_app()
    masuk_atau_lanjut(e, "b2")
    e.shot("b2-prompt")
    e.ke("Tidak Ada", mundur=True)
    e.tombol("Return")                      # no new sales now
    e.shot("b2-home")
    # Back home the first card has the keys.
    e.harus_di("Input Penjualan Hari Ini")
    e.ke("Draf Penjualan")
    e.tombol("Return")
    e.jaringan_diam(1.0)
    layar = e.shot("b2-draf")
    log(f"layar draf: {layar}")
    draf_dengan_keyboard(e, [k["nama"] for k in KONSUMEN_B])


def keliling(e, tombol, kali):
    """The controls `kali` presses of `tombol` visit, by name."""
    dilihat = []
    for _ in range(kali):
        sebelum = e._fokus()[2]
        e.tombol(tombol)
        try:
            tunggu(lambda: e._fokus()[2] != sebelum, 5, "fokus berpindah", jeda=0.05)
        except Gagal:
            pass
        dilihat.append(e.fokus()[1])
    return dilihat


def draf_dengan_keyboard(e, nama):
    """The drafts screen by keyboard: the rows have the keys at once, Tab reaches every control
    after a round of Shift+Tab and after the settings dialog, and the delete question starts on
    "Batal"."""
    peran, baris = tunggu(lambda: (lambda f: f if f[1] in nama else None)(e.fokus()), 10,
                          "baris draf mendapat fokus saat layar dibuka")
    if peran != "ListItem":
        raise Gagal(f"baris draf terdengar sebagai {peran!r}, bukan ListItem")
    kontrol = {"Kembali", "Pengaturan", "Pilih semua draf", "Lanjutkan Semua", "Kirim Semua"}
    mundur = keliling(e, "shift+Tab", len(kontrol) + 1)
    maju = keliling(e, "Tab", 2 * (len(kontrol) + 1))
    if not kontrol | {baris} <= set(maju):
        raise Gagal(f"Tab setelah Shift+Tab sekeliling tidak mencapai {sorted(kontrol - set(maju))}; "
                    f"Shift+Tab: {mundur}; Tab: {maju}")
    e.ke("Pengaturan")
    e.tombol("Return")
    e.shot("b2-draf-pengaturan")
    e.tombol("Escape")
    e.harus_di("Pengaturan")
    maju = keliling(e, "Tab", 2 * (len(kontrol) + 1))
    if not kontrol | {baris} <= set(maju):
        raise Gagal(f"Tab setelah dialog pengaturan tidak mencapai {sorted(kontrol - set(maju))}; Tab: {maju}")
    # One draft chosen by Space, "Hapus" asks first, with the keys on "Batal": Enter keeps it.
    e.ke(baris)
    e.tombol("space")
    e.ke("Hapus")
    e.tombol("Return")
    e.shot("b2-draf-hapus")
    e.harus_di("Batal")
    e.tombol("Return")
    e.harus_di("Hapus")
    if len(baca_draf(e)) != len(nama):
        raise Gagal(f"Batal menghapus draf: tersisa {len(baca_draf(e))}")
    e.shot("b2-draf-batal-hapus")
    log("layar draf: semua kontrol tercapai dengan Tab, hapus dimulai di Batal")


def perjalanan_c(e):
    e.mulai_app()
    masuk_atau_lanjut(e, "c1")
    e.ke("Tidak Ada", mundur=True)
    e.tombol("Return")
    e.harus_di("Input Penjualan Hari Ini")
    e.ke("Data Booking")
    e.shot("c1-home-data-booking")
    e.tombol("Return")
    tunggu(lambda: any(r["status"] == 200 for r in e.permintaan("Booking/getAll")), 30, "daftar booking dimuat")
    e.jaringan_diam(1.0)
    e.shot("c1-daftar")
    dimuat = len(e.permintaan("Booking/getAll"))

    # The search field has the keys: typing filters what is loaded, without asking Nexora again.
    e.ketik("a")
    e.shot("c2-cari")
    if len(e.permintaan("Booking/getAll")) != dimuat:
        raise Gagal("mengetik di kolom cari meminta daftar lagi ke Nexora")

    # Down into the rows, Enter opens the first booking in the drawer; its detail comes from Nexora.
    e.tombol("Down")
    e.shot("c3-baris-pertama")
    e.tombol("Return")
    tunggu(lambda: any(r["status"] == 200 for r in e.permintaan("Booking/getById")), 30, "detail booking dimuat")
    e.jaringan_diam(1.0)
    e.shot("c3-detail")
    # The copy button; the message stays two seconds.
    e.ke("Salin nomor booking")
    e.tombol("Return")
    time.sleep(0.5)
    e.shot("c3-nomor-disalin", tenang=False)
    e.tombol("Escape")
    e.shot("c3-detail-ditutup")
    cari_lagi_setelah_detail(e)

    # Without the server, "Muat Ulang" shows the stored list with the offline part of the status line.
    sim = next(p for p in e.proses if p.args and str(p.args[0]).endswith("nexora-sim"))
    sim.terminate()
    sim.wait(timeout=10)
    e.tombol("Up")                          # back to the search field
    e.shot("c4-cari")
    e.ke("Muat Ulang", mundur=True)
    e.shot("c4-muat-ulang")
    e.tombol("Return")
    time.sleep(3)
    e.shot("c4-offline")
    # The keys stay on the button through the reload; they do not fall to the list.
    e.harus_di("Muat Ulang")
    e.tombol("Escape")                      # back home
    e.shot("c4-home")
    if e.app.poll() is not None:
        raise Gagal(f"salvaro berhenti dengan kode {e.app.returncode}")


def nomor_baris(e):
    """The booking number of the row the keys are on (a row is heard as "number, customer")."""
    peran, nama = e.fokus()
    return nama.split(", ")[0] if ", " in nama else None


def cari_lagi_setelah_detail(e):
    """A second query right after a booking was opened and closed: every key lands in the query,
    Down goes to the first booking found and Enter opens that one, never the one opened before."""
    e.ke("Cari", mundur=True)
    e.tombol("Down")
    pertama = tunggu(lambda: nomor_baris(e), 10, "baris pertama mendapat fokus")
    e.tombol("Down")
    kedua = tunggu(lambda: (lambda n: n if n and n != pertama else None)(nomor_baris(e)), 10, "baris kedua")
    e.tombol("Return")
    tunggu(lambda: e.fokus()[1] == f"Detail booking {kedua}", 30, f"detail {kedua} terbuka dengan fokus di isinya")
    e.jaringan_diam(1.0)
    e.tombol("Next", "Next")                # PageDown: the detail scrolls by keyboard
    e.shot("c3-detail-digulir")
    e.tombol("End")
    e.shot("c3-detail-akhir")
    # Straight back to the query while the drawer still slides out, and the query typed again
    # there: the keys stay in the field, and Down goes to the first booking found, not to the
    # second, which was opened last.
    e.tombol("Escape")
    e.ke("Cari", mundur=True)
    e.isi_medan("a")
    e.shot("c3-cari-lagi")
    if e.fokus()[1] != "Cari":
        raise Gagal(f"mengetik di kolom cari memindahkan fokus ke {e.fokus()!r}")
    e.tombol("Down")
    terpilih = tunggu(lambda: nomor_baris(e), 10, "baris hasil cari mendapat fokus")
    if terpilih != pertama:
        raise Gagal(f"Down dari kolom cari ke {terpilih!r}, bukan hasil pertama {pertama!r}")
    e.tombol("Return")
    tunggu(lambda: e.fokus()[1] == f"Detail booking {pertama}", 30, f"detail {pertama} terbuka")
    e.shot("c3-detail-hasil-cari")
    e.tombol("Escape")
    tunggu(lambda: nomor_baris(e) == pertama, 10, "fokus kembali ke baris yang dibuka")


# --- the screens cashiers have -------------------------------------------------------------------

def _di_dalam(kotak, lebar, tinggi):
    x, y, w, h = kotak
    return x >= 0 and y >= 0 and x + w <= lebar and y + h <= tinggi


def perjalanan_layar(e, lebar, tinggi):
    """With no window manager the window lands where the program puts it, as on Windows: the
    splash and the main window lie inside the display, and one keyboard journey reaches
    "Kirim Semua" there, every control it passes drawn on the display."""
    e.mulai_app()
    g = e.geometri_jendela()
    if not _di_dalam(g, lebar, tinggi):
        raise Gagal(f"jendela splash {g} keluar dari layar {lebar}x{tinggi}")
    masuk_atau_lanjut(e, "l")
    g = e.geometri_jendela()
    log(f"jendela utama di {g} pada layar {lebar}x{tinggi}")
    if not _di_dalam(g, lebar, tinggi):
        raise Gagal(f"jendela utama {g} keluar dari layar {lebar}x{tinggi}")
    jawab_prompt(e, 1, "l")
    e.harus_di("Proyek *")
    dilewati = []
    for _ in range(80):
        nama = e.fokus()[1]
        tempat = e.tempat_fokus()
        if tempat and not _di_dalam(tempat, lebar, tinggi):
            raise Gagal(f"{nama!r} di {tempat}, di luar layar {lebar}x{tinggi}")
        if nama == "Kirim Semua":
            break
        dilewati.append(nama)
        sebelum = e._fokus()[2]
        e.tombol("Tab")
        tunggu(lambda: e._fokus()[2] != sebelum, 10, "fokus berpindah", jeda=0.05)
    else:
        raise Gagal(f"'Kirim Semua' tidak tercapai dengan Tab; dilewati: {dilewati}")
    e.shot("l-kirim-semua")
    e.tombol("Return")                      # the empty sale is refused: what is missing shows
    e.jaringan_diam(0.5)
    e.shot("l-kirim-ditolak")
    if e.permintaan("Booking/create"):
        raise Gagal("penjualan kosong terkirim ke Nexora")
    tempat = e.tempat_fokus()
    if tempat and not _di_dalam(tempat, lebar, tinggi):
        raise Gagal(f"setelah Kirim Semua, {e.fokus()[1]!r} di {tempat}, di luar layar")


def _siapkan_layar(e, nama):
    """"layar-1366x768@1.25": the display size and Qt's scale factor of a journey on it."""
    ukuran, _, skala = nama[len("layar-"):].partition("@")
    lebar, tinggi = (int(v) for v in ukuran.split("x"))
    e.ukuran_layar = ukuran
    if skala:
        e.env["QT_SCALE_FACTOR"] = skala
    return lambda e: perjalanan_layar(e, lebar, tinggi)


PERJALANAN = {"a": perjalanan_a, "b": perjalanan_b, "c": perjalanan_c}


def main():
    e = Lingkungan()
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, lambda *_: (_ for _ in ()).throw(Gagal("dihentikan dari luar")))
    _mati_bersama_induk()
    kode = 0
    try:
        jalan = _siapkan_layar(e, JOURNEY) if JOURNEY.startswith("layar-") else PERJALANAN[JOURNEY]
        e.mulai_xvfb()
        e.mulai_keyring()
        e.mulai_sim()
        jalan(e)
        log(f"perjalanan {JOURNEY.upper()} lulus; tangkapan layar di {SHOTS}")
    except Exception as x:  # noqa: BLE001 - every failure ends in the same report
        kode = 1
        try:
            e.shot("gagal")
        except Exception:  # noqa: BLE001
            pass
        print(f"GAGAL perjalanan {JOURNEY.upper()}: {x}", file=sys.stderr)
        # The logs stay beside the screenshots; the temporary folder goes.
        for berkas in ("app.log", "sim.log", "drafts.json"):
            asal = os.path.join(e.data if berkas == "drafts.json" else e.tmp, berkas)
            if os.path.exists(asal):
                shutil.copy(asal, SHOTS)
        print(f"tangkapan layar dan log: {SHOTS}", file=sys.stderr)
        if os.path.exists(os.path.join(e.tmp, "app.log")):
            print("--- app.log (akhir) ---\n" + open(os.path.join(e.tmp, "app.log")).read()[-3000:], file=sys.stderr)
    finally:
        e.tutup()
    return kode


if __name__ == "__main__":
    sys.exit(main())
