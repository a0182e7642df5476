// What the program tells the page: each retrace and the program's end. The page sets
// onRetrace and onEnded on the instance it made.
mergeInto(LibraryManager.library, {
  intros_page_retrace: function (retrace, timeMs, hashHigh, hashLow) {
    if (Module['onRetrace']) Module['onRetrace'](retrace, timeMs, hashHigh >>> 0, hashLow >>> 0);
  },
  intros_page_ended: function (exitCode, report) {
    if (Module['onEnded']) Module['onEnded'](exitCode, UTF8ToString(report));
  },
});
