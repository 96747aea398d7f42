"""Nothing kept and nothing sent: no cookie and no storage after a drill, no request after the
page has loaded, the single file working from disk with the network off, and the served
folder working offline after one visit with only its own files in its cache."""

import os
import sys
import unittest
from urllib.parse import urlsplit

sys.path.insert(0, os.path.dirname(__file__))
import cdp  # noqa: E402

browser = None

# Everything a page could keep: cookies, both storages, IndexedDB and the cache API's caches.
KEPT_JS = """(async () => {
    const out = {cookie: document.cookie};
    for (const k of ['localStorage', 'sessionStorage']) {
        try { out[k] = window[k].length; } catch (e) { out[k] = 0; }
    }
    try { out.indexedDB = (await indexedDB.databases()).map(d => d.name); }
    catch (e) { out.indexedDB = []; }
    try {
        out.caches = {};
        for (const name of await caches.keys()) {
            out.caches[name] = (await (await caches.open(name)).keys()).map(r => r.url);
        }
    } catch (e) { out.caches = {}; }
    return out;
})()"""


def setUpModule():
    global browser
    cdp.check_setup(need_site=True)
    browser = cdp.Browser()


def tearDownModule():
    browser.close()


class Privacy(unittest.TestCase):
    def drill(self, tab):
        """A short session: two completions, the count changed and restored."""
        for _ in range(2):
            sentence = tab.text("Label1")
            tab.keypad(sentence)
            tab.enter(keypad=True)
            cdp.wait_for(lambda: tab.text("Edit1") == "", 5, "a completion")
        self.assertEqual(tab.text("StatusBar1")[:15], "You time is:...")
        tab.click("TabSheet2-tab")
        tab.click("SpinEdit2")
        tab.select_all()
        tab.type_text("5")
        tab.click("Button1")
        self.assertEqual(tab.text("SpinEdit2"), "3")
        tab.click("TabSheet1-tab")
        tab.click("Edit1")

    def requests(self, tab):
        return [e["request"]["url"] for e in tab.events("Network.requestWillBeSent")]

    def test_single_file_keeps_and_sends_nothing_offline(self):
        tab = browser.new_tab()
        try:
            tab.call("Network.enable")
            tab.call("Network.emulateNetworkConditions",
                     {"offline": True, "latency": 0, "downloadThroughput": -1,
                      "uploadThroughput": -1})
            tab.navigate(cdp.file_url(cdp.WEB_FILE))
            loaded = self.requests(tab)
            self.assertTrue(loaded, "the page's own load is seen")
            for url in loaded:
                self.assertIn(urlsplit(url).scheme, ("file", "data", "blob"),
                              "the single file loads nothing from a network: %s" % url)
            tab.clear_events()
            self.drill(tab)
            browser.pump(1.0)
            self.assertEqual(self.requests(tab), [], "no request after the page has loaded")
            kept = tab.js(KEPT_JS, await_promise=True)
            self.assertEqual(kept, {"cookie": "", "localStorage": 0, "sessionStorage": 0,
                                    "indexedDB": [], "caches": {}})
            self.assertEqual(tab.call("Network.getCookies")["cookies"], [])
        finally:
            tab.call("Page.close")

    def test_served_folder_offline_after_one_visit(self):
        server = cdp.Static(cdp.WEB_SITE)
        url = server.url
        tab = browser.new_tab()
        try:
            tab.call("Network.enable")
            tab.navigate(url)
            # The service worker has taken the page over and filled its cache.
            self.assertTrue(tab.js("Promise.race([navigator.serviceWorker.ready.then(() => true),"
                                   " new Promise(r => setTimeout(() => r(false), 10000))])",
                                   await_promise=True), "a service worker within 10 s")
            cdp.wait_for(lambda: tab.js(KEPT_JS, await_promise=True)["caches"], 10,
                         "the program's cache")
            errors = tab.call("Page.getInstallabilityErrors")["installabilityErrors"]
            self.assertEqual(errors, [], "installable as an app")
            tab.clear_events()
            self.drill(tab)
            browser.pump(1.0)
            self.assertEqual(self.requests(tab), [], "no request after the page has loaded")
            kept = tab.js(KEPT_JS, await_promise=True)
            self.assertEqual((kept["cookie"], kept["localStorage"], kept["sessionStorage"],
                              kept["indexedDB"]), ("", 0, 0, []))
            self.assertEqual(tab.call("Network.getCookies")["cookies"], [])
            site_files = set()
            for root, _, files in os.walk(cdp.WEB_SITE):
                for f in files:
                    site_files.add("/" + os.path.relpath(os.path.join(root, f), cdp.WEB_SITE))
            for cached in sum(kept["caches"].values(), []):
                parts = urlsplit(cached)
                self.assertEqual("%s://%s/" % (parts.scheme, parts.netloc), url,
                                 "only its own origin is cached: %s" % cached)
                path = "/index.html" if parts.path == "/" else parts.path
                self.assertIn(path, site_files, "only the program's own files are cached")
        finally:
            server.close()
        try:
            # The host is gone: the program comes from its cache alone.
            tab.call("Page.reload")
            tab.wait_ready()
            self.assertEqual(tab.js("document.title"), "Korvella v1.0")
            self.assertTrue(cdp.is_sentence(tab.text("Label1"), 3))
            self.drill(tab)
            # Every request the page and its worker made went to the program's own origin.
            for seen in self.requests(tab):
                self.assertTrue(seen.startswith(url) or urlsplit(seen).scheme in ("data",
                                                                                   "blob"),
                                "a request to elsewhere: %s" % seen)
        finally:
            tab.call("Page.close")


if __name__ == "__main__":
    cdp.run_tests(globals())
