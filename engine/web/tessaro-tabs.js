// One tab plays at a time, as one copy of the desktop game uses a data folder at a time: each
// tab copies the whole data folder to IndexedDB, so two playing tabs would overwrite each
// other's progress. The tab that plays holds a Web Lock; a later tab says the game is open in
// another tab and offers to play here instead. Taking over asks the playing tab to stop and
// save, and the lock passes only once its last change has landed; the new tab reads the
// data folder after that.
// Where the Web Locks API is missing, the tabs ask each other over a message channel.
var Module = typeof Module !== "undefined" ? Module : {};
(function () {
  var NAME = "tessaro-play";
  var me = Math.random().toString(36).slice(2) + Date.now().toString(36);

  // Messages between the page's tabs: a BroadcastChannel, else the storage event of a key.
  var listeners = [];
  var channel = null;
  if (typeof BroadcastChannel !== "undefined") {
    channel = new BroadcastChannel(NAME);
    channel.onmessage = function (e) { listeners.forEach(function (f) { f(e.data); }); };
  } else {
    window.addEventListener("storage", function (e) {
      if (e.key !== NAME || !e.newValue) return;
      try {
        var m = JSON.parse(e.newValue);
        listeners.forEach(function (f) { f(m); });
      } catch (err) { /* another page's value under the same name */ }
    });
  }
  function post(m) {
    if (channel) { channel.postMessage(m); return; }
    try {
      m.nonce = Math.random();  // the same value twice raises no storage event
      localStorage.setItem(NAME, JSON.stringify(m));
    } catch (err) { /* no storage at all: nothing to overwrite either */ }
  }

  var playing = false;
  var release = null;  // ends the held lock
  var onYield = null;  // set by the page script: stop, save, then call the callback

  listeners.push(function (m) {
    if (!m || m.from === me) return;
    if (m.type === "who-plays" && playing) post({ type: "i-play", from: me });
    if (m.type === "yield" && playing) {
      playing = false;
      post({ type: "yielding", from: me });
      var done = function () {
        if (release) release();
        release = null;
        post({ type: "yielded", from: me });
      };
      if (onYield) onYield(done);
      else done();
    }
  });

  // Calls `start` once this tab may play; until then `blocked` is told so once, with a way to
  // take over from the tab that plays.
  function acquire(start, blocked, takingOver) {
    var granted = function () {
      playing = true;
      start();
    };
    if (navigator.locks && navigator.locks.request) {
      var hold = function (lock) {
        if (!lock) return null;
        return new Promise(function (resolve) { release = resolve; granted(); });
      };
      if (takingOver) {
        // Queued behind the playing tab's lock, which it lets go once it has saved.
        navigator.locks.request(NAME, hold);
        post({ type: "yield", from: me });
        return;
      }
      navigator.locks.request(NAME, { ifAvailable: true }, function (lock) {
        if (lock) return hold(lock);
        blocked(function () { acquire(start, blocked, true); });
        return null;
      });
      return;
    }
    // Without locks: a playing tab answers the question within a moment.
    var answered = false, timer = null;
    var wait = function (m) {
      if (!m || m.from === me) return;
      if (m.type === "i-play") answered = true;
      if (m.type === "yielding" && timer !== null) { clearTimeout(timer); timer = null; }
      if (m.type === "yielded" && takingOver && !playing) { listeners.splice(listeners.indexOf(wait), 1); granted(); }
    };
    listeners.push(wait);
    if (takingOver) {
      post({ type: "yield", from: me });
      // A tab that was closed meanwhile answers nothing; one that answers is waited for.
      timer = setTimeout(function () {
        if (!playing) { listeners.splice(listeners.indexOf(wait), 1); granted(); }
      }, 2000);
      return;
    }
    post({ type: "who-plays", from: me });
    setTimeout(function () {
      listeners.splice(listeners.indexOf(wait), 1);
      if (answered) blocked(function () { acquire(start, blocked, true); });
      else granted();
    }, 400);
  }

  Module.tessaroTabs = {
    acquire: acquire,
    onYield: function (f) { onYield = f; },
    playing: function () { return playing; },
  };
})();
