#!/usr/bin/env python3
"""Screenshots of the browser build's three pages in headless Chromium, for docs/screenshots/.

usage: web-screenshots.py KORVELLA.HTML OUTPUT-DIR [SCALE]
Writes web-practice.png, web-settings.png and web-about.png: the form's box, at the device
scale factor SCALE (1 unless given). On the practice page two rows are typed on the keypad
first (with real key events), so that the status line shows its timing message."""

import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    page, out = os.path.abspath(sys.argv[1]), sys.argv[2]
    scale = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
    profile = tempfile.mkdtemp(prefix="korvella-shots-")
    command = ["chromium", "--headless=new", "--remote-debugging-port=0", "--disable-gpu",
               "--user-data-dir=" + profile, "--no-first-run", "--hide-scrollbars",
               "--window-size=400,300", "about:blank"]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
    browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        port_file = os.path.join(profile, "DevToolsActivePort")
        for _ in range(300):
            if os.path.exists(port_file) and open(port_file).read().count("\n"):
                break
            time.sleep(0.1)
        port = open(port_file).read().split("\n")[0]
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json" % port))
        target = next(t for t in targets if t["type"] == "page")
        ws = websocket.create_connection(target["webSocketDebuggerUrl"], suppress_origin=True)
        ids = iter(range(1, 1 << 30))

        def call(method, **params):
            number = next(ids)
            ws.send(json.dumps({"id": number, "method": method, "params": params}))
            while True:
                message = json.loads(ws.recv())
                if message.get("id") == number:
                    if "error" in message:
                        raise RuntimeError("%s: %s" % (method, message["error"]))
                    return message.get("result", {})

        def evaluate(expression):
            return call("Runtime.evaluate", expression=expression,
                        returnByValue=True)["result"].get("value")

        call("Emulation.setDeviceMetricsOverride", width=400, height=300,
             deviceScaleFactor=scale, mobile=False)
        call("Page.enable")
        # Typed into as the page a person is at.
        call("Emulation.setFocusEmulationEnabled", enabled=True)
        call("Page.navigate", url="file://" + page)
        for _ in range(200):
            if evaluate("document.documentElement.dataset.korvellaReady") == "1":
                break
            time.sleep(0.05)
        else:
            sys.exit("the page did not start")
        def key(key, code, virtual, text):
            for kind in ("keyDown", "keyUp"):
                call("Input.dispatchKeyEvent", type=kind, key=key, code=code, location=3,
                     windowsVirtualKeyCode=virtual, text=text if kind == "keyDown" else "")

        def type_row(length=None):
            for c in evaluate("document.getElementById('Label1').textContent")[:length]:
                if c == ".":
                    key(".", "NumpadDecimal", 0x6E, ".")
                else:
                    key(c, "Numpad" + c, 0x60 + int(c), c)

        for _ in range(2):
            type_row()
            key("Enter", "NumpadEnter", 0x0D, "\r")
        type_row(5)
        box = evaluate("(() => { const r = document.getElementById('Form1')"
                       ".getBoundingClientRect(); return [r.width, r.height]; })()")
        os.makedirs(out, exist_ok=True)
        for sheet, name in (("TabSheet1", "practice"), ("TabSheet2", "settings"),
                            ("TabSheet3", "about")):
            # The practice page is the first shown, with the entry box focused as typed in.
            if sheet != "TabSheet1":
                evaluate("document.getElementById('%s-tab').click()" % sheet)
            time.sleep(0.2)
            shot = call("Page.captureScreenshot", format="png",
                        clip={"x": 0, "y": 0, "width": box[0], "height": box[1], "scale": 1})
            with open(os.path.join(out, "web-%s.png" % name), "wb") as f:
                f.write(base64.b64decode(shot["data"]))
        ws.close()
    finally:
        browser.terminate()
        browser.wait()


if __name__ == "__main__":
    main()
