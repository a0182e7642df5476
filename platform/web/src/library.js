// What the program tells the page: each retrace, the program's end, or arguments it refused
// (the one-line message). The page sets onRetrace, onEnded and onFailed on the instance it
// made.
mergeInto(LibraryManager.library, {
  intros_page_retrace: function (retrace, timeMs, hashHigh, hashLow) {
    if (Module['onRetrace']) Module['onRetrace'](retrace, timeMs, hashHigh >>> 0, hashLow >>> 0);
  },
  intros_page_ended: function (exitCode, report) {
    if (Module['onEnded']) Module['onEnded'](exitCode, UTF8ToString(report));
  },
  intros_page_failed: function (message) {
    if (Module['onFailed']) Module['onFailed'](UTF8ToString(message));
  },
});
