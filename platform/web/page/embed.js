// The page inside another page: index.html?embed&play=NAME in an <iframe>. The embedding page
// drives the player with window.postMessage and gets answers the same way; the shapes it may
// send are these, and nothing else is taken (docs/browser.md, "Embedding"):
//   {intros: 'play'}                  start the program, or go on when it is paused
//   {intros: 'pause'}                 pause it
//   {intros: 'seek', at: 'WHEN'}      go to WHEN (rN, Nms or N.Ns, as --at takes it), paused
//   {intros: 'state'}                 answer with the player's state
// Every answer is {intros: 'state', program, state, retrace, seconds, paused}, or
// {intros: 'refused', why} for a message of the player's kind that it cannot take.
//
// A message is taken only from the embedding page (the frame's parent), only as a plain
// object of exactly those keys, with strings of a few printable ASCII characters; its values
// are never written into the page as markup (only as the text of an element, after the
// command line's grammar has read them). Messages that are not the player's (no "intros"
// key) are left alone, as other scripts of the embedding page may send their own.
'use strict';
const introsEmbed = (() => {
  const commands = {play: [], pause: [], seek: ['at'], state: []};
  const MaxValueLength = 32;

  // {command, at} for a message of a documented shape; {why} for one of the player's kind
  // that is not; null for a message that is not the player's at all.
  function parse(data) {
    if (data === null || typeof data !== 'object' || Array.isArray(data)) return null;
    if (Object.getPrototypeOf(data) !== Object.prototype) return null;
    if (!Object.hasOwn(data, 'intros')) return null;
    const command = data.intros;
    if (typeof command !== 'string' || !Object.hasOwn(commands, command)) {
      return {why: 'intros names none of play, pause, seek, state'};
    }
    const keys = Object.keys(data);
    const wanted = commands[command];
    if (keys.length !== wanted.length + 1 || !wanted.every((key) => Object.hasOwn(data, key))) {
      return {why: `${command} takes ${wanted.length ? wanted.join(', ') : 'nothing else'}`};
    }
    const message = {command};
    for (const key of wanted) {
      const value = data[key];
      if (typeof value !== 'string' || value.length === 0 || value.length > MaxValueLength ||
          !/^[\x21-\x7e]+$/.test(value)) {
        return {why: `${key} takes a short text of printable ASCII (for example r600)`};
      }
      message[key] = value;
    }
    return message;
  }

  // Where an answer to `event` may go: the page that sent it. A page opened from file:// has
  // the opaque origin "null", which postMessage cannot name: the answer (retraces and seconds,
  // nothing private) then goes to that window whatever its origin.
  function answer(event, message) {
    if (!event.source || typeof event.source.postMessage !== 'function') return;
    event.source.postMessage(message, event.origin && event.origin !== 'null' ? event.origin : '*');
  }

  // Takes the messages of the embedding page for `player`, an object with play(), pause(),
  // seek(when) (each returns null, or why it cannot; seek may return it as a promise) and
  // state().
  function listen(player) {
    if (window.parent === window) return;
    window.addEventListener('message', async (event) => {
      if (event.source !== window.parent) return;
      const message = parse(event.data);
      if (message === null) return;
      let why = message.why || null;
      if (why === null) {
        if (message.command === 'play') why = player.play();
        if (message.command === 'pause') why = player.pause();
        if (message.command === 'seek') why = await player.seek(message.at);
      }
      answer(event, why === null ? {intros: 'state', ...player.state()} :
        {intros: 'refused', why: String(why)});
    });
  }

  return {parse, listen};
})();
