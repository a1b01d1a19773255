// The page's side of the web build, run before the game's own code (emcc --pre-js).
//
// The command line comes from the address, one arg= a word:
//   skyloom.html?arg=--seed&arg=5&arg=--script&arg=s.txt
// Files it names as input (--script, --galaxy) are fetched relative to the page before the game
// starts. The persistent data folder /skyloom/data lives in IndexedDB (loaded before the start,
// saved after each frame that wrote to it); /skyloom/cache lives in memory only.

var skyloomStatus = document.getElementById('status');
var skyloomArgs = new URLSearchParams(location.search).getAll('arg');

Module.arguments = skyloomArgs;
Module.canvas = document.getElementById('canvas');
// log: and dev: lines, and every message on stderr, go to the browser's console.
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.error(text); };

Module.skyloomPage = {
  saving: false,
  saveAgain: false,
  saves: 0,  // finished copies of the persistent folder to IndexedDB, for whoever waits for one

  saveData: function () {
    var page = Module.skyloomPage;
    if (page.saving) {
      page.saveAgain = true;
      return;
    }
    page.saving = true;
    FS.syncfs(false, function (err) {
      page.saving = false;
      if (err) {
        console.error('dev: The persistent data could not be saved in the browser: ' + err);
      } else {
        page.saves++;
      }
      if (page.saveAgain) {
        page.saveAgain = false;
        page.saveData();
      }
    });
  },

  showDump: function (name, text) {
    var holder = document.getElementById('dumps');
    var pre = null;
    holder.querySelectorAll('pre.skyloom-dump').forEach(function (p) {
      if (p.dataset.file === name) pre = p;
    });
    if (!pre) {
      pre = document.createElement('pre');
      pre.className = 'skyloom-dump';
      pre.dataset.file = name;
      holder.appendChild(pre);
    }
    pre.textContent = text;
    return true;
  },

  showFarewell: function (text) {
    Module.canvas.style.display = 'none';
    skyloomStatus.textContent = text;
    skyloomStatus.style.display = 'flex';
  },

  offerDownload: function (path, name) {
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      console.error('dev: Download of ' + path + ' failed: ' + e);
      return false;
    }
    var type = /\.png$/i.test(name) ? 'image/png' : 'application/octet-stream';
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    // The browser reads the blob when the download starts; it may be let go well after that.
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
      link.remove();
    }, 60000);
    return true;
  },

  openLink: function (url) {
    // noopener: the new page gets no handle on this one (and window.open answers null).
    window.open(url, '_blank', 'noopener,noreferrer');
    return true;
  },

  pendingCopy: null,  // text the clipboard refused, for the next key press or tap to carry
  copies: 0,

  copyText: function (text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
    var page = Module.skyloomPage;
    var copy = ++page.copies;
    page.pendingCopy = null;
    navigator.clipboard.writeText(text).catch(function (e) {
      // Some browsers (Safari) take the clipboard only inside a key or tap handler, and the game
      // writes a frame or more after the press.
      if (copy !== page.copies) return;
      page.pendingCopy = text;
      console.warn('dev: The browser did not take the text for the clipboard (' + e + '); the next key press or tap carries it');
    });
    return true;
  },
};

function skyloomCopyPending() {
  var page = Module.skyloomPage;
  var text = page.pendingCopy;
  if (text === null) return;
  page.pendingCopy = null;
  navigator.clipboard.writeText(text).catch(function (e) {
    console.warn('dev: The browser did not take the text for the clipboard: ' + e);
  });
}
// Capturing, on the window: ahead of the game's own handlers, inside the press itself.
['keydown', 'pointerup', 'touchend'].forEach(function (kind) {
  window.addEventListener(kind, skyloomCopyPending, true);
});

// The input files the command line names: a relative path of the page's own site, fetched into
// the same path of the game's file system. A value that is no such file (a galaxy's name, a
// 404) is left to the game to judge.
function skyloomInputFiles() {
  var files = [];
  for (var i = 0; i + 1 < skyloomArgs.length; ++i) {
    if (skyloomArgs[i] !== '--script' && skyloomArgs[i] !== '--galaxy') continue;
    var path = skyloomArgs[i + 1];
    if (/^[A-Za-z0-9_][A-Za-z0-9_.\-\/]*$/.test(path) && path.split('/').indexOf('..') < 0) files.push(path);
  }
  return files;
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/skyloom');
  FS.mkdir('/skyloom/data');
  FS.mkdir('/skyloom/cache');
  FS.mount(IDBFS, {}, '/skyloom/data');
  addRunDependency('skyloom-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('dev: The persistent data could not be loaded from the browser: ' + err);
    removeRunDependency('skyloom-data');
  });
  skyloomInputFiles().forEach(function (path) {
    var dependency = 'skyloom-input ' + path;
    addRunDependency(dependency);
    fetch(path, { cache: 'no-store' })
      .then(function (answer) {
        if (!answer.ok) return null;
        return answer.arrayBuffer();
      })
      .then(function (body) {
        if (body) {
          var folders = path.split('/').slice(0, -1);
          for (var k = 1; k <= folders.length; ++k) {
            var folder = '/' + folders.slice(0, k).join('/');
            if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
          }
          FS.writeFile('/' + path, new Uint8Array(body));
        }
      })
      .catch(function (e) { console.error('dev: ' + path + ' could not be fetched: ' + e); })
      .finally(function () { removeRunDependency(dependency); });
  });
});

Module.onRuntimeInitialized = function () {
  // Milliseconds from the page's start until the game's code runs, for whoever measures it.
  Module.skyloomPage.readyMs = performance.now();
  skyloomStatus.style.display = 'none';
  Module.canvas.focus();
};
Module.onAbort = function (what) {
  skyloomStatus.textContent = 'Skyloom stopped: ' + what;
  skyloomStatus.style.display = 'flex';
};
if (!document.createElement('canvas').getContext('webgl2')) {
  skyloomStatus.textContent = 'Skyloom needs WebGL 2, which this browser does not offer.';
}
