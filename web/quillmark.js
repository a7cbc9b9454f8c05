// The playground page: an editor, the program's files kept in this browser, and the
// screen. Each Run makes a fresh qmark module (qmark.js) in the window display; the
// page is its `page` object (host/web/page_bridge.cpp says what the host calls). The
// program sees its files in its working folder, and what it leaves there is kept.
'use strict';

const kProgramKey = 'quillmark.program';
const kNameKey = 'quillmark.name';
const kFilesKey = 'quillmark.files';
const kWork = '/work';

const $ = (id) => document.getElementById(id);

// ---- The program's files, in localStorage (name -> base64 of the bytes)

const files = {
  load() {
    try {
      return JSON.parse(localStorage.getItem(kFilesKey) || '{}');
    } catch (e) {
      return {};
    }
  },
  save(all) {
    try {
      localStorage.setItem(kFilesKey, JSON.stringify(all));
    } catch (e) {
      showMessage('The browser refused to keep the files (' + e.message + ').');
    }
    listFiles();
  },
  bytesOf(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  },
  base64Of(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  },
  put(name, bytes) {
    const all = this.load();
    all[name] = this.base64Of(bytes);
    this.save(all);
  },
  remove(name) {
    const all = this.load();
    delete all[name];
    this.save(all);
  },
};

function listFiles() {
  const list = $('file-list');
  list.textContent = '';
  const all = files.load();
  const names = Object.keys(all).sort();
  if (!names.length) {
    const none = document.createElement('li');
    none.className = 'hint';
    none.textContent = '(none yet)';
    list.append(none);
  }
  for (const name of names) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.textContent = name;
    link.download = name;
    link.href = URL.createObjectURL(new Blob([files.bytesOf(all[name])]));
    const size = document.createElement('span');
    size.className = 'hint';
    size.textContent = files.bytesOf(all[name]).length + ' bytes';
    const remove = document.createElement('button');
    remove.textContent = 'Delete';
    remove.onclick = () => files.remove(name);
    item.append(link, size, remove);
    list.append(item);
  }
}

// ---- The editor: a textarea and its line numbers, kept across reloads

const editor = $('program');
const gutter = $('gutter');

function numberLines() {
  const count = editor.value.split('\n').length;
  let text = '';
  for (let i = 1; i <= count; ++i) text += i + '\n';
  gutter.textContent = text;
  gutter.scrollTop = editor.scrollTop;
}

editor.addEventListener('input', () => {
  localStorage.setItem(kProgramKey, editor.value);
  numberLines();
});
editor.addEventListener('scroll', () => { gutter.scrollTop = editor.scrollTop; });
editor.addEventListener('keydown', (e) => {
  if (e.key === 'Enter' && e.ctrlKey) {
    e.preventDefault();
    run();
  }
});
$('name').addEventListener('input', () => localStorage.setItem(kNameKey, programName()));

function programName() {
  const name = $('name').value.trim();
  return name || 'program.qm';
}

// ---- The examples: examples/index.txt names them; the other files there (resource
// files) come with every example.

async function loadExampleList() {
  let names = [];
  try {
    const response = await fetch('examples/index.txt');
    if (response.ok) names = (await response.text()).split('\n').filter((n) => n);
  } catch (e) {
    return;
  }
  const menu = $('examples');
  for (const name of names.filter((n) => /\.qm$/i.test(n))) {
    const option = document.createElement('option');
    option.value = option.textContent = name;
    menu.append(option);
  }
  menu.onchange = async () => {
    const name = menu.value;
    if (!name) return;
    const text = await (await fetch('examples/' + name)).text();
    editor.value = text;
    $('name').value = name;
    localStorage.setItem(kProgramKey, text);
    localStorage.setItem(kNameKey, name);
    numberLines();
    const all = files.load();
    for (const other of names.filter((n) => !/\.qm$/i.test(n) && !(n in all))) {
      const bytes = new Uint8Array(await (await fetch('examples/' + other)).arrayBuffer());
      files.put(other, bytes);
    }
    menu.value = '';
    setStatus('Loaded ' + name + '. Run it.');
  };
}

// ---- Sound: a square wave for the speaker, decodeAudioData for WAV files. Browsers
// keep audio suspended until the user presses a key or clicks, so it is made then.

const sound = {
  context: null,
  oscillator: null,
  gain: null,
  frequency: 0,
  wav: null,
  start() {
    if (!this.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.gain = this.context.createGain();
      this.gain.gain.value = 0;
      this.gain.connect(this.context.destination);
      this.oscillator = this.context.createOscillator();
      this.oscillator.type = 'square';
      this.oscillator.connect(this.gain);
      this.oscillator.start();
    }
    if (this.context.state === 'suspended') this.context.resume();
  },
  tone(frequency) {
    this.frequency = frequency;
    if (!this.context) return;
    // Set as values, not as events at the current time: an event is only seen (and
    // read back) once the audio thread has run it, so a stop read at once still sounded.
    if (frequency > 0) this.oscillator.frequency.value = frequency;
    this.gain.gain.value = frequency > 0 ? 0.08 : 0;
  },
  playWav(bytes) {
    if (!this.context) return;
    this.context.decodeAudioData(bytes.buffer).then((buffer) => {
      if (this.wav) this.wav.stop();
      this.wav = this.context.createBufferSource();
      this.wav.buffer = buffer;
      this.wav.connect(this.context.destination);
      this.wav.start();
    }, () => { /* data the browser cannot play is skipped without a word */ });
  },
  // What the tests look at.
  state() {
    return {
      context: this.context ? this.context.state : 'none',
      type: this.oscillator ? this.oscillator.type : '',
      frequency: this.oscillator ? this.oscillator.frequency.value : 0,
      gain: this.gain ? this.gain.gain.value : 0,
      asked: this.frequency,
    };
  },
};
window.addEventListener('keydown', () => sound.start(), true);
window.addEventListener('mousedown', () => sound.start(), true);

// ---- The screen and the page object the host talks to

const canvas = $('canvas');
const canvasContext = canvas.getContext('2d');
const picture = canvasContext.createImageData(640, 400);

// Event kinds as host/web/page_bridge.h numbers them.
const Kind = { KeyDown: 1, KeyUp: 2, MouseMove: 3, MouseButton: 4, Stop: 5 };

class Page {
  constructor() {
    this.events = [];
    this.finished = false;  // the host has gone: the next exit is the run's end
    this.wake = null;
    this.channel = new MessageChannel();
    this.channel.port1.onmessage = () => this.wakeUp();
  }
  push(event) {
    this.events.push(event);
    this.wakeUp();
  }
  wakeUp() {
    if (!this.wake) return;
    const wake = this.wake;
    this.wake = null;
    wake();
  }
  takeEvent() { return this.events.shift() || null; }
  runEnded() { this.finished = true; }
  // Resolves after `ms`, or at once when an event comes; 0 only lets the page run.
  wait(ms) {
    return new Promise((resolve) => {
      let timer = null;
      this.wake = () => {
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (this.events.length) return this.wakeUp();
      if (ms <= 0) return this.channel.port2.postMessage(0);
      timer = setTimeout(() => this.wakeUp(), Math.min(ms, 0x7fffffff));
    });
  }
  draw(rgba, x0, y0, x1, y1) {
    for (let y = y0; y < y1; ++y) {
      const from = (y * 640 + x0) * 4;
      picture.data.set(rgba.subarray(from, (y * 640 + x1) * 4), from);
    }
    canvasContext.putImageData(picture, 0, 0, x0, y0, x1 - x0, y1 - y0);
  }
  tone(frequency) { sound.tone(frequency); }
  playWav(bytes) { sound.playWav(bytes); }
}

let page = null;  // the running program's, while one runs

function keyEvent(kind, e) {
  return {
    kind,
    code: e.code,
    key: e.key,
    ctrl: e.ctrlKey,
    leftAlt: e.altKey && e.code !== 'AltRight' && !e.getModifierState('AltGraph'),
    altGr: e.getModifierState('AltGraph'),
    numLock: e.getModifierState('NumLock'),
  };
}

canvas.addEventListener('keydown', (e) => {
  if (!page) return;
  e.preventDefault();
  page.push(keyEvent(Kind.KeyDown, e));
});
canvas.addEventListener('keyup', (e) => {
  if (!page) return;
  e.preventDefault();
  page.push(keyEvent(Kind.KeyUp, e));
});

function pictureX(e) { return Math.floor(e.offsetX * 640 / canvas.clientWidth); }
function pictureY(e) { return Math.floor(e.offsetY * 400 / canvas.clientHeight); }
canvas.addEventListener('mousemove', (e) => {
  if (page) page.push({ kind: Kind.MouseMove, x: pictureX(e), y: pictureY(e) });
});
for (const type of ['mousedown', 'mouseup']) {
  canvas.addEventListener(type, (e) => {
    if (!page || (e.button !== 0 && e.button !== 2)) return;
    page.push({ kind: Kind.MouseMove, x: pictureX(e), y: pictureY(e) });
    page.push({ kind: Kind.MouseButton, button: e.button === 0 ? 0 : 1, down: type === 'mousedown' });
  });
}
canvas.addEventListener('contextmenu', (e) => e.preventDefault());

$('full-screen').onclick = () => {
  const screen = $('screen');
  if (document.fullscreenElement) document.exitFullscreen();
  else if (screen.requestFullscreen) screen.requestFullscreen().then(() => canvas.focus());
};

// ---- Running

function setStatus(text) { $('status').textContent = text; }
function showMessage(text) { $('messages').textContent += text + '\n'; }

// The module is compiled once; every run instantiates it afresh.
let compiled = null;
function instantiate(imports, receive) {
  if (!compiled) compiled = WebAssembly.compileStreaming(fetch('qmark.wasm'));
  compiled.then((module) => WebAssembly.instantiate(module, imports))
    .then((instance) => receive(instance, null),
          (error) => { compiled = null; ended('could not start (' + error + ')'); });
  return {};
}

// Puts the program and its files in the working folder.
function prepareFolder(FS, name) {
  FS.mkdir(kWork);
  FS.chdir(kWork);
  const all = files.load();
  for (const file of Object.keys(all)) FS.writeFile(kWork + '/' + file, files.bytesOf(all[file]));
  FS.writeFile(kWork + '/' + name, new TextEncoder().encode(editor.value));
}

// Keeps what the program left in its folder (all but the program itself).
function keepFolder(FS, name) {
  const all = files.load();
  for (const file of FS.readdir(kWork)) {
    if (file === '.' || file === '..' || file === name) continue;
    const path = kWork + '/' + file;
    if (!FS.isFile(FS.stat(path).mode)) continue;
    all[file] = files.base64Of(FS.readFile(path));
  }
  files.save(all);
}

let running = null;  // {module, name} while a program runs

function ended(how) {
  page = null;
  running = null;
  sound.tone(0);
  $('run').disabled = false;
  $('stop').disabled = true;
  setStatus('The program ' + how + '.');
}

function run() {
  if (running) return;
  const name = programName();
  $('messages').textContent = '';
  page = new Page();
  running = { name };
  const ownRun = running, ownPage = page;
  $('run').disabled = true;
  $('stop').disabled = false;
  setStatus('Running ' + name + ' …');
  canvas.focus();
  Quillmark({
    page,
    thisProgram: 'qmark',
    arguments: ['--display=window', name],
    instantiateWasm: instantiate,
    print: () => {},  // the plain stream; the screen shows it all
    printErr: showMessage,
    preRun: [(module) => {
      running.module = module;
      prepareFolder(module.FS, name);
    }],
    // emscripten calls this at the run's end (onExit it does not call when the end
    // comes after a wait), but also when main first waits and returns to the page:
    // only the exit after the host has gone is the end. The thrown value unwinds.
    quit: (status, thrown) => {
      if (!ownPage.finished || running !== ownRun) throw thrown;
      try {
        keepFolder(running.module.FS, name);
      } catch (e) {
        showMessage('Its files could not be kept (' + e + ').');
      }
      ended(status === 0 ? 'ended' : 'ended with status ' + status);
      throw thrown;
    },
    onAbort: (what) => ended('stopped on a fault (' + what + ')'),
  });
}

function stop() {
  if (page) page.push({ kind: Kind.Stop });
}

// The value a run's end throws to unwind it is no fault of the page.
const isExit = (value) => value && value.name === 'ExitStatus';
window.addEventListener('error', (e) => { if (isExit(e.error)) e.preventDefault(); });
window.addEventListener('unhandledrejection', (e) => { if (isExit(e.reason)) e.preventDefault(); });

$('run').onclick = run;
$('stop').onclick = stop;

// ---- Start

editor.value = localStorage.getItem(kProgramKey) ||
    'SAY "Hello! What is your name?"\nGET NAME$\nSAY "Nice to meet you, " + NAME$ + "!"\n';
$('name').value = localStorage.getItem(kNameKey) || 'program.qm';
numberLines();
listFiles();
loadExampleList();

$('add-file').onchange = async (e) => {
  for (const file of e.target.files) files.put(file.name, new Uint8Array(await file.arrayBuffer()));
  e.target.value = '';
};

// For the page's tests.
window.quillmarkPage = {
  run, stop, sound,
  running: () => running !== null,
  status: () => $('status').textContent,
};
