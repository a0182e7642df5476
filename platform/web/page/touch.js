// Playing without a keyboard. On a touch screen a tap on the picture is the program's key
// where any key will do (bounce), an on-screen button stands for a key the program waits for
// by name (vector's Escape), and a tap after the end offers another go, as a key does then.
// However short the touch, its key stays down until the machine says a program has had time
// to see it (a tap of a few milliseconds falls between two looks of a program that samples
// the keyboard port, as so brief a key would on DOS): so many retraces of machine time, at
// whatever speed the run plays, and past any pause.
//
// The page hands over what these need (installTouch's argument):
//   monitor              the element around the picture
//   program()            the name of the program on the screen, or null
//   state()              'playing', 'ended' (its end dialog not offered yet) or null
//   sendKey(code, down)  a key by its KeyboardEvent.code, as the keyboard's go
//   machineTicks()       the machine's time now, where a key pressed on the screen goes down
//   holdMs(down)         how long yet a key that went down at machine time `down` stays
//                        down: 0 none, -1 while the machine is paused short of it
//   offerAnotherGo()     the end dialog
'use strict';

// Each program's touch keys: the key a tap on the picture is, and the on-screen buttons
// (index.html has one for each code, by its data-code).
const touchKeys = {
  bounce: {tap: 'Space', buttons: []},
  vector: {tap: null, buttons: ['Escape']},
};

function installTouch(page) {
  // The touch controls show on a device whose pointer is a finger, or once the screen is
  // touched (a laptop with a touch screen).
  const use = () => document.body.classList.add('touch');
  if (matchMedia('(any-pointer: coarse)').matches) use();
  window.addEventListener('touchstart', use, {capture: true, passive: true});

  // Keys down by the pointer that holds them; each one's release waits for its least hold.
  const held = new Map();  // pointerId: {code, downAt, button}
  const PausedLookMs = 100;  // how often a paused machine is asked whether it goes on
  function press(pointerId, code, button = null) {
    if (held.has(pointerId)) return;
    held.set(pointerId, {code, downAt: page.machineTicks(), button});
    if (button) button.classList.add('held');
    page.sendKey(code, true);
  }
  function release(pointerId) {
    const key = held.get(pointerId);
    if (!key) return;
    held.delete(pointerId);
    const up = () => {
      if (key.button) key.button.classList.remove('held');
      page.sendKey(key.code, false);
    };
    const upWhenHeld = () => {
      const wait = page.holdMs(key.downAt);
      if (wait === 0) {
        up();
      } else {
        setTimeout(upWhenHeld, wait > 0 ? wait : PausedLookMs);
      }
    };
    upWhenHeld();
  }
  // A touch that begins on `element` presses `code` (none: a tap only counts after the end).
  function touchPresses(element, code, {fingersOnly = false, button = null} = {}) {
    element.addEventListener('pointerdown', (event) => {
      if (fingersOnly && event.pointerType === 'mouse') return;
      event.preventDefault();
      const state = page.state();
      if (state === 'ended') {
        page.offerAnotherGo();
      } else if (state === 'playing' && code()) {
        element.setPointerCapture(event.pointerId);
        press(event.pointerId, code(), button);
      }
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      element.addEventListener(type, (event) => release(event.pointerId));
    }
    // No click, double-click (full screen) or long-press menu follows a touch here.
    element.addEventListener('touchend', (event) => event.preventDefault(), {passive: false});
    element.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  const tapKey = () => (touchKeys[page.program()] || {}).tap;
  // The mouse keeps the picture as it was: a click does nothing, a double-click is full screen.
  touchPresses(page.monitor, tapKey, {fingersOnly: true});
  const buttons = [...document.querySelectorAll('#touch button[data-code]')];
  for (const button of buttons) touchPresses(button, () => button.dataset.code, {button});

  return {
    // The on-screen buttons of the program that is about to play.
    showFor(name) {
      const keys = touchKeys[name] || {buttons: []};
      for (const button of buttons) button.hidden = !keys.buttons.includes(button.dataset.code);
      document.getElementById('touch').hidden = buttons.every((button) => button.hidden);
    },
    inUse: () => document.body.classList.contains('touch'),
  };
}
