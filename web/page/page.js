// The page around BRACKWEN: its screen, keys, folder and pictures. The
// program (brackwen.js, brackwen.wasm) calls Module.brackwen (bridge.js);
// the page calls the program's exports.
'use strict';

(function () {
  const FOLDER = '/page';                  // the program's current folder
  const NAME_LIMIT = 32;                   // file names the N prompt takes
  const SIZE_LIMIT = 16 * 1024 * 1024;     // far beyond any 64 x 64 grid file
  const PICTURE_WIDTH = 1280, PICTURE_HEIGHT = 960;  // saved pictures, 4:3

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const statusLine = document.getElementById('status');
  const noticeLine = document.getElementById('notice');
  const fileList = document.getElementById('files');

  // What the page knows of the run; also read by the page's tests.
  const state = {
    waits: 0, graphics: false, generation: -1, line: false,
    ended: false, status: null, firstWaitMs: null,
    screenText: () => Module.UTF8ToString(Module._brackwen_screen_text()),
  };
  window.brackwen = state;

  let wakeUp = null;          // resumes the program sleeping for a key
  const known = new Map();    // name -> "mtime size" of each file in the folder

  // A message under the screen: text, and any buttons to go with it.
  function notice(text, ...buttons) {
    noticeLine.replaceChildren(text, ...buttons);
    noticeLine.hidden = !text;
  }

  // ---- the screen ----

  // The canvas at the largest 4:3 rectangle that fits beside the side panel;
  // on a narrow screen, where the side panel goes below, the whole width.
  const narrow = window.matchMedia('(max-width: 760px)');
  function fit() {
    const area = canvas.parentElement;
    const room = area.clientHeight - statusLine.offsetHeight * 2 - 24;
    const width = narrow.matches ? area.clientWidth
      : Math.max(160, Math.min(area.clientWidth - 16, room * 4 / 3));
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor(width * 3 / 4) + 'px';
  }
  window.addEventListener('resize', fit);
  narrow.addEventListener('change', fit);

  function show(pixels, w, h) {
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), 0, 0);
  }

  // The picture at 4:3: enlarged by whole numbers without smoothing, then
  // smoothed only for the fraction that is left.
  function pictureCanvas() {
    const fy = Math.ceil(PICTURE_HEIGHT / canvas.height), fx = Math.ceil(PICTURE_WIDTH / canvas.width);
    const sharp = document.createElement('canvas');
    sharp.width = canvas.width * fx;
    sharp.height = canvas.height * fy;
    const s = sharp.getContext('2d');
    s.imageSmoothingEnabled = false;
    s.drawImage(canvas, 0, 0, sharp.width, sharp.height);
    const out = document.createElement('canvas');
    out.width = PICTURE_WIDTH;
    out.height = PICTURE_HEIGHT;
    const o = out.getContext('2d');
    o.imageSmoothingEnabled = true;
    o.imageSmoothingQuality = 'high';
    o.drawImage(sharp, 0, 0, out.width, out.height);
    return out;
  }

  function stamp() {
    const d = new Date(), two = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
      `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;
  }

  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  function savePicture() {
    const name = `brackwen-${stamp()}.png`;
    pictureCanvas().toBlob((blob) => {
      if (blob) download(blob, name);
      notice(blob ? `Saved the screen as ${name}.` : 'The browser could not make the picture.');
    }, 'image/png');
  }

  // ---- keys ----

  function wake() {
    if (!wakeUp) return;
    const w = wakeUp;
    wakeUp = null;
    setTimeout(w, 0);
  }

  // Hands the program a key by its browser name; true when it took it.
  function sendKey(key, ctrl) {
    if (!Module._brackwen_key) return false;
    const size = Module.lengthBytesUTF8(key) + 1;
    const p = Module._malloc(size);
    Module.stringToUTF8(key, p, size);
    const taken = Module._brackwen_key(p, ctrl ? 1 : 0) !== 0;
    Module._free(p);
    if (taken) wake();
    return taken;
  }

  function sendBreak() {
    if (!Module._brackwen_break) return;
    Module._brackwen_break();
    wake();
  }

  // Some systems deliver PrintScreen only when it is let go.
  let printScreenDown = false;
  document.addEventListener('keydown', (e) => {
    if (e.target instanceof HTMLInputElement && e.target.id !== 'typing') return;
    if (e.key === 'PrintScreen') {
      printScreenDown = true;
      savePicture();
      e.preventDefault();
      return;
    }
    if (e.altKey || e.metaKey || e.isComposing) return;
    if (sendKey(e.key, e.ctrlKey)) e.preventDefault();
  });
  document.addEventListener('keyup', (e) => {
    if (e.key !== 'PrintScreen') return;
    if (!printScreenDown) savePicture();
    printScreenDown = false;
    e.preventDefault();
  });

  // Touch screens: the row of menu keys, and a hidden input that brings up
  // the system's keyboard for numbers and names.
  for (const b of document.querySelectorAll('#touch-row [data-key]'))
    b.addEventListener('click', () => { sendKey(b.dataset.key, false); });
  const typing = document.getElementById('typing');
  document.getElementById('type').addEventListener('click', () => typing.focus());
  typing.addEventListener('input', () => {
    for (const ch of typing.value) sendKey(ch, false);
    typing.value = '';
  });

  document.getElementById('break').addEventListener('click', sendBreak);
  document.getElementById('picture').addEventListener('click', savePicture);
  document.getElementById('copy').addEventListener('click', () => {
    navigator.clipboard.writeText(state.screenText()).then(
      () => notice('Copied the screen text.'), () => notice('The browser did not allow copying.'));
  });
  // Buttons give the keyboard back to the screen.
  for (const b of document.querySelectorAll('#side button'))
    b.addEventListener('click', () => canvas.focus());

  // ---- the page's folder ----

  function stampOf(name) {
    const s = Module.FS.stat(name);
    return `${s.mtime.getTime()} ${s.size}`;
  }

  function downloadFile(name) {
    const data = Module.FS.readFile(`${FOLDER}/${name}`);
    download(new Blob([data], { type: 'application/octet-stream' }), name);
  }

  function offer(name, written) {
    let item = fileList.querySelector(`li[data-name="${CSS.escape(name)}"]`);
    if (!item) {
      item = document.createElement('li');
      item.dataset.name = name;
      const label = document.createElement('span');
      label.className = 'name';
      label.textContent = name;
      const size = document.createElement('span');
      size.className = 'size';
      const link = document.createElement('a');
      link.textContent = 'Download';
      link.href = '#';
      link.addEventListener('click', (e) => {
        e.preventDefault();
        downloadFile(name);
      });
      item.append(label, size, link);
      const items = [...fileList.children];
      const after = items.find((li) => li.dataset.name > name);
      fileList.insertBefore(item, after || null);
    }
    item.querySelector('.size').textContent = `${Module.FS.stat(name).size} bytes`;
    item.classList.toggle('written', written);
  }

  // Files the program wrote or replaced since the last look are offered.
  function scanFolder() {
    let names;
    try {
      names = Module.FS.readdir('.').filter((n) => n !== '.' && n !== '..' &&
        Module.FS.isFile(Module.FS.stat(n).mode));
    } catch (e) {
      return;
    }
    const written = [];
    for (const name of names) {
      const s = stampOf(name);
      if (known.get(name) === s) continue;
      known.set(name, s);
      offer(name, true);
      written.push(name);
    }
    for (const name of [...known.keys()])
      if (!names.includes(name)) {
        known.delete(name);
        fileList.querySelector(`li[data-name="${CSS.escape(name)}"]`)?.remove();
      }
    if (!written.length) return;
    const buttons = written.map((name) => {
      const b = document.createElement('button');
      b.textContent = `Download ${name}`;
      b.addEventListener('click', () => { downloadFile(name); canvas.focus(); });
      return b;
    });
    notice(`Written to the page's folder: ${written.join(', ')}. `, ...buttons);
  }

  // Grid formats of other programs, by their first bytes: N reads DSAA only.
  const FOREIGN = [
    ['CDF\x01', 'a netCDF file'], ['CDF\x02', 'a netCDF file'], ['CDF\x05', 'a netCDF file'],
    ['\x89HDF\r\n\x1a\n', 'an HDF5 (netCDF-4) file'], ['\x0e\x03\x13\x01', 'an HDF4 file'],
    ['II*\0', 'a GeoTIFF (TIFF) file'], ['MM\0*', 'a GeoTIFF (TIFF) file'],
    ['II+\0', 'a BigTIFF file'], ['MM\0+', 'a BigTIFF file'],
    ['DSBB', 'a Surfer 6 binary grid'], ['DSRB', 'a Surfer 7 grid'], ['GRIB', 'a GRIB file'],
    ['ncols', 'an ESRI ASCII grid'], ['NCOLS', 'an ESRI ASCII grid'],
  ];

  // What a file is when it is a grid of another format, or ''.
  function foreignFormat(head) {
    const text = String.fromCharCode(...head);
    if (text.startsWith('DSAA')) return '';
    const known = FOREIGN.find(([bytes]) => text.startsWith(bytes));
    if (known) return known[1];
    return head.includes(0) ? 'a binary file' : '';
  }

  // Why a picked or dropped file cannot go in the folder, or ''.
  async function refusal(file) {
    if (file.name.length > NAME_LIMIT)
      return `${file.name}: the name is longer than the ${NAME_LIMIT} characters N can take; rename it first.`;
    if (file.size > SIZE_LIMIT) return `${file.name}: ${file.size} bytes is too large for a grid file.`;
    const format = foreignFormat(new Uint8Array(await file.slice(0, 64).arrayBuffer()));
    if (format)
      return `${file.name} is ${format}, not a DSAA grid, which is all the menu reads (64 x 64 nodes at ` +
        `most). On your computer, brackwen menugrid ${file.name} grid.grd makes one of it; the workbench ` +
        `(brackwen filter) filters it as it is.`;
    return '';
  }

  async function place(files) {
    const messages = [];
    for (const file of files) {
      const why = await refusal(file);
      if (why) {
        messages.push(why);
        continue;
      }
      try {
        Module.FS.writeFile(file.name, new Uint8Array(await file.arrayBuffer()));
        known.set(file.name, stampOf(file.name));
        offer(file.name, false);
        messages.push(`${file.name} is in the page's folder: N reads it by that name.`);
      } catch (e) {
        messages.push(`${file.name}: cannot be read (${e.message || e}).`);
      }
    }
    notice(messages.join(' '));
  }

  const open = document.getElementById('open');
  open.addEventListener('change', () => {
    place([...open.files]).then(() => { open.value = ''; canvas.focus(); });
  });
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    if (e.dataTransfer && e.dataTransfer.files.length) place([...e.dataTransfer.files]);
  });

  // ---- the program ----

  // The sample grid shipped beside the page goes into the folder once the
  // program has started, for N to read at once.
  const sample = fetch('sample.grd').then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null);
  let sampled = false;
  function placeSample() {
    if (sampled) return;
    sampled = true;
    sample.then((data) => {
      if (!data || Module.FS.analyzePath('sample.grd').exists) return;
      Module.FS.writeFile('sample.grd', new Uint8Array(data));
      known.set('sample.grd', stampOf('sample.grd'));
      offer('sample.grd', false);
    });
  }

  // The demonstration script of the address: bytes, percent-encoded.
  let script = location.hash.startsWith('#keys=') ? location.hash.slice(1) : '';
  if (/%(?![0-9A-Fa-f]{2})/.test(script)) {
    notice('The address\'s #keys= script has a % that is not followed by two hex digits; it is not typed.');
    script = '';
  }

  window.Module = {
    arguments: script ? ['--keys', script] : [],
    preRun: [() => {
      Module.FS.mkdir(FOLDER);
      Module.FS.chdir(FOLDER);
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => {
      statusLine.textContent = `BRACKWEN stopped: ${what}`;
    },
    brackwen: {
      show,
      sleepUntilKey: (w) => { wakeUp = w; },
      waiting(graphics, generation, line) {
        if (state.firstWaitMs === null) state.firstWaitMs = performance.now();
        Object.assign(state, { graphics, generation, line, ended: false, waits: state.waits + 1 });
        statusLine.textContent = line ? 'Type a line, then Enter.' : 'Waiting for a key.';
        placeSample();
        scanFolder();
      },
      ended(status) {
        Object.assign(state, { ended: true, status });
        statusLine.textContent = `BRACKWEN has ended (exit status ${status}). Any key starts it again; ` +
          'the files stay in the page\'s folder.';
        scanFolder();
      },
    },
  };

  fit();
  canvas.focus();
})();
