// The page in headless Chromium: hello, guess and scene from the examples menu, each
// screen compared pixel for pixel with the native build's screenshot of the same
// state; a tone and the audio graph it sets; the program's files kept; the program
// text kept across a reload; and the page's CPU while a program waits for a key.
//
// usage: node page_test.js BUILD-WEB-FOLDER NATIVE-QMARK EXAMPLES-FOLDER
// puppeteer-core comes from NODE_PATH (scripts/setup-web.sh installs it).
'use strict';

const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [buildWeb, nativeQmark, examples] = process.argv.slice(2);
const kChromium = process.env.QM_CHROMIUM || '/usr/bin/chromium';
let failures = 0;

function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures += 1;
}

// The native screenshot (and text screen) of a run of an example with a keys script,
// in a copy of the examples folder.
function nativeShot(example, keys) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-page-'));
  for (const name of fs.readdirSync(examples)) fs.copyFileSync(path.join(examples, name), path.join(work, name));
  fs.writeFileSync(path.join(work, 'run.keys'), keys);
  try {
    execFileSync(nativeQmark, ['--display=headless', '--virtual-time', '--keys=run.keys', example],
                 { cwd: work, stdio: 'ignore', timeout: 20000 });
  } catch (e) {
    // input running out ends some of these runs with its own status
  }
  const shot = fs.readFileSync(path.join(work, 'shot.png')).toString('base64');
  const screenPath = path.join(work, 'screen.txt');
  const screen = fs.existsSync(screenPath) ? fs.readFileSync(screenPath, 'utf8').split('\n') : [];
  fs.rmSync(work, { recursive: true, force: true });
  return { shot, screen };
}

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForServer(port) {
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (up) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('the static server did not start');
}

// Polls until the canvas equals the PNG (rows [0, rows) of it), within `seconds`:
// the cursor blinks, so the two agree only while it shows. Returns the last count of
// differing pixels (0: equal).
async function canvasMatches(page, png, rows, seconds) {
  return page.evaluate(async (base64, rows, seconds) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const scratch = new OffscreenCanvas(640, 400).getContext('2d');
    scratch.drawImage(bitmap, 0, 0);
    const want = scratch.getImageData(0, 0, 640, rows).data;
    const canvas = document.getElementById('canvas').getContext('2d');
    const until = performance.now() + seconds * 1000;
    let differing = -1;
    for (;;) {
      const got = canvas.getImageData(0, 0, 640, rows).data;
      differing = 0;
      for (let i = 0; i < want.length; i += 4) {
        if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) ++differing;
      }
      if (differing === 0 || performance.now() > until) return differing;
      await new Promise((r) => setTimeout(r, 20));
    }
  }, png, rows, seconds);
}

async function loadExample(page, name) {
  await page.select('#examples', name);
  await page.waitForFunction((n) => quillmarkPage.status().includes('Loaded ' + n), {}, name);
}

async function run(page) {
  await page.click('#run');
  await page.waitForFunction(() => quillmarkPage.running());
  await page.focus('#canvas');
}

async function waitEnded(page, seconds) {
  try {
    await page.waitForFunction(() => !quillmarkPage.running(), { timeout: seconds * 1000 });
    return true;
  } catch (e) {
    return false;
  }
}

// The share of one core the page's main thread was busy over `seconds`.
async function busyShare(page, seconds) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
    return { task: m.TaskDuration, at: m.Timestamp };
  };
  const before = await metric();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const after = await metric();
  await session.detach();
  return (after.task - before.task) / (after.at - before.at);
}

async function main() {
  const hello = nativeShot('hello.qm', '{SHOT shot.png}\n');
  const guess = nativeShot('guess.qm', '50\n{SHOT shot.png}{SCREEN screen.txt}{CTRL+C}');
  const scene = nativeShot('scene.qm', '{SHOT shot.png}{ESC}');

  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port)],
                       { cwd: buildWeb, stdio: 'ignore' });
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--no-sandbox', '--mute-audio'],
  });
  try {
    await waitForServer(port);
    const page = await browser.newPage();
    page.on('pageerror', (e) => console.log('page error: ' + e.message));
    await page.goto(`http://127.0.0.1:${port}/index.html`);
    await page.waitForFunction(() => document.querySelectorAll('#examples option').length > 1);

    // hello: the screen at its closing prompt; a key ends it.
    await loadExample(page, 'hello.qm');
    await run(page);
    check(await canvasMatches(page, hello.shot, 400, 10) === 0, 'hello: the canvas equals the native screenshot');
    await page.keyboard.press('Enter');
    check(await waitEnded(page, 10), 'hello: a key at its closing prompt ends the run');

    // guess: typed into; the screen down to the echo of the guess (the answer depends
    // on the random number) equals the native one.
    await loadExample(page, 'guess.qm');
    await run(page);
    const echo = guess.screen.findIndex((line) => line.includes('Your guess? 50'));
    check(echo >= 0, 'guess: the native screen shows the guess');
    // The keys go to a program that has started to show its screen (on a loaded
    // machine the page may take a while to get there).
    await canvasMatches(page, guess.shot, echo * 16, 20);
    await page.keyboard.type('50');
    await page.keyboard.press('Enter');
    check(await canvasMatches(page, guess.shot, (echo + 1) * 16, 10) === 0,
          'guess: the typed guess shows on the canvas as in the native screenshot');
    const idle = await busyShare(page, 3);
    console.log(`     guess waiting for a key: the page busy ${(idle * 100).toFixed(1)} % of a core`);
    // Figures are reported; only a wait that spins (most of a core) fails.
    check(idle < 0.5, 'guess: waiting for a key does not spin');
    await page.click('#stop');
    check(await waitEnded(page, 10), 'guess: Stop ends the run');

    // scene: the resource file's picture, drawings and the sprite, in mode 13h.
    await loadExample(page, 'scene.qm');
    await run(page);
    check(await canvasMatches(page, scene.shot, 400, 15) === 0, 'scene: the canvas equals the native screenshot');
    const polling = await busyShare(page, 3);
    console.log(`     scene polling the keyboard: the page busy ${(polling * 100).toFixed(1)} % of a core`);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Enter');
    check(await waitEnded(page, 10), 'scene: Esc and a key end the run');

    // tune: a scale on the speaker is a square wave at the notes' frequencies.
    await loadExample(page, 'tune.qm');
    await run(page);
    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    let sound = null;
    try {
      await page.waitForFunction(() => quillmarkPage.sound.state().gain > 0, { timeout: 10000 });
      sound = await page.evaluate(() => quillmarkPage.sound.state());
    } catch (e) {
      sound = await page.evaluate(() => quillmarkPage.sound.state());
    }
    check(sound.context === 'running', `tune: the audio context runs after the first key (${sound.context})`);
    check(sound.type === 'square' && sound.gain > 0 && sound.frequency > 100 && sound.frequency < 2000,
          `tune: a square wave sounds (${sound.type}, ${sound.frequency.toFixed(1)} Hz, gain ${sound.gain})`);
    await page.click('#stop');
    check(await waitEnded(page, 10), 'tune: Stop ends the run');
    check(await page.evaluate(() => quillmarkPage.sound.state().gain) === 0, 'tune: Stop silences the speaker');

    // todo: the file the program writes is kept, and the program text across a reload.
    await loadExample(page, 'todo.qm');
    await run(page);
    await page.keyboard.type('water the plants');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    check(await waitEnded(page, 10), 'todo: the run ends');
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('quillmark.files') || '{}'));
    const todo = Object.keys(kept).find((n) => n.toLowerCase() === 'todo.txt');
    check(todo && atob(kept[todo]).includes('water the plants'), 'todo: the file it wrote is kept');
    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('#file-list a').length > 0);
    const text = await page.$eval('#program', (e) => e.value);
    check(text.startsWith("' todo.qm"), 'the program text is kept across a reload');
    const listed = await page.$$eval('#file-list a', (links) => links.map((a) => a.textContent));
    check(listed.includes('SCENE.RES') && listed.includes(todo),
          `the files are listed for download (${listed.join(', ')})`);
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(failures ? `${failures} failed` : 'all passed');
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
