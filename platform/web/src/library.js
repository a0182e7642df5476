// What the program tells the page: each retrace, the program's end, or arguments it refused
// (the one-line message), a program that plays again after its end (a seek back), that
// there is something new to look at (intros_draw), and the link to a moment (the command line
// and the page's query). The page sets onRetrace, onEnded, onFailed, onPlaying, onLook and
// onMoment on the instance it made. And the program's sleep (page_sleeper.h), which a wake from the page ends early.
mergeInto(LibraryManager.library, {
  intros_page_retrace: function (retrace, timeMs, hashHigh, hashLow) {
    if (Module['onRetrace']) Module['onRetrace'](retrace, timeMs, hashHigh >>> 0, hashLow >>> 0);
  },
  intros_page_look: function () {
    if (Module['onLook']) Module['onLook']();
  },
  intros_page_ended: function (exitCode, report) {
    if (Module['onEnded']) Module['onEnded'](exitCode, UTF8ToString(report));
  },
  intros_page_playing: function () {
    if (Module['onPlaying']) Module['onPlaying']();
  },
  intros_page_moment: function (commandLine, query) {
    if (Module['onMoment']) Module['onMoment'](UTF8ToString(commandLine), UTF8ToString(query));
  },
  intros_page_failed: function (message) {
    if (Module['onFailed']) Module['onFailed'](UTF8ToString(message));
  },

  // The sleep under way: how to end it early.
  $introsSleep: {wake: null},
  intros_sleep__deps: ['$introsSleep', '$callUserCallback'],
  intros_sleep: function (ms) {
    Asyncify.handleSleep((wakeUp) => {
      let timer = null;
      const wake = () => {
        if (introsSleep.wake !== wake) return;
        introsSleep.wake = null;
        clearTimeout(timer);
        callUserCallback(wakeUp);
      };
      introsSleep.wake = wake;
      if (ms >= 0) timer = setTimeout(wake, ms);
    });
  },
  // Called from the page's calls into the program: the program goes on once that call has
  // returned (it cannot be resumed while another call into it is under way).
  intros_wake__deps: ['$introsSleep'],
  intros_wake: function () {
    const wake = introsSleep.wake;
    if (wake) queueMicrotask(wake);
  },
});
