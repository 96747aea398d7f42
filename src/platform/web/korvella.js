// The page's side of Korvella's web back end, linked in with --js-library: it makes and keeps the
// page's elements, one for each of the program's controls, and hands the page's events to C++
// (korvella_event, korvella_keydown). The rules stay in C++: this file only draws and listens.
// Texts go in as textContent or an input's value, never as HTML.

mergeInto(LibraryManager.library, {
  $KV: {
    items: [null],  // by handle; 0 is none
    announcer: null,
    measurer: null,

    // The element a control's handle stands for, and what tests and screen readers find it by.
    make: function (kind, name) {
      var item = { kind: kind, outer: null, focus: null, text: null, inner: null };
      var el;
      switch (kind) {
        case 0:  // form
          el = document.createElement('div');
          el.className = 'kv-form';
          break;
        case 1: {  // page control
          el = document.createElement('div');
          el.className = 'kv-pages';
          var frame = document.createElement('div');
          frame.className = 'kv-pageframe';
          frame.setAttribute('aria-hidden', 'true');
          var list = document.createElement('div');
          list.className = 'kv-tablist';
          list.setAttribute('role', 'tablist');
          el.appendChild(frame);
          el.appendChild(list);
          item.list = list;
          item.tabs = [];
          item.sheets = [];
          list.addEventListener('keydown', function (e) { KV.tabKey(item, e); });
          break;
        }
        case 2:  // tab sheet
          el = document.createElement('div');
          el.className = 'kv-sheet';
          el.setAttribute('role', 'tabpanel');
          el.setAttribute('aria-labelledby', name + '-tab');
          break;
        case 3:  // label
          el = document.createElement('label');
          el.className = 'kv-label';
          break;
        case 4: {  // edit: the input in a box that draws its focus ring
          var holder = document.createElement('div');
          holder.className = 'kv-editbox';
          el = document.createElement('input');
          el.type = 'text';
          el.className = 'kv-edit';
          el.id = name;
          el.autocomplete = 'off';
          el.spellcheck = false;
          el.setAttribute('autocapitalize', 'off');
          holder.appendChild(el);
          item.outer = holder;
          item.focus = el;
          item.text = el;
          item.inner = el;
          return item;
        }
        case 5:  // button
          el = document.createElement('button');
          el.type = 'button';
          el.className = 'kv-button';
          item.text = el.appendChild(document.createElement('span'));
          break;
        case 6: {  // group box
          el = document.createElement('fieldset');
          el.className = 'kv-group';
          var legend = document.createElement('legend');
          var line = document.createElement('div');
          line.className = 'kv-groupframe';
          line.setAttribute('aria-hidden', 'true');
          el.appendChild(line);
          el.appendChild(legend);
          item.text = legend;
          break;
        }
        case 7: {  // status bar
          el = document.createElement('div');
          el.className = 'kv-status';
          el.setAttribute('role', 'status');
          var text = document.createElement('span');
          el.appendChild(text);
          item.text = text;
          break;
        }
        case 8:  // bevel
          el = document.createElement('div');
          el.className = 'kv-bevel';
          el.setAttribute('aria-hidden', 'true');
          break;
        case 9:  // image
          el = document.createElement('canvas');
          el.className = 'kv-image';
          el.setAttribute('role', 'img');
          el.width = 0;
          el.height = 0;
          break;
        case 10: {  // spin edit: the input is the control, the arrows are the mouse's
          var box = document.createElement('div');
          box.className = 'kv-spin';
          var input = document.createElement('input');
          input.type = 'text';
          input.id = name;
          input.autocomplete = 'off';
          input.spellcheck = false;
          input.setAttribute('role', 'spinbutton');
          box.appendChild(input);
          [1, -1].forEach(function (step) {
            var arrow = document.createElement('div');
            arrow.className = step > 0 ? 'kv-up' : 'kv-down';
            arrow.setAttribute('aria-hidden', 'true');
            box.appendChild(arrow);
            KV.holdToRepeat(arrow, input, step);
          });
          item.outer = box;
          item.focus = input;
          item.text = input;
          return item;
        }
      }
      el.id = name;
      item.outer = el;
      item.focus = el;
      item.inner = el;
      if (!item.text) item.text = el;
      return item;
    },

    call: function (handle, what, arg) { _korvella_event(handle, what, arg); },

    // Arrow keys between the tabs, as the tab pattern says; the browser keeps Ctrl+Tab and
    // Ctrl+PageDown for its own tabs.
    tabKey: function (item, e) {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      var count = item.tabs.length;
      var at = item.tabs.indexOf(document.activeElement);
      if (at < 0 || count === 0) return;
      var to;
      if (e.key === 'ArrowRight') to = (at + 1) % count;
      else if (e.key === 'ArrowLeft') to = (at + count - 1) % count;
      else if (e.key === 'Home') to = 0;
      else if (e.key === 'End') to = count - 1;
      else return;
      e.preventDefault();
      KV.call(item.handle, 6, to);
      item.tabs[to].focus();
    },

    // A held arrow steps once, then again after the repeat delay, then at the repeat rate.
    holdToRepeat: function (arrow, input, step) {
      var timer = 0;
      var stop = function () { clearTimeout(timer); clearInterval(timer); timer = 0; };
      var once = function () { KV.call(input.kvHandle, 5, step); input.select(); };
      arrow.addEventListener('pointerdown', function (e) {
        if (e.button !== 0) return;
        // The focus stays in (or comes to) the box, as a click on its arrows gives it.
        e.preventDefault();
        input.focus();
        stop();
        arrow.setPointerCapture(e.pointerId);
        once();
        timer = setTimeout(function () { timer = setInterval(once, 100); }, 400);
      });
      ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
        arrow.addEventListener(type, stop);
      });
      input.addEventListener('blur', stop);
    },

    // A key going down in an entry box, as C++ asks it to be handled.
    entryKey: function (el, e) {
      if (e.isComposing) return;
      var name = e.key;
      var key = 0;
      if (name === 'Enter') key = 1;
      else if (name === 'Backspace') key = 3;
      else if (name === 'Escape') key = 4;
      // A key that types a character: one code point, one UTF-16 unit or a surrogate pair.
      else if (name.length === 1 || (name.length === 2 && name.codePointAt(0) > 0xffff)) key = 5;
      if (key === 0) return;
      var handle = el.kvHandle;
      var mods = (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.shiftKey ? 4 : 0) |
                 (e.metaKey ? 8 : 0);
      // The key as the classic platform names it: `code` names the physical key (its scan
      // code there), keyCode the virtual key.
      var scan = e.code === 'NumpadDecimal' ? 0x53 : 0;
      var asked = _korvella_keydown(handle, key, mods, scan, e.keyCode || 0);
      if (asked & 1) e.preventDefault();
      if (asked & 2) {
        el.setRangeText('.', el.selectionStart, el.selectionEnd, 'end');
        // The caret moved as typing moves it, and kept in view.
        el.setSelectionRange(el.selectionEnd, el.selectionEnd);
        KV.call(handle, 3, 0);
      }
    },

    // Each code point of `text` to C++, in turn.
    typed: function (handle, text) {
      for (var i = 0; i < text.length; ++i) {
        var c = text.codePointAt(i);
        if (c > 0xffff) ++i;
        KV.call(handle, 2, c);
      }
    },

    listen: function (handle, item) {
      var el = item.focus;
      el.kvHandle = handle;
      item.handle = handle;
      if (item.kind === 4) {
        // Its keys go down in the page's own keydown listener (watchPage), which calls
        // entryKey: one listener a key, not two.
        el.kvEntry = true;
        // Every character typed reaches C++ before the box takes it.
        el.addEventListener('beforeinput', function (e) {
          if (e.inputType !== 'insertText' || e.data == null) return;
          KV.typed(handle, e.data);
        });
        el.addEventListener('compositionend', function (e) {
          KV.typed(handle, e.data || '');
        });
        el.addEventListener('input', function () { KV.call(handle, 3, 0); });
      } else if (item.kind === 5) {
        el.addEventListener('click', function () { KV.call(handle, 4, 0); });
        // Enter clicks the focused button, with no Shift, Ctrl or Alt held.
        el.addEventListener('keydown', function (e) {
          if (e.key !== 'Enter') return;
          e.preventDefault();
          if (!e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey && !e.repeat) el.click();
        });
      } else if (item.kind === 10) {
        el.addEventListener('input', function () { KV.call(handle, 3, 0); });
        el.addEventListener('keydown', function (e) {
          if (e.altKey || e.ctrlKey || e.metaKey) return;
          if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
          e.preventDefault();
          KV.call(handle, 5, e.key === 'ArrowUp' ? 1 : -1);
          el.select();
        });
      }
    },

    // What a control's element stands on: the first ancestor with a colour of its own.
    background: function (el) {
      for (var at = el.parentElement; at; at = at.parentElement) {
        var m = /rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)(?:,\s*([\d.]+))?\)/.exec(
            getComputedStyle(at).backgroundColor);
        if (m && (m[4] === undefined || +m[4] > 0))
          return (+m[1] << 16) | (+m[2] << 8) | +m[3];
      }
      return 0xffffff;
    },

    // A decoded drawing on a picture's canvas, `width` x `height` device pixels: copied pixel
    // for pixel where it is that size, else scaled smoothly.
    paint: function (item, drawing, width, height) {
      if (!item) return;
      var canvas = item.outer;
      canvas.width = width;
      canvas.height = height;
      var context = canvas.getContext('2d');
      context.imageSmoothingEnabled = drawing.width !== width || drawing.height !== height;
      context.imageSmoothingQuality = 'high';
      context.drawImage(drawing, 0, 0, width, height);
      drawing.close();
    },

    // The hour, minute and second fields by name: the locale's own order, separators, digits
    // and day half. `name` empty: the user's languages.
    timeFormat: function (name) {
      var formats = KV.timeFormats || (KV.timeFormats = {});
      if (!formats[name]) {
        var wanted = name ? [name] : Array.from(navigator.languages || []);
        var options = { hour: 'numeric', minute: '2-digit', second: '2-digit' };
        try {
          formats[name] = new Intl.DateTimeFormat(wanted.length ? wanted : undefined, options);
        } catch (e) {
          formats[name] = new Intl.DateTimeFormat(undefined, options);
        }
      }
      return formats[name];
    },

    // `text` as a UTF-8 string malloc'ed for C++, which frees it.
    string: function (text) {
      var size = lengthBytesUTF8(text) + 1;
      var buffer = _malloc(size);
      stringToUTF8(text, buffer, size);
      return buffer;
    },

    // The canvas that measures text in the element's face: apart from the page's layout, so
    // that a control on a page not shown is measured too.
    measurerFor: function (el) {
      // Off the page's document where the browser has one: a canvas element's context costs the
      // start more than half a millisecond more to make.
      if (!KV.measurer) {
        KV.measurer = (typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1)
                                                              : document.createElement('canvas'))
                          .getContext('2d');
      }
      // Every control draws in the form's face, read once: reading an element's style while
      // the page is being built would lay out the page again each time.
      var from = KV.form ? KV.form.outer : el;
      if (!KV.font || KV.fontFrom !== from) {
        // A form given no face of its own draws in the page's, which it takes once it is on
        // the page. From the longhands: the shorthand reads empty where one of them has no
        // shorthand form (under forced colours, for one).
        var style = getComputedStyle(from.isConnected ? from : document.body);
        KV.font = [style.fontStyle, style.fontWeight, style.fontSize, style.fontFamily].join(' ');
        KV.fontFrom = from;
      }
      // Compared with the face as given: the canvas writes its font back in a shorter form,
      // and each setting is parsed and looked up again.
      if (KV.measurerFont !== KV.font) {
        KV.measurer.font = KV.font;
        KV.measurerFont = KV.font;
      }
      return KV.measurer;
    },

    // The width of `text` in the element's face.
    width: function (el, text) {
      // A row is cleared before the next is dealt: nothing to measure.
      if (text === '') return 0;
      return KV.measurerFor(el).measureText(text).width;
    },

    // The edges of `text`'s characters from its characters' own advances, into `out`, where
    // they add up to the text's `width` as the page lays it out (nothing kerned or shaped
    // between them, as in a row of digits): whether they did. Each character's place in the
    // layout costs a time in the text's length, too long for a long row.
    advanceEdges: function (el, text, out, width) {
      if (/[\uD800-\uDFFF]/.test(text)) return false;
      var measurer = KV.measurerFor(el);
      var advances = new Map();
      var x = 0;
      for (var i = 0; i < text.length; ++i) {
        out[i] = Math.round(x);
        var c = text.charAt(i);
        var advance = advances.get(c);
        if (advance === undefined) advances.set(c, advance = measurer.measureText(c).width);
        x += advance;
      }
      return Math.abs(x - width) <= 0.5;
    },

    // Whole-page changes C++ redraws for: the density (zoom, another monitor) and the colours.
    watchPage: function () {
      // The live region screen readers hear announcements from, there before anything is said
      // in it (a region that appears with its words is not always read).
      KV.announcer = document.createElement('div');
      KV.announcer.id = 'KorvellaAnnouncer';
      KV.announcer.className = 'kv-offscreen';
      KV.announcer.setAttribute('aria-live', 'polite');
      document.body.appendChild(KV.announcer);
      var watchDensity = function () {
        matchMedia('(resolution: ' + devicePixelRatio + 'dppx)')
            .addEventListener('change', function () { KV.call(0, 7, 0); watchDensity(); },
                              { once: true });
      };
      watchDensity();
      ['(prefers-color-scheme: dark)', '(forced-colors: active)'].forEach(function (query) {
        matchMedia(query).addEventListener('change', function () { KV.call(0, 8, 0); });
      });
      // The page's one keydown listener, for the entry boxes' keys as well: a key typed in one
      // runs this listener alone, which hands it to the entry box before the Tab rule.
      document.addEventListener('keydown', function (e) {
        if (e.target.kvEntry) KV.entryKey(e.target, e);
        // Tab and Shift+Tab go round the form's controls, as in a window of their own.
        if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey || !KV.form) return;
        var stops = Array.prototype.filter.call(
            KV.form.outer.querySelectorAll('input, button, [tabindex="0"]'),
            function (el) { return !el.disabled && el.getClientRects().length > 0; });
        if (stops.length === 0) return;
        var at = stops.indexOf(document.activeElement);
        var first = stops[0], last = stops[stops.length - 1];
        if (at < 0 || (e.shiftKey && at === 0) || (!e.shiftKey && at === stops.length - 1)) {
          e.preventDefault();
          (e.shiftKey ? last : first).focus();
        }
      });
      document.addEventListener('focusin', function (e) {
        for (var at = e.target; at; at = at.parentElement)
          if (at.kvHandle) { KV.call(at.kvHandle, 1, 0); return; }
      });
    },
  },

  kv_create__deps: ['$KV'],
  kv_create: function (kind, name, parent) {
    var item = KV.make(kind, UTF8ToString(name));
    var handle = KV.items.length;
    KV.items.push(item);
    if (kind === 2) {
      // A tab sheet: its tab in the page control's tab list, its panel in the page control.
      var pages = KV.items[parent];
      var tab = document.createElement('div');
      tab.className = 'kv-tab';
      tab.id = item.outer.id + '-tab';
      tab.setAttribute('role', 'tab');
      tab.setAttribute('aria-controls', item.outer.id);
      tab.setAttribute('aria-selected', 'false');
      tab.tabIndex = -1;
      tab.kvHandle = parent;
      var index = pages.tabs.length;
      tab.addEventListener('click', function () { KV.call(parent, 6, index); tab.focus(); });
      pages.list.appendChild(tab);
      pages.tabs.push(tab);
      pages.sheets.push(item.outer);
      item.outer.hidden = true;
      item.text = tab;
    }
    if (kind === 0) {
      KV.form = item;
      if (!KV.watching) KV.watchPage();
      KV.watching = true;
      // Built apart from the page, which takes it whole as it is shown (kv_append): each part
      // added to the page itself would have the page's style and layout marked for redoing.
    } else {
      KV.items[parent].inner.appendChild(item.outer);
    }
    KV.listen(handle, item);
    return handle;
  },

  kv_destroy__deps: ['$KV'],
  kv_destroy: function (handle) {
    var item = KV.items[handle];
    if (item && item.outer.parentNode) item.outer.parentNode.removeChild(item.outer);
    if (KV.form === item) KV.form = null;
    KV.items[handle] = null;
  },

  kv_place__deps: ['$KV'],
  kv_place: function (handle, left, top, width, height) {
    var s = KV.items[handle].outer.style;
    s.left = left + 'px';
    s.top = top + 'px';
    s.width = width + 'px';
    s.height = height + 'px';
  },

  kv_focus__deps: ['$KV'],
  kv_focus: function (handle) {
    var item = KV.items[handle];
    if (item.kind === 1) {
      var tab = item.tabs.find(function (t) { return t.tabIndex === 0; });
      if (tab) tab.focus();
    } else if (!KV.focused) {
      // The first focus, as the form is shown: the form is at the page's top left, in view,
      // and scrolling to it would lay out the page before its first frame.
      KV.focused = true;
      item.focus.focus({ preventScroll: true });
    } else {
      item.focus.focus();
    }
  },

  kv_set_text__deps: ['$KV'],
  kv_set_text: function (handle, text) {
    var item = KV.items[handle];
    if (item.text instanceof HTMLInputElement) item.text.value = UTF8ToString(text);
    else item.text.textContent = UTF8ToString(text);
  },

  kv_get_text__deps: ['$KV', 'malloc'],
  kv_get_text: function (handle) {
    var item = KV.items[handle];
    return KV.string(item.text instanceof HTMLInputElement ? item.text.value
                                                           : item.text.textContent);
  },

  kv_set_attr__deps: ['$KV'],
  kv_set_attr: function (handle, name, value) {
    KV.items[handle].focus.setAttribute(UTF8ToString(name), UTF8ToString(value));
  },

  kv_set_title: function (title) { document.title = UTF8ToString(title); },

  kv_set_font__deps: ['$KV'],
  kv_set_font: function (handle, family, pixels) {
    var item = KV.items[handle];
    var s = item.outer.style;
    s.fontFamily = UTF8ToString(family);
    s.fontSize = pixels + 'px';
    // The page's own text, the live region's words among it, in the form's face as well: in the
    // browser's default face it would be one more face to look up and load before the first frame.
    if (item === KV.form) {
      document.body.style.fontFamily = s.fontFamily;
      document.body.style.fontSize = s.fontSize;
    }
    // The face its texts are measured in, as set here: read back from the page, it would have
    // the page's style worked out while the form is still being built.
    KV.font = 'normal 400 ' + s.fontSize + ' ' + s.fontFamily;
    KV.fontFrom = item.outer;
  },

  kv_set_colour__deps: ['$KV'],
  kv_set_colour: function (handle, colour) {
    KV.items[handle].outer.style.color = UTF8ToString(colour);
  },

  kv_set_face_colour__deps: ['$KV'],
  kv_set_face_colour: function (handle, colour) {
    // The page around the form is the form's colour too.
    document.documentElement.style.backgroundColor = UTF8ToString(colour);
    KV.items[handle].outer.style.backgroundColor = UTF8ToString(colour);
  },

  kv_page_rgb__deps: ['$KV'],
  kv_page_rgb: function (handle) { return KV.background(KV.items[handle].outer); },

  kv_label_for__deps: ['$KV'],
  kv_label_for: function (handle, target) {
    KV.items[handle].outer.htmlFor = target ? KV.items[target].focus.id : '';
  },

  kv_text_width__deps: ['$KV'],
  kv_text_width: function (handle) {
    var el = KV.items[handle].text;
    return KV.width(el, el.textContent);
  },

  kv_text_length__deps: ['$KV'],
  kv_text_length: function (handle) { return KV.items[handle].text.textContent.length; },

  kv_text_edges__deps: ['$KV'],
  kv_text_edges: function (handle, edges, count) {
    var el = KV.items[handle].text;
    var text = el.textContent;
    var out = HEAP32.subarray(edges >> 2, (edges >> 2) + count);
    var node = el.firstChild;
    if (node && node.nodeType === 3 && el.getClientRects().length > 0) {
      // Laid out: where the page put each character.
      var range = document.createRange();
      range.selectNodeContents(node);
      var whole = range.getBoundingClientRect();
      var start = whole.left;
      out[text.length] = Math.round(whole.width);
      if (KV.advanceEdges(el, text, out, whole.width)) return;
      for (var i = 0; i < text.length; ++i) {
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        out[i] = Math.round(range.getBoundingClientRect().left - start);
      }
    } else {
      out[text.length] = Math.round(KV.width(el, text));
      if (KV.advanceEdges(el, text, out, KV.width(el, text))) return;
      for (var k = 0; k < text.length; ++k) out[k] = Math.round(KV.width(el, text.slice(0, k)));
    }
  },

  kv_stretch__deps: ['$KV'],
  kv_stretch: function (handle, factor) {
    var item = KV.items[handle];
    var el = item.kind === 5 ? item.text : item.outer;
    el.style.transform = factor < 1 ? 'scaleX(' + factor + ')' : '';
  },

  kv_scroll__deps: ['$KV'],
  kv_scroll: function (handle, offset) {
    // The label clips its overflow, which can still be scrolled by the program.
    KV.items[handle].outer.scrollLeft = offset;
  },

  kv_measure__deps: ['$KV'],
  kv_measure: function (handle, text) {
    return KV.measurerFor(KV.items[handle].text).measureText(UTF8ToString(text)).width;
  },

  kv_measure_code_point__deps: ['$KV'],
  kv_measure_code_point: function (handle, codePoint) {
    return KV.measurerFor(KV.items[handle].text).measureText(String.fromCodePoint(codePoint))
        .width;
  },

  kv_set_tab__deps: ['$KV'],
  kv_set_tab: function (handle, index) {
    var item = KV.items[handle];
    item.tabs.forEach(function (tab, i) {
      tab.setAttribute('aria-selected', i === index ? 'true' : 'false');
      tab.tabIndex = i === index ? 0 : -1;
      item.sheets[i].hidden = i !== index;
    });
  },

  kv_draw__deps: ['$KV'],
  kv_draw: function (handle, pixels, width, height, deviceWidth, deviceHeight) {
    var image = new ImageData(width, height);
    var words = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    var bytes = image.data;
    for (var i = 0; i < words.length; ++i) {
      var p = words[i];
      bytes[4 * i] = (p >>> 16) & 255;
      bytes[4 * i + 1] = (p >>> 8) & 255;
      bytes[4 * i + 2] = p & 255;
      bytes[4 * i + 3] = p >>> 24;
    }
    createImageBitmap(image).then(function (drawing) {
      KV.paint(KV.items[handle], drawing, deviceWidth, deviceHeight);
    });
  },

  kv_draw_in_page__deps: ['$KV'],
  kv_draw_in_page: function (handle, name, deviceWidth, deviceHeight) {
    var item = KV.items[handle];
    var asked = item.drawn = {};
    // The page carries the file as base64 after the program's script, where reading it costs
    // the start nothing: read once the page is, which it is by the time a picture is drawn
    // (after the first frame), unless its end is still on its way.
    var id = 'KorvellaPicture-' + UTF8ToString(name);
    new Promise(function (resolve) {
      var read = function () {
        var text = atob(document.getElementById(id).textContent);
        var bytes = new Uint8Array(text.length);
        for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        resolve(new Blob([bytes], { type: 'image/png' }));
      };
      if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', read, { once: true });
      else
        read();
    }).then(function (file) { return createImageBitmap(file); }).then(function (drawing) {
      // Only the last drawing asked for is painted (the density may have changed meanwhile).
      if (KV.items[handle] === item && item.drawn === asked)
        KV.paint(item, drawing, deviceWidth, deviceHeight);
      else
        drawing.close();
    });
  },

  kv_device_ratio: function () { return window.devicePixelRatio || 1; },

  kv_post__deps: ['$KV'],
  kv_post: function (id) { setTimeout(function () { KV.call(0, 9, id); }, 0); },

  kv_post_after_frame__deps: ['$KV'],
  kv_post_after_frame: function (id) {
    // A task queued from the frame's animation callback runs once that frame is painted; a
    // message runs sooner than a timer would.
    requestAnimationFrame(function () {
      var channel = new MessageChannel();
      channel.port1.onmessage = function () { KV.call(0, 9, id); };
      channel.port2.postMessage(0);
    });
  },

  kv_has_focus: function () { return document.hasFocus() ? 1 : 0; },

  kv_append__deps: ['$KV'],
  kv_append: function (parent, child) {
    var into = parent ? KV.items[parent].inner : document.body;
    into.appendChild(KV.items[child].outer);
  },

  kv_announce__deps: ['$KV'],
  kv_announce: function (text) {
    var message = UTF8ToString(text);
    // The same words again are still a new announcement.
    if (KV.announcer.textContent === message) message += '\u00a0';
    KV.announcer.textContent = message;
  },

  kv_format_time__deps: ['$KV', 'malloc'],
  kv_format_time: function (locale, hour, minute, second) {
    var format = KV.timeFormat(UTF8ToString(locale));
    var when = new Date();
    if (hour >= 0) when.setHours(hour, minute, second, 0);
    return KV.string(format.format(when));
  },

  kv_time_samples__deps: ['$KV', 'malloc'],
  kv_time_samples: function (locale, minutes) {
    // Every hour with each minute the mask marks ('1'), the seconds the same, one a line: in
    // one call, as a start writes all of them.
    var format = KV.timeFormat(UTF8ToString(locale));
    var mask = UTF8ToString(minutes);
    var when = new Date();
    var lines = [];
    for (var hour = 0; hour < 24; ++hour) {
      for (var value = 0; value < 60; ++value) {
        if (mask.charAt(value) !== '1') continue;
        when.setHours(hour, value, value, 0);
        lines.push(format.format(when));
      }
    }
    return KV.string(lines.join('\n'));
  },

  kv_ready__deps: ['$KV'],
  kv_ready: function () {
    document.documentElement.dataset.korvellaReady = '1';
  },
});
