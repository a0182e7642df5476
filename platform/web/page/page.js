// The page: a still of each program to choose from, then the player: the program's picture in
// the largest 4:3 box, the keyboard given to the program, full screen. Each play is a fresh
// instance of the program's WebAssembly module, started on a click. The program routes every
// key (the viewer's keys, the window's own: F1 help, F2 pause, F3 step, F4 to F6 seeks, F7 and
// F8 speeds) and draws the viewer's display, which the page lays over the picture on a canvas
// of its own. A real-time run takes the address's options too (?stop=r200).
//
// What tests read is window.intros (below): state, the picture (picture()), the viewer's state
// (viewer: the shown retrace, paused, speed, the display's lines, the key events), the report.
//
// The deterministic mode for tests, index.html?headless&play=NAME&tap=KEY@WHEN&...
// (press, release and tap as on the native command line and in their order, stop=WHEN to cut
// the run short, at 10 minutes of machine time at the latest), runs the program on virtual
// time as fast as it can and keeps, in window.intros, every retrace's picture hash, the exit
// code and the report that --report writes; an address it cannot take leaves the state
// 'failed' and the one-line message in intros.error.
//
// A moment's link, index.html?play=NAME&at=WHEN&tap=KEY@WHEN..., opens the player paused on
// the picture of that retrace after those key events (the machine runs ahead to it before the
// first picture is shown); a key or a click on the picture goes on. Shift+F2 or the "Link to
// this moment" control gives the link to the moment shown: copied where the browser allows
// it, and shown to select (intros.moment).
//
// Embedded in another page, index.html?embed&play=NAME shows only the player, the largest
// 4:3 box of its frame, with the program's still until a click or the embedding page's
// message starts it (embed.js: the messages it takes); with at=WHEN it opens on that moment.
'use strict';
(() => {
  const programs = {
    bounce: {create: createBounce, still: 'r400'},
    vector: {create: createVector, still: 'r420'},
  };

  // What the tests read.
  const intros = window.intros = {
    // loading, choosing, ready (embedded, its still shown), playing, ended, done (a headless
    // run is over), failed
    state: 'loading',
    error: null,       // failed: why, in one line
    program: null,
    hashes: [],        // headless: the picture hash of retrace i + 1, as 16 hex digits
    retraceTimes: [],  // real time: performance.now() when each retrace fell due
    exitCode: null,
    report: null,      // the text of --report
    firstPictureMs: null,  // from the click (a moment's link: the page's start) to the first picture
    moment: null,      // the last link to a moment: {commandLine, link}
    // Real time: where the run is and what the viewer's display shows, or null:
    //   retrace   the retrace of the picture shown, seconds its moment (to the millisecond)
    //   paused, seeking (running ahead to a step's or a seek's target), speed ('1x', 'max', ...)
    //   arrived   the machine is where the viewer's keys so far sent it
    //   lines     the display's lines over the picture (none while it is hidden)
    //   savedKeys every key event the run played, as --save-keys writes them
    get viewer() {
      const instance = current && current.instance;
      const at = instance && instance._intros_state();
      return at ? JSON.parse(instance.UTF8ToString(at)) : null;
    },
    // The picture on the screen as the machine has it: DAC indices and the 768 DAC bytes.
    picture() {
      const instance = current && current.instance;
      if (!instance) return null;
      const width = instance._intros_width();
      const height = instance._intros_height();
      const heap = instance.HEAPU8;
      const at = instance._intros_indices();
      const dac = instance._intros_dac();
      return {width, height, indices: Array.from(heap.subarray(at, at + width * height)),
              dac: Array.from(heap.subarray(dac, dac + 768))};
    },
    // What the canvas shows, as the page drew it: an ImageData of its whole drawing buffer.
    shown: () => context.getImageData(0, 0, screen.width, screen.height),
  };

  const $ = (id) => document.getElementById(id);
  const chooser = $('chooser');
  const player = $('player');
  const monitor = $('monitor');
  const canvas = $('screen');
  const after = $('after');
  const status = $('status');

  function instantiate(name) {
    return programs[name].create({
      print: (text) => console.log(`${name}: ${text}`),
      printErr: (text) => console.error(`${name}: ${text}`),
    });
  }

  // ---- Drawing -----------------------------------------------------------------------------

  // The canvas shows the picture with sharp pixels at any size, as the window does: enlarged
  // along each axis by the largest whole factor that still fits the box (in device pixels),
  // with nearest-neighbour, so that every pixel is the same block; the browser then filters
  // that linearly into the 4:3 box, which only blends the blocks' edges. Only the rectangles
  // where the picture changed are drawn again (bounce's logos move over a still picture): the
  // browser composites again only what a frame damages, most of the cost without a GPU.
  const source = document.createElement('canvas');  // the picture at its own size
  // What the canvas shows: where the browser can, an OffscreenCanvas whose frames go to the
  // compositor straight, not through the page's own (a seventh less of the browser's CPU
  // without a GPU); else the canvas itself. Opaque: the compositor need not blend it (half
  // the drawing's cost without a GPU).
  const screen = canvas.transferControlToOffscreen ? canvas.transferControlToOffscreen() : canvas;
  const context = screen.getContext('2d', {alpha: false});
  let image = null;  // the instance's RGBA pixels, seen in its memory

  // The picture the instance drew last, as an ImageData over its memory (no copy).
  function pictureImage(instance) {
    const width = instance._intros_width();
    const height = instance._intros_height();
    const at = instance._intros_rgba();
    const heap = instance.HEAPU8;
    if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== at ||
        image.width !== width || image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, at, width * height * 4), width,
                            height);
    }
    return image;
  }

  // Where the picture drawn last changed, as {x, y, width, height} in its pixels.
  function changes(instance) {
    const count = instance._intros_change_count();
    const at = instance._intros_changes() >> 2;
    const ints = instance.HEAP32;
    const rects = [];
    for (let i = 0; i < count; ++i) {
      const [x, y, width, height] = ints.subarray(at + 4 * i, at + 4 * i + 4);
      rects.push({x, y, width, height});
    }
    return rects;
  }

  // The whole picture into a canvas at its size (the stills).
  function copyPicture(instance, into) {
    const picture = pictureImage(instance);
    if (into.width !== picture.width || into.height !== picture.height) {
      into.width = picture.width;
      into.height = picture.height;
    }
    into.getContext('2d').putImageData(picture, 0, 0);
  }

  // Enlarges `rects` of the source (all of it when null) into the canvas, all of it when the
  // canvas takes a new size: the sharp look's, as the window's, which the instance that drew
  // the source works out.
  let sourceInstance = null;  // the instance whose picture the source holds
  function present(rects = null) {
    if (!image || !sourceInstance) return;
    const box = canvas.getBoundingClientRect();
    const scale = window.devicePixelRatio || 1;
    // Whole device pixels of the box (a hair under one, as the browser measures, is one).
    const at = sourceInstance._intros_sharp_size(source.width, source.height,
                                                 Math.floor(box.width * scale + 1e-3),
                                                 Math.floor(box.height * scale + 1e-3)) >> 2;
    const [width, height] = sourceInstance.HEAP32.subarray(at, at + 2);
    const kx = width / source.width;
    const ky = height / source.height;
    if (screen.width !== width || screen.height !== height) {
      screen.width = width;
      screen.height = height;
      rects = null;
    }
    context.imageSmoothingEnabled = false;
    for (const {x, y, width, height} of rects || [{x: 0, y: 0, width: source.width,
                                                   height: source.height}]) {
      context.drawImage(source, x, y, width, height, x * kx, y * ky, width * kx, height * ky);
    }
  }

  // Draws the program's newest picture, if there is one the canvas does not show yet.
  function draw(instance) {
    if (!instance._intros_draw()) return false;
    const picture = pictureImage(instance);
    let rects = changes(instance);
    if (source.width !== picture.width || source.height !== picture.height) {
      source.width = picture.width;
      source.height = picture.height;
      rects = [{x: 0, y: 0, width: picture.width, height: picture.height}];
    }
    const into = source.getContext('2d');
    for (const {x, y, width, height} of rects) into.putImageData(picture, 0, 0, x, y, width, height);
    sourceInstance = instance;
    present(rects);
    return true;
  }

  // Between pictures nothing is drawn and no frame is asked for, until the program shows a
  // new one (or the text screen it left may blink).
  let drawPending = false;
  function scheduleDraw() {
    if (drawPending || !current) return;
    drawPending = true;
    requestAnimationFrame(() => {
      drawPending = false;
      if (!current) return;
      if (draw(current.instance) && intros.firstPictureMs === null && current.clickMs) {
        intros.firstPictureMs = performance.now() - current.clickMs;
      }
      look(current.instance);
    });
  }
  new ResizeObserver(() => {
    present();
    if (current) showOverlay(current.instance);
  }).observe(canvas);

  // The viewer's display, on a canvas of its own over the picture, never in it: the program
  // draws it for the picture's size in device pixels and says where on the picture it goes.
  const overlay = $('overlay');
  let overlayPlace = null;  // {x, y, width, height} in device pixels on the picture
  function showOverlay(instance) {
    const box = canvas.getBoundingClientRect();
    const scale = window.devicePixelRatio || 1;
    const at = instance._intros_overlay(Math.round(box.width * scale),
                                        Math.round(box.height * scale));
    if (at) {
      const [x, y, width, height, imageWidth, imageHeight, pixels] =
        instance.HEAP32.subarray(at >> 2, (at >> 2) + 7);
      overlayPlace = {x, y, width, height};
      overlay.hidden = width === 0 || height === 0;
      if (overlay.hidden) return;
      overlay.width = width;
      overlay.height = height;
      const rgba = instance.HEAPU8.slice(pixels, pixels + imageWidth * imageHeight * 4);
      overlay.getContext('2d').putImageData(
        new ImageData(new Uint8ClampedArray(rgba.buffer), imageWidth, imageHeight), 0, 0);
    }
    if (overlay.hidden || !overlayPlace) return;
    const {x, y, width, height} = overlayPlace;
    Object.assign(overlay.style, {
      left: `${box.left + x / scale}px`, top: `${box.top + y / scale}px`,
      width: `${width / scale}px`, height: `${height / scale}px`});
  }

  // What the program does not tell the page of (the display's time running out, the left
  // text screen's blinking) the page looks for when the program says it may come.
  let lookTimer = null;
  function look(instance) {
    showOverlay(instance);
    clearTimeout(lookTimer);
    const ms = instance._intros_wait_ms();
    if (ms >= 0) lookTimer = setTimeout(scheduleDraw, ms);
  }

  // ---- Playing -----------------------------------------------------------------------------

  let current = null;     // {name, instance, ended, clickMs}
  const prepared = {};    // a fresh instance of each program, made ahead of the click

  function prepare(name) {
    if (!prepared[name]) prepared[name] = instantiate(name);
  }

  async function play(name, clickMs, extra = []) {
    leave();
    let args;
    try {
      // The address's options (embed is the page's own), and the moment a seek asks for.
      args = addressCommand([...params].filter(([key]) => key !== 'embed')).args.concat(extra);
    } catch (error) {
      fail(error.message);
      return;
    }
    const pending = prepared[name] || instantiate(name);
    prepared[name] = null;
    chooser.hidden = true;
    player.hidden = false;
    after.hidden = true;
    monitor.focus();
    const instance = await pending;
    Object.assign(intros, {state: 'playing', program: name, retraceTimes: [], exitCode: null,
                           report: null, firstPictureMs: null});
    const run = {name, instance, ended: false, clickMs};
    instance.onRetrace = (retrace, timeMs) => {
      intros.retraceTimes.push(timeMs);
      scheduleDraw();
    };
    instance.onLook = scheduleDraw;
    instance.onMoment = (commandLine, query) => showMoment(commandLine, query);
    instance.onFailed = fail;
    instance.onEnded = (exitCode, report) => {
      run.ended = true;
      if (current !== run) return;
      Object.assign(intros, {state: 'ended', exitCode, report});
      status.textContent = `${name} has ended: ${touch.inUse() ? 'tap' : 'press a key'}`;
      prepare(name);
    };
    // A seek back after the end plays the program again.
    instance.onPlaying = () => {
      run.ended = false;
      if (current !== run) return;
      Object.assign(intros, {state: 'playing', exitCode: null, report: null});
      status.textContent = `${name}: playing`;
    };
    current = run;
    touch.showFor(name);
    status.textContent = `${name}: playing`;
    // On a touch screen there is likely no F1 for the keys' help: no hint says to press it.
    instance._intros_set_touch(touch.inUse() ? 1 : 0);
    instance.callMain(args);
  }

  // Back to the chooser: the run under way stops at its next wait (an ended one leaves its).
  function leave() {
    if (current) {
      current.instance._intros_quit();
      current = null;
    }
    clearTimeout(lookTimer);
    overlay.hidden = true;
    if (document.fullscreenElement) document.exitFullscreen();
    after.hidden = true;
  }

  function showChooser() {
    leave();
    player.hidden = true;
    chooser.hidden = false;
    intros.state = 'choosing';
  }

  // A key by its KeyboardEvent.code, going down (or repeating) or up, for the run under way:
  // the one way in for the keyboard's keys and the touch screen's. The program routes it (to
  // the emulated keyboard or to the viewer) and says what the page itself must do.
  const PageDoes = {toggleFullscreen: 1, offerAnother: 2};
  const KeyCodeBytes = 32;  // the program's room for the name
  function sendKey(code, down, repeat = false) {
    if (!current) return;
    const instance = current.instance;
    instance.stringToUTF8(code, instance._intros_key_code(), KeyCodeBytes);
    const does = instance._intros_key(down, repeat);
    if (does & PageDoes.toggleFullscreen) toggleFullscreen();
    if (does & PageDoes.offerAnother) offerAnotherGo();
    scheduleDraw();
  }

  // The text screen the program left stays until a key or a tap; then the page offers another
  // go.
  function offerAnotherGo() {
    if (!current || !current.ended || !after.hidden) return;
    after.hidden = false;
    $('again').focus();
  }

  function onKey(event) {
    if (!current || player.hidden || !after.hidden) return;
    event.preventDefault();
    sendKey(event.code, event.type === 'keydown', event.repeat);
  }
  window.addEventListener('keydown', onKey, true);
  window.addEventListener('keyup', onKey, true);

  const touch = installTouch({
    monitor,
    program: () => current && current.name,
    state: () => {
      if (!current || player.hidden) return null;
      if (!current.ended) return 'playing';
      return after.hidden ? 'ended' : null;
    },
    sendKey,
    machineTicks: () => (current ? current.instance._intros_machine_ticks() : 0),
    holdMs: (down) => (current ? current.instance._intros_screen_key_hold_ms(down) : 0),
    offerAnotherGo,
  });

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      player.requestFullscreen().catch(() => {});
    }
  }
  // In full screen Escape belongs to the program (vector ends on it); holding it down leaves
  // full screen, where the browser can lock the keyboard.
  document.addEventListener('fullscreenchange', () => {
    if (!navigator.keyboard || !navigator.keyboard.lock) return;
    if (document.fullscreenElement) {
      navigator.keyboard.lock(['Escape']).catch(() => {});
    } else {
      navigator.keyboard.unlock();
    }
  });

  // The link to a moment: the page's own address with the moment's query. The clipboard takes
  // it where the browser allows; the field shows it either way, as text.
  const momentField = $('moment');
  function showMoment(commandLine, query) {
    const link = location.href.split(/[?#]/)[0] + query;
    intros.moment = {commandLine, link};
    momentField.value = link;
    momentField.hidden = false;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).catch(() => momentField.select());
    } else {
      momentField.select();
    }
  }
  $('link-moment').addEventListener('click', () => {
    if (current) current.instance._intros_link_moment();
    monitor.focus();
  });
  // Where a moment's link opened the run paused, a click or a tap on the picture goes on
  // (after the touch controls' own: a tap that is bounce's key goes on as that key).
  monitor.addEventListener('pointerdown', () => {
    if (current && !current.ended) current.instance._intros_go_on();
  });

  $('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    monitor.focus();
  });
  monitor.addEventListener('dblclick', toggleFullscreen);
  $('leave').addEventListener('click', showChooser);
  $('back').addEventListener('click', showChooser);
  $('again').addEventListener('click', (event) => play(current.name, event.timeStamp));
  for (const card of document.querySelectorAll('.card')) {
    card.addEventListener('click', (event) => play(card.dataset.program, event.timeStamp));
  }

  // ---- Start -------------------------------------------------------------------------------

  function hex(value) {
    return value.toString(16).padStart(8, '0');
  }

  // The program's command line from the page's address: its parameters in their order, each
  // name=value as --name=value and a name alone as --name, read by the program with the
  // native command line's grammar (in real time too: ?stop=r200 stops the run played);
  // play names the program of the deterministic mode (bounce when it is not given). Refused
  // here is only what no command line can hold or name.
  function addressCommand(params) {
    let name = null;
    const args = [];
    for (const [key, value] of params) {
      if ((key + value).includes('\0')) {
        throw new Error(`${JSON.stringify(key)} holds a NUL byte, which no command line can`);
      }
      if (key === 'play') {
        if (name !== null) throw new Error('play is given more than once');
        name = value;
      } else if (key === '') {
        throw new Error(`a parameter without a name (${JSON.stringify('=' + value)})`);
      } else {
        args.push(value === '' ? `--${key}` : `--${key}=${value}`);
      }
    }
    if (name === null) name = 'bounce';
    if (!Object.hasOwn(programs, name)) {
      throw new Error(`no program called ${JSON.stringify(name)} (bounce or vector)`);
    }
    return {name, args};
  }

  async function runHeadless(params) {
    const {name, args} = addressCommand(params);
    args.unshift('--hashes');
    chooser.hidden = true;
    player.hidden = false;
    const instance = await instantiate(name);
    Object.assign(intros, {program: name, hashes: []});
    let refused = null;
    instance.onRetrace = (retrace, timeMs, high, low) => intros.hashes.push(hex(high) + hex(low));
    instance.onEnded = (exitCode, report) => Object.assign(intros, {exitCode, report});
    instance.onFailed = (message) => {
      refused = message;
    };
    current = {name, instance, ended: true};
    status.textContent = `${name}: ${args.slice(1).join(' ')}`;
    instance.callMain(args);  // virtual time: it runs to its end before it returns
    if (refused !== null) {
      fail(refused);
      return;
    }
    draw(instance);
    intros.state = 'done';
  }

  // A still shows each of the picture's pixels as the same block of device pixels: enlarged by
  // whole factors, the widest that fits its frame, as near 4:3 as whole factors come (a VGA
  // picture's 5x6 is 4:3 exactly; 1x1 and 2x2 keep its own 16:10).
  function fitStill(still) {
    const scale = window.devicePixelRatio || 1;
    const room = still.parentElement.clientWidth * scale;
    const kx = Math.max(1, Math.floor(room / still.width + 1e-6));
    const ky = Math.max(1, Math.round(kx * 3 / 4 * still.width / still.height));
    still.style.width = `${kx * still.width / scale}px`;
    still.style.height = `${ky * still.height / scale}px`;
  }
  const stills = [...document.querySelectorAll('.still')];
  const fitStills = () => stills.forEach(fitStill);
  const frames = new ResizeObserver(fitStills);
  for (const still of stills) frames.observe(still.parentElement);
  // A new device pixel ratio (the page zoomed, the window moved to another screen) resizes too.
  window.addEventListener('resize', fitStills);

  // Each still is the program's own picture: a headless run up to that retrace.
  async function showStills() {
    for (const card of document.querySelectorAll('.card')) {
      const name = card.dataset.program;
      try {
        const instance = await instantiate(name);
        instance.callMain(['--headless', '--stop', programs[name].still]);
        instance._intros_draw();
        copyPicture(instance, card.querySelector('.still'));
        fitStill(card.querySelector('.still'));
      } catch (error) {
        console.error(`${name}: no still (${error})`);
      }
    }
    image = null;
    for (const name of Object.keys(programs)) prepare(name);
    if (intros.state === 'loading') intros.state = 'choosing';
  }

  // Embedded: the still of `name` in the frame, until a click on it or a play message; with
  // at=WHEN, that moment at once.
  async function runEmbedded(params) {
    const {name} = addressCommand([...params].filter(([key]) => key !== 'embed'));
    document.body.classList.add('embed');
    chooser.hidden = true;
    player.hidden = false;
    const start = $('start');
    const begin = (extra = []) => {
      if (intros.state !== 'ready') return;
      start.hidden = true;
      play(name, performance.now(), extra);
    };
    introsEmbed.listen({
      play() {
        if (intros.state === 'ready') begin();
        if (intros.state === 'ended') play(name, performance.now());
        if (intros.state === 'playing') current.instance._intros_set_paused(0);
        return null;
      },
      pause() {
        if (intros.state === 'playing') current.instance._intros_set_paused(1);
        return null;
      },
      async seek(when) {
        // The moment is read as --at reads it, by a run or, before one, by the instance ready
        // for it.
        const instance = intros.state === 'playing' || intros.state === 'ended' ?
          current.instance : await prepared[name];
        instance.stringToUTF8(when, instance._intros_text(), 64);
        const why = instance._intros_seek();  // before a run, only read
        if (why) return instance.UTF8ToString(why);
        if (intros.state === 'ready') begin([`--at=${when}`]);
        return null;
      },
      state() {
        const viewer = intros.viewer;
        return {program: name, state: intros.state, retrace: viewer ? viewer.retrace : 0,
                seconds: viewer ? viewer.seconds : 0, paused: viewer ? viewer.paused : false};
      },
    });
    prepare(name);
    if (params.has('at')) {
      Object.assign(intros, {state: 'ready', program: name});
      begin();
      return;
    }
    const still = await instantiate(name);
    still.callMain(['--headless', '--stop', programs[name].still]);
    if (still._intros_draw()) {
      copyPicture(still, source);
      sourceInstance = still;
      present();
    }
    Object.assign(intros, {state: 'ready', program: name});
    start.hidden = false;
    start.addEventListener('click', () => begin());
    monitor.addEventListener('click', () => begin());
  }

  // A moment's link: the player at once, on that moment.
  async function openMoment(params) {
    const {name} = addressCommand(params);
    await play(name, pageStart);
  }

  // A run that cannot be made, said on the page and in intros.error.
  function fail(message) {
    document.body.classList.add('failed');
    chooser.hidden = true;
    player.hidden = false;
    intros.state = 'failed';
    intros.error = message;
    status.textContent = message;
  }

  const pageStart = performance.now();
  const params = new URLSearchParams(location.search);
  const mode = params.has('headless') ? runHeadless : params.has('embed') ? runEmbedded :
    params.has('at') ? openMoment : showStills;
  mode(params).catch((error) => {
    fail(error instanceof Error ? error.message : String(error));
    console.error(error);
  });
})();
