// The program's WebAssembly, kept in the page itself (as base64 in the data block just before
// this script) and compiled here, at once, as soon as the page's head is read: the module is
// small, and the program then runs as its script is read, before the page's first frame. In a
// data block its text is only read by the page's parser; inside this script it would be read
// and checked again as a script (and hashed for the page's security policy).
var Module = (function () {
  var block = document.getElementById('KorvellaWasm');
  var text = block.textContent;
  // Read once: the page need not keep it.
  block.remove();
  var module = null;
  var compiled = null;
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
