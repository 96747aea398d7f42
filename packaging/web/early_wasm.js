// The program's WebAssembly, asked for as soon as the page's head is read: the browser compiles
// it while it reads the rest of the page and the program's script, and it is handed to the
// program when its script asks for it. The single page keeps the bytes in itself; the served
// folder's page fetches korvella.wasm beside it.
var Module = (function () {
  var text = '@WASM@';
  var compiled;
  if (text) {
    var bytes;
    if (typeof Uint8Array.fromBase64 === 'function') {
      bytes = Uint8Array.fromBase64(text);
    } else {
      var raw = atob(text);
      bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    }
    compiled = WebAssembly.compile(bytes);
  } else {
    compiled = fetch('korvella.wasm', { credentials: 'same-origin' }).then(function (response) {
      // Compiled as it arrives; from the whole file where the host does not say it is
      // WebAssembly (application/wasm).
      return WebAssembly.compileStreaming(response.clone()).catch(function () {
        return response.arrayBuffer().then(function (data) { return WebAssembly.compile(data); });
      });
    });
  }
  return {
    instantiateWasm: function (imports, receive) {
      compiled.then(function (module) { return WebAssembly.instantiate(module, imports); })
          .then(function (instance) { receive(instance); });
      return {};
    },
  };
})();
