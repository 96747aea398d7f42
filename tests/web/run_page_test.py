"""Runs a test program built for the browser (a GoogleTest executable compiled with
Emscripten) in headless Chromium: opens its page from disk, prints what it writes to the
console, and exits with the program's own exit code.

usage: run_page_test.py PAGE.html [TIMEOUT_SECONDS]"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import cdp  # noqa: E402


def console_text(event):
    return " ".join(str(a.get("value", a.get("description", ""))) for a in event["args"])


def main():
    page = sys.argv[1]
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 120
    if not os.path.isfile(page):
        cdp.fail_setup("no test page at %s" % page)
    browser = cdp.Browser()
    try:
        tab = browser.page
        tab.call("Runtime.enable")
        tab.navigate(cdp.file_url(page), ready=False)
        deadline = time.monotonic() + timeout
        code, printed = None, 0
        while code is None and time.monotonic() < deadline:
            browser.pump(0.2)
            lines = tab.events("Runtime.consoleAPICalled")
            for event in lines[printed:]:
                print(console_text(event), flush=True)
            printed = len(lines)
            for error in tab.events("Runtime.exceptionThrown"):
                print("uncaught: %s" % error["exceptionDetails"].get("exception", {})
                      .get("description", error["exceptionDetails"]["text"]), flush=True)
                code = 1
            if code is None:
                exit_code = tab.js("document.documentElement && "
                                   "document.documentElement.dataset.testExit")
                if exit_code is not None:
                    code = int(exit_code)
        browser.pump(0.2)
        for event in tab.events("Runtime.consoleAPICalled")[printed:]:
            print(console_text(event), flush=True)
        if code is None:
            print("the test program did not finish within %.0f s" % timeout)
            code = 1
    finally:
        browser.close()
    sys.exit(code)


if __name__ == "__main__":
    main()
