// The program's WebAssembly, asked for as soon as the page's head is read. The single page
// keeps the bytes in itself and compiles them here, at once: the module is small, and the
// program then runs as its script is read, before the page's first frame. The served folder's
// page fetches korvella.wasm beside it and has it compiled while it reads the rest.
var Module = (function () {
  var text = '@WASM@';
  var module = null;
  var compiled = null;
  if (text) {
    var bytes;
    if (typeof Uint8Array.fromBase64 === 'function') {
      bytes = Uint8Array.fromBase64(text);
    } else {
      var raw = atob(text);
      bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    }
    try {
      module = new WebAssembly.Module(bytes);
    } catch (refused) {
      // A browser that will not compile it at once on the page's own thread (some limit the
      // size they will) compiles it in the background, and the program runs once it has.
      compiled = WebAssembly.compile(bytes);
    }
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
      if (module) {
        receive(new WebAssembly.Instance(module, imports));
      } else {
        compiled.then(function (made) { return WebAssembly.instantiate(made, imports); })
            .then(function (instance) { receive(instance); });
      }
      return {};
    },
    // main returns once the form is shown, and the page runs the program from then on: its
    // return ends nothing, and no exception is thrown to say so. A failure still is thrown.
    quit: function (status, toThrow) {
      if (status !== 0) throw toThrow;
    },
  };
})();
