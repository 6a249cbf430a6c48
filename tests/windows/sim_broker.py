#!/usr/bin/env python3
"""Starts and stops the Linux nexora-sim for one Windows test under Wine.

A Windows program under Wine gets no usable handle or pipe of a Linux process, so the test asks
this broker over loopback HTTP instead:
  POST /start {"args": [...]}  -> {"id": n, "port": p}   (--port 0 --exit-with-parent added)
  POST /stop?id=n              -> {"exit": code}          (SIGTERM, then SIGKILL: -1)
  GET  /running?id=n           -> {"running": bool}
  POST /run {"program": p, "args": [...]} -> {"exit": code, "stdout": text, "stderr": text}
                               (a Linux tool a test needs: openssl, pdftotext, pdftoppm)
Windows paths among the arguments (C:\\..., Z:/...) are mapped through the prefix's dosdevices.
The broker writes its port to the file given as the second argument; SIGTERM ends it and every
simulator it started.
"""
import json
import os
import re
import signal
import subprocess
import sys
import threading
from http.server import BaseHTTPRequestHandler, HTTPServer
from urllib.parse import parse_qs, urlparse

SIM = sys.argv[1]
PORT_FILE = sys.argv[2]
PREFIX = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
processes = {}
# The broker listens on loopback only, and still runs nothing but these.
TOOLS = {"openssl", "pdftotext", "pdftoppm"}
lock = threading.Lock()


def unix_path(arg):
    m = re.match(r"^([A-Za-z]):[\\/](.*)$", arg)
    if not m:
        return arg
    drive = os.path.realpath(os.path.join(PREFIX, "dosdevices", m.group(1).lower() + ":"))
    return os.path.join(drive, m.group(2).replace("\\", "/"))


def drain(stream):
    for line in stream:
        sys.stderr.buffer.write(line)
        sys.stderr.flush()


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, obj):
        body = json.dumps(obj).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def process(self):
        ident = int(parse_qs(urlparse(self.path).query).get("id", ["-1"])[0])
        with lock:
            return processes.get(ident)

    def do_GET(self):
        if urlparse(self.path).path == "/running":
            p = self.process()
            return self.answer(200, {"running": p is not None and p.poll() is None})
        self.answer(404, {"error": "unknown path"})

    def do_POST(self):
        route = urlparse(self.path).path
        length = int(self.headers.get("Content-Length", "0"))
        body = json.loads(self.rfile.read(length) or b"{}")
        if route == "/start":
            args = [unix_path(a) for a in body.get("args", [])]
            p = subprocess.Popen([SIM, "--port", "0", "--exit-with-parent"] + args,
                                 stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
            line = p.stdout.readline().strip()
            if not line.isdigit():
                p.kill()
                p.wait()
                return self.answer(500, {"error": "nexora-sim printed no port (exit code %s)" % p.returncode})
            threading.Thread(target=drain, args=(p.stdout,), daemon=True).start()
            with lock:
                ident = len(processes)
                processes[ident] = p
            return self.answer(200, {"id": ident, "port": int(line)})
        if route == "/run":
            program = body.get("program", "")
            if program not in TOOLS:
                return self.answer(403, {"error": "not a test tool: %s" % program})
            args = [unix_path(a) for a in body.get("args", [])]
            try:
                done = subprocess.run([program] + args, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            except (OSError, subprocess.TimeoutExpired) as e:
                return self.answer(200, {"exit": -1, "stdout": "", "stderr": str(e)})
            return self.answer(200, {"exit": done.returncode,
                                     "stdout": done.stdout.decode("utf-8", "replace"),
                                     "stderr": done.stderr.decode("utf-8", "replace")})
        if route == "/stop":
            p = self.process()
            if p is None:
                return self.answer(404, {"exit": -1})
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(15)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
                    return self.answer(200, {"exit": -1})
            return self.answer(200, {"exit": p.returncode if p.returncode >= 0 else -1})
        self.answer(404, {"error": "unknown path"})


def stop_all():
    with lock:
        for p in processes.values():
            if p.poll() is None:
                p.kill()
    os._exit(0)


def main():
    # One thread serves: --exit-with-parent ends a simulator with the thread that started it.
    server = HTTPServer(("127.0.0.1", 0), Handler)
    signal.signal(signal.SIGTERM, lambda *_: stop_all())
    with open(PORT_FILE + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(PORT_FILE + ".tmp", PORT_FILE)
    server.serve_forever()


if __name__ == "__main__":
    main()
