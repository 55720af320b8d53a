// The page side of the browser build, run before the program: the data folder in IndexedDB,
// Web Audio unlocked by the first gesture, the back gesture, sharing, and the canvas's size in
// device pixels.
var Module = typeof Module !== "undefined" ? Module : {};
(function () {
  var DATA = "/data";
  // The data folder is read back from IndexedDB before main runs, so the game starts with
  // the progress of the last visit.
  // It is read only once this tab is the one that plays (tessaro-tabs.js), so a tab taking over
  // starts from the last change of the tab before.
  var TAKE_OVER = "tessaro-take-over";
  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("tessaro-data");
    var takingOver = false;
    try {
      takingOver = sessionStorage.getItem(TAKE_OVER) === "1";
      sessionStorage.removeItem(TAKE_OVER);
    } catch (e) { /* no session storage: ask as a new tab does */ }
    Module.tessaroTabs.acquire(function () {
      showElsewhere(null);
      FS.syncfs(true, function (err) {
        if (err) storageFailed("stored progress could not be read", err);
        removeRunDependency("tessaro-data");
      });
      // Asked once: a browser may otherwise clear the page's storage when the device runs short.
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function (kept) {
          Module.tessaroPersisted = kept;
        }, function () { Module.tessaroPersisted = false; });
      }
    }, showElsewhere, takingOver);
  });

  // Every IndexedDB open failing (storage blocked, a private window, a full disk): the game plays
  // on from memory and says, as the desktop does, that progress can't be saved (the store's
  // save problem, which the game reads).
  Module.tessaroStorageProblem = "";
  function storageFailed(what, err) {
    console.warn("tessaro: " + what, err);
    if (!Module.tessaroStorageProblem)
      Module.tessaroStorageProblem = "this browser keeps no storage for the page";
  }

  // The word that the game plays in another tab, with a button to play here instead; null hides it.
  function showElsewhere(playHere) {
    var box = document.getElementById("elsewhere");
    if (!box) return;
    box.hidden = !playHere;
    if (!playHere) return;
    var s = document.getElementById("status");
    if (s) s.hidden = true;
    document.getElementById("play-here").onclick = function () {
      box.hidden = true;
      if (s) s.hidden = false;
      playHere();
    };
  }
  // Another tab took over: this one stops, saves what it has, and from then on writes nothing,
  // or it would put its older progress over the other tab's.
  var stopped = false;
  var yielded = false;
  Module.tessaroTabs.onYield(function (done) {
    yielded = true;
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    whenFlushed(function () {
      stopped = true;
      done();
      showElsewhere(function () {
        // A fresh start reads the other tab's progress.
        try { sessionStorage.setItem(TAKE_OVER, "1"); } catch (e) { /* asks first, then */ }
        location.reload();
      });
    });
  });

  // One copy to IndexedDB at a time; a request during a copy asks for one more after it.
  var flushing = false, again = false, waiting = [];
  Module.tessaroFlushes = 0;
  Module.tessaroFlush = function () {
    if (stopped) return;
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) storageFailed("progress could not be saved", err);
      else Module.tessaroFlushes++;
      if (again) { again = false; Module.tessaroFlush(); return; }
      var w = waiting;
      waiting = [];
      w.forEach(function (f) { f(); });
    });
  };
  // Whether every change asked for so far has landed in IndexedDB (for the tests).
  Module.tessaroFlushed = function () { return !flushing && !again; };
  // Calls f once every change asked for so far has landed, after one more copy.
  function whenFlushed(f) {
    waiting.push(f);
    if (!flushing) Module.tessaroFlush();
  }
  // Every durable change is flushed as it happens; leaving the page flushes once more.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && Module.calledRun) Module.tessaroFlush();
  });
  window.addEventListener("pagehide", function () { if (Module.calledRun) Module.tessaroFlush(); });

  // Browsers refuse to start sound before a gesture: the context is made at the first one.
  var ctx = null, clips = {};
  function unlock() {
    if (!ctx) {
      var C = window.AudioContext || window.webkitAudioContext;
      if (C) { try { ctx = new C(); } catch (e) { ctx = null; } }
    }
    if (ctx && ctx.state === "suspended") ctx.resume();
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (t) {
    window.addEventListener(t, unlock, { capture: true, passive: true });
  });
  Module.tessaroAudioReady = function () { return !!ctx && ctx.state === "running"; };
  Module.tessaroAddClip = function (name, rate, channels, samples) {
    var frames = samples.length / channels;
    var buf = ctx.createBuffer(channels, frames, rate);
    for (var c = 0; c < channels; c++) {
      var out = buf.getChannelData(c);
      for (var i = 0; i < frames; i++) out[i] = samples[i * channels + c] / 32768;
    }
    clips[name] = buf;
  };
  Module.tessaroClipsPlayed = 0;
  Module.tessaroPlayClip = function (name) {
    var buf = clips[name];
    if (!ctx || !buf) return;
    Module.tessaroClipsPlayed++;
    var src = ctx.createBufferSource();
    src.buffer = buf;
    src.connect(ctx.destination);
    src.start();
  };

  // The share sheet where there is one, else the clipboard.
  Module.tessaroShare = function (subject, text) {
    if (navigator.share) {
      navigator.share({ title: subject, text: text }).catch(function () {});
    } else if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () { Module.tessaroNotice("Copied to the clipboard"); },
                                                 function () {});
    }
  };
  Module.tessaroNotice = function (msg) {
    var n = document.getElementById("notice");
    if (!n) return;
    n.textContent = msg;
    n.style.opacity = 1;
    setTimeout(function () { n.style.opacity = 0; }, 2000);
  };
  Module.tessaroQuit = function () {
    if (backing) {
      // The back gesture at the main menu leaves the page, as it leaves an app, once saved.
      leaving = true;
      whenFlushed(function () { history.go(guarded ? -2 : -1); });
      return;
    }
    if (Module.tessaroStorageProblem) {
      Module.tessaroNotice("Progress can't be saved: " + Module.tessaroStorageProblem + ".");
      return;
    }
    whenFlushed(function () {
      Module.tessaroNotice(Module.tessaroStorageProblem ? "Progress can't be saved: " + Module.tessaroStorageProblem + "."
                                                        : "Progress saved");
    });
  };

  // The browser's back gesture steps back in the game as Escape does: one history entry of our
  // own stands in front of the page's, and a back uses it up. The game takes the back on its
  // next frame; unless that made it quit (the main menu), the entry is put back after that
  // frame, so the history never grows, and a back at the main menu leaves the page.
  var guarded = false, backing = false, leaving = false;
  function guard() {
    backing = false;
    if (guarded || leaving) return;
    history.pushState({ tessaro: 1 }, "");
    guarded = true;
  }
  // While the picture holds still the frames sleep (PagePacer); a touch, a key, the pointer or a
  // resize brings them back to the display's rate before the game reads the input.
  function wake() {
    if (yielded || !Module.calledRun) return;
    if (Module._tessaro_wake()) Module.resumeMainLoop();
  }
  // Hidden (a tab behind, the screen off) or covered by the card asking to turn the phone: the
  // game is told once per change, and a running level pauses.
  var hidden = false, sideways = false, covered = false;
  function cover() {
    var now = hidden || sideways;
    if (now === covered || !Module.calledRun) return;
    covered = now;
    Module._tessaro_cover(now ? 1 : 0);
    wake();
  }
  // A phone held sideways: the portrait picture would be a strip with buttons too small for a
  // finger, so a card asks to turn the phone (a window on a computer keeps its letterboxed picture).
  var SIDEWAYS = "(orientation: landscape) and (pointer: coarse) and (max-height: 540px)";
  function watchSideways() {
    var card = document.getElementById("rotate");
    var q = window.matchMedia ? window.matchMedia(SIDEWAYS) : null;
    var check = function () {
      sideways = !!q && q.matches;
      if (card) card.hidden = !sideways;
      cover();
    };
    if (q && q.addEventListener) q.addEventListener("change", check);
    else if (q && q.addListener) q.addListener(check);
    window.addEventListener("resize", check);
    check();
  }
  Module.tessaroStarted = function () {
    guard();
    ["pointerdown", "pointermove", "pointerup", "touchstart", "touchmove", "touchend", "touchcancel",
     "keydown", "keyup", "wheel", "focus", "blur", "resize"].forEach(function (t) {
      window.addEventListener(t, wake, { capture: true, passive: true });
    });
    document.addEventListener("visibilitychange", function () {
      hidden = document.visibilityState === "hidden";
      cover();
    });
    hidden = document.visibilityState === "hidden";
    watchSideways();
    window.addEventListener("popstate", function () {
      if (leaving) return;
      guarded = false;
      backing = true;
      Module._tessaro_back();
      wake();
    });
    // The frame after a back has taken it: had it quit, leaving would be set by now.
    Module.postMainLoop = function () {
      if (backing) guard();
    };
    fitCanvas();
    window.addEventListener("resize", fitCanvas);
    watchDensity();
    var s = document.getElementById("status");
    if (s) s.remove();
  };
  // The canvas holds one pixel per device pixel of the page, so text and tiles are sharp at any
  // density; the game draws and hit-tests in those pixels, and the window backend maps the
  // pointer from the canvas's CSS box to them. Called on every resize and rotation, and when
  // the density changes (a zoom, or a window moved to another screen).
  var fitted = [0, 0];
  function fitCanvas() {
    var box = Module.canvas.getBoundingClientRect();
    var r = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(box.width * r)), h = Math.max(1, Math.round(box.height * r));
    if (w === fitted[0] && h === fitted[1]) return;
    fitted = [w, h];
    Module._tessaro_resize(w, h);
  }
  // A media query on the present density fires once when it stops matching: asked again each time.
  function watchDensity() {
    if (!window.matchMedia) return;
    var q = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    var once = function () {
      if (q.removeEventListener) q.removeEventListener("change", once);
      else if (q.removeListener) q.removeListener(once);
      fitCanvas();
      watchDensity();
    };
    if (q.addEventListener) q.addEventListener("change", once);
    else if (q.addListener) q.addListener(once);
  }
  // The whole page goes fullscreen (the canvas follows its size at the same density).
  Module.tessaroCanFullscreen = function () {
    var root = document.documentElement;
    return !!(document.fullscreenEnabled && root.requestFullscreen);
  };
  Module.tessaroToggleFullscreen = function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (Module.tessaroCanFullscreen()) {
      // The game takes the tap on its next frame, within the tap's short-lived permission.
      document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(function (e) {
        console.warn("tessaro: fullscreen refused", e);
      });
    }
  };
  document.addEventListener("fullscreenchange", fitCanvas);
  Module.tessaroFailed = function () {
    var s = document.getElementById("status");
    if (s) s.textContent = "This browser cannot run the game.";
  };
  // The page's address may choose the seed and the adverts as the desktop's command line does
  // (tessaro.html?seed=5&ads=off), for a repeatable run.
  var query = new URLSearchParams(location.search);
  Module.arguments = [];
  ["seed", "ads"].forEach(function (name) {
    if (query.has(name)) Module.arguments.push("--" + name, query.get(name));
  });
  // The download's progress over both big files, in their own (uncompressed) bytes: the game's
  // code, counted here as it streams in, and the data package, whose loader reports it as
  // "Downloading data... (n/total)". The build writes the two files' sizes beside the page, so
  // the bar's whole is known before either has come.
  var loading = { sizes: null, code: 0, data: 0 };
  function showLoading() {
    var t = document.getElementById("status-text"), bar = document.getElementById("status-bar");
    if (!t || !bar || !loading.sizes) return;
    var total = loading.sizes["tessaro.wasm"] + loading.sizes["tessaro.data"];
    var got = Math.min(loading.code, loading.sizes["tessaro.wasm"]) +
              Math.min(loading.data, loading.sizes["tessaro.data"]);
    bar.hidden = false;
    bar.max = total;
    bar.value = got;
    t.textContent = "Loading… " + (got / 1e6).toFixed(1) + " of " + (total / 1e6).toFixed(1) + " MB";
  }
  fetch("tessaro-files.json", { credentials: "same-origin" }).then(function (r) {
    if (!r.ok) throw new Error("HTTP " + r.status);
    return r.json();
  }).then(function (sizes) {
    if (!(sizes["tessaro.wasm"] > 0 && sizes["tessaro.data"] > 0)) throw new Error("no sizes in it");
    loading.sizes = sizes;
    showLoading();
  }).catch(function (e) {
    console.warn("tessaro: no sizes for the loading bar (tessaro-files.json)", e);
  });
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (!m || !loading.sizes) return;
    // The loader counts the bytes as they come over the wire (compressed, when they come so) of
    // a whole it takes from the response: the share of the package is what carries over.
    var got = Number(m[1]), total = Number(m[2]);
    if (total > 0) loading.data = Math.round(loading.sizes["tessaro.data"] * Math.min(1, got / total));
    showLoading();
  };
  // The game's code, fetched and compiled as it streams in, as the loader would, with its bytes
  // counted on the way.
  Module.instantiateWasm = function (imports, done) {
    var name = "tessaro.wasm";
    function whole() {
      return fetch(name, { credentials: "same-origin" }).then(function (r) { return r.arrayBuffer(); })
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }
    fetch(name, { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error(name + ": HTTP " + response.status);
      if (!response.body || !WebAssembly.instantiateStreaming) {
        return response.arrayBuffer().then(function (bytes) {
          loading.code = bytes.byteLength;
          showLoading();
          return WebAssembly.instantiate(bytes, imports);
        });
      }
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (c) {
          return reader.read().then(function (r) {
            if (r.done) return c.close();
            loading.code += r.value.byteLength;
            showLoading();
            c.enqueue(r.value);
          });
        }
      });
      return WebAssembly.instantiateStreaming(new Response(counted, { headers: { "Content-Type": "application/wasm" } }),
                                              imports).catch(function (e) {
        console.warn("tessaro: compiling the code as it came failed; compiling it whole", e);
        return whole();
      });
    }).then(function (r) {
      done(r.instance, r.module);
    }, function (e) {
      console.error("tessaro: the game's code did not load", e);
      Module.tessaroFailed();
    });
    return {};
  };
  // Kept for offline play and installing; an update comes with the next build served.
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("tessaro-sw.js").catch(function (e) {
      console.warn("tessaro: no offline copy", e);
    });
  }
  Module.canvas = document.getElementById("canvas");
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.warn(t); };
})();
