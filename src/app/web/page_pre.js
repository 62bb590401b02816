// Runs in the page before the game starts: the store's folder is mounted on the browser's IndexedDB
// and loaded from it, the page's query (?scene=BuildLevel1&seed=3) becomes command-line options, and
// the game gets the sync it calls at the end of every save.
var HF_SAVE_DIR = '/hornfield';

// Only options that change how the game plays; where the store lives is the page's own choice.
(function () {
  var withValue = ['scene', 'seed', 'platform', 'ads', 'clock-offset', 'screensize'];
  var flags = ['autoplay', 'verbose'];
  var args = [];
  var query = typeof location !== 'undefined' ? new URLSearchParams(location.search) : new Map();
  query.forEach(function (value, key) {
    if (withValue.indexOf(key) >= 0) args.push('--' + key, value);
    else if (flags.indexOf(key) >= 0) args.push('--' + key);
    else console.warn('hornfield: the page option "' + key + '" is not known; it is ignored');
  });
  // A phone's browser plays as the phone: the touch hints and the phone's own ways of the game.
  if (!query.has || !query.has('platform')) {
    var touch = typeof matchMedia !== 'undefined' && matchMedia('(pointer: coarse)').matches;
    if (touch) args.push('--platform', /iPhone|iPad|iPod/.test(navigator.userAgent) ? 'ios' : 'android');
  }
  Module['arguments'] = args.concat(['--data-dir', HF_SAVE_DIR]);
})();

Module['preRun'] = (Module['preRun'] || []).concat([function () {
  ENV['HORNFIELD_DATA'] = '/data';
  FS.mkdir(HF_SAVE_DIR);
  FS.mount(IDBFS, {}, HF_SAVE_DIR);
  addRunDependency('hornfield-store');
  FS.syncfs(true, function (err) {
    if (err) console.error('hornfield: cannot read the saved game from the browser storage: ' + err);
    removeRunDependency('hornfield-store');
  });
}]);

// Writes the store's folder back to IndexedDB. One sync at a time: a save that ends while one is
// on its way is written by one more right after it.
Module['hfSyncs'] = 0;  // completed syncs
(function () {
  var busy = false, again = false;
  // True from a save's end until its folder is in IndexedDB.
  Module['hfSyncPending'] = function () { return busy || again; };
  Module['hfSyncStore'] = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('hornfield: cannot keep the saved game in the browser storage: ' + err);
      else Module['hfSyncs']++;
      if (again) {
        again = false;
        Module['hfSyncStore']();
      }
    });
  };
})();
