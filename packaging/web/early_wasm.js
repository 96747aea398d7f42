// The program's WebAssembly, kept in the page itself: compiled as soon as the page's head is
// read, while the browser reads the rest of the page and the program's script, and handed to
// the program when its script asks for it.
var Module = (function () {
  var text = '@WASM@';
  var bytes;
  if (typeof Uint8Array.fromBase64 === 'function') {
    bytes = Uint8Array.fromBase64(text);
  } else {
    var raw = atob(text);
    bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
  }
  var compiled = WebAssembly.compile(bytes);
  return {
    instantiateWasm: function (imports, receive) {
      compiled.then(function (module) { return WebAssembly.instantiate(module, imports); })
          .then(function (instance) { receive(instance); });
      return {};
    },
  };
})();
