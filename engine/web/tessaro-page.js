// The page side of the browser build, run before the program: the data folder in IndexedDB,
// Web Audio unlocked by the first gesture, the back gesture, sharing, and the canvas's size.
var Module = typeof Module !== "undefined" ? Module : {};
(function () {
  var DATA = "/data";
  // The data folder is read back from IndexedDB before main runs, so the game starts with
  // the progress of the last visit.
  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("tessaro-data");
    FS.syncfs(true, function (err) {
      if (err) console.warn("tessaro: stored progress could not be read", err);
      removeRunDependency("tessaro-data");
    });
  });

  // One copy to IndexedDB at a time; a request during a copy asks for one more after it.
  var flushing = false, again = false;
  Module.tessaroFlushes = 0;
  Module.tessaroFlush = function () {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) console.warn("tessaro: progress could not be saved", err);
      else Module.tessaroFlushes++;
      if (again) { again = false; Module.tessaroFlush(); }
    });
  };
  // Whether every change asked for so far has landed in IndexedDB (for the tests).
  Module.tessaroFlushed = function () { return !flushing && !again; };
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
  Module.tessaroQuit = function () { Module.tessaroFlush(); Module.tessaroNotice("Progress saved"); };

  // The browser's back gesture steps back in the game instead of leaving the page: one
  // history entry of our own is kept in front of the page's.
  Module.tessaroStarted = function () {
    history.pushState({ tessaro: 1 }, "");
    window.addEventListener("popstate", function () {
      history.pushState({ tessaro: 1 }, "");
      Module._tessaro_back();
    });
    // The window backend sizes the canvas to the page's viewport on a resize event.
    window.dispatchEvent(new Event("resize"));
    var s = document.getElementById("status");
    if (s) s.remove();
  };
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
  Module.canvas = document.getElementById("canvas");
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.warn(t); };
})();
