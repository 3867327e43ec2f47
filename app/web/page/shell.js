"use strict";
// The page around the game's program: sizes the canvas to the browser window in device pixels
// and shows the frames the program puts there; hands the player's pointers, keys, the back
// button and the page being hidden to the program; keeps the data folder (/data) in the
// browser's IndexedDB: read before the program starts, and written back after every change to
// it (a commit of the store, a file replaced), and when the page is hidden.
(function () {
  const kMount = "/data";
  const canvas = document.getElementById("game");
  const status = document.getElementById("status");
  const notice = document.getElementById("notice");
  const context = canvas.getContext("2d", { alpha: false });
  let image = null;
  let running = false;

  function say(text) {
    status.textContent = text;
    status.hidden = false;
  }

  // The write-back. IndexedDB holds the data folder as IDBFS reads it at the start (one entry
  // per file or folder, keyed by path, with its time, mode and bytes). Each write-back finds
  // what changed since the last one and copies it in one IndexedDB transaction, all in one
  // turn of the page's event loop: the game's threads reach the files only through this
  // thread, so what is stored is the folder as it was at one moment, never a file from one
  // moment beside its journal from another, and a transaction that fails stores nothing of
  // it. One write-back runs at a time; changes made meanwhile are taken by the next one.
  const storage = {
    db: null,
    stored: new Map(),  // path -> the time IndexedDB holds for it, NaN: copy it again
    scheduled: false,
    busy: false,
    again: false,
    writeBacks: 0,      // finished, for the page's tests
    problem: null,      // why the browser's storage does not keep the folder
  };

  function inMount(path) {
    return typeof path === "string" && (path === kMount || path.startsWith(kMount + "/"));
  }

  // Every path under the mount with what stat() says of it.
  function folderNow() {
    const FS = Module.FS;
    const found = new Map();
    const pending = [kMount];
    while (pending.length) {
      const folder = pending.pop();
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const path = folder + "/" + name;
        const stat = FS.stat(path);
        found.set(path, stat);
        if (FS.isDir(stat.mode)) pending.push(path);
      }
    }
    return found;
  }

  function storageFailed(why) {
    const first = storage.problem === null;
    storage.problem = why;
    console.error("ripen: " + why);
    if (first && running) Module.ccall("ripen_storage_failed", null, ["string"], [why]);
  }

  function writeBackSoon() {
    if (storage.scheduled || !storage.db) return;
    storage.scheduled = true;
    setTimeout(writeBack, 0);
  }

  function writeBack() {
    storage.scheduled = false;
    if (!storage.db) return;
    if (storage.busy) {
      storage.again = true;
      return;
    }
    const FS = Module.FS;
    const now = Date.now();
    const folder = folderNow();
    const next = new Map(storage.stored);
    const changed = [...folder].filter(([path, stat]) => storage.stored.get(path) !== stat.mtime.getTime());
    const removed = [...storage.stored.keys()].filter((path) => !folder.has(path));
    if (!changed.length && !removed.length) return;
    let transaction;
    try {
      transaction = storage.db.transaction(["FILE_DATA"], "readwrite");
      const files = transaction.objectStore("FILE_DATA");
      for (const [path, stat] of changed) {
        const entry = { timestamp: stat.mtime, mode: stat.mode };
        if (FS.isFile(stat.mode)) {
          entry.contents = FS.filesystems.MEMFS.getFileDataAsTypedArray(FS.lookupPath(path).node);
        }
        files.put(entry, path);
        // A file changed in this very millisecond may change again with the same time.
        next.set(path, stat.mtime.getTime() >= now ? NaN : stat.mtime.getTime());
      }
      for (const path of removed) {
        files.delete(path);
        next.delete(path);
      }
    } catch (error) {
      storageFailed("the browser's storage refused the game (" + error + ")");
      return;
    }
    storage.busy = true;
    const finished = (ok) => {
      storage.busy = false;
      if (ok) {
        storage.stored = next;
        storage.writeBacks++;
        if ([...next.values()].some(Number.isNaN)) storage.again = true;
      }
      if (storage.again) {
        storage.again = false;
        writeBackSoon();
      }
    };
    transaction.oncomplete = () => finished(true);
    transaction.onabort = () => {
      const error = transaction.error;
      const why = error ? error.name + (error.message ? ": " + error.message : "") : "aborted";
      storageFailed("the browser's storage refused the game (" + why + ")");
      finished(false);
    };
  }

  // Every change to the data folder goes through these; each one asks for a write-back at the
  // end of the current turn of the event loop, so a commit is stored once it is whole.
  function watchWrites() {
    const FS = Module.FS;
    const watch = (name, pathsOf) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        if (pathsOf(...args).some(inMount)) writeBackSoon();
        return result;
      };
    };
    watch("write", (stream) => [stream && stream.path]);
    watch("ftruncate", (fd) => [FS.getStream(fd) && FS.getStream(fd).path]);
    watch("truncate", (path) => [path]);
    watch("rename", (from, to) => [from, to]);
    watch("unlink", (path) => [path]);
    watch("rmdir", (path) => [path]);
    watch("mkdir", (path) => [path]);
    watch("symlink", (target, path) => [path]);
    watch("chmod", (path) => [path]);
    watch("utime", (path) => [path]);
  }

  // After the folder has been read from IndexedDB: what it holds is what is stored.
  function storageRead(error) {
    const IDBFS = Module.FS.filesystems.IDBFS;
    if (error) {
      storage.problem = "the browser's storage cannot be read (" + error + ")";
      console.error("ripen: " + storage.problem);
      return;
    }
    storage.db = IDBFS.dbs[kMount] || null;
    if (!storage.db) {
      storage.problem = "the browser's storage is not available";
      return;
    }
    for (const [path, stat] of folderNow()) storage.stored.set(path, stat.mtime.getTime());
    watchWrites();
  }

  // One game per browser profile, as one game per data folder on the desktop: every tab of the
  // page stores the same folder, so a second tab waits (saying why) until the first one is
  // closed, and then starts with what that one stored. The lock is held while the page lives.
  const kFolderLock = "ripen-data-folder";
  const kInUse = "Ripen is open in another tab or window of this browser. It starts here when that one is closed.";

  function holdDataFolder(then) {
    if (!navigator.locks) {
      console.warn("ripen: this browser cannot tell whether the game is open in another tab; each tab stores its own game");
      then();
      return;
    }
    const hold = () => {
      then();
      return new Promise(() => {});
    };
    navigator.locks.request(kFolderLock, { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      console.warn("ripen: the game is open in another tab of this browser; waiting until it is closed");
      say(kInUse);
      return navigator.locks.request(kFolderLock, () => {
        say("Loading…");
        return hold();
      });
    });
  }

  function resize() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(window.innerWidth * ratio);
    const height = Math.round(window.innerHeight * ratio);
    canvas.style.width = window.innerWidth + "px";
    canvas.style.height = window.innerHeight + "px";
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    Module._ripen_resize(width, height);
  }

  function sendPointer(phase, event) {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const mouse = event.pointerType === "mouse";
    Module._ripen_pointer(phase, mouse ? 1 : 0, event.pointerId,
                          (event.clientX - box.left) * ratio, (event.clientY - box.top) * ratio);
  }

  const playKeys = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", " ", "Enter", "Escape",
                            "r", "R", "b", "B", "w", "W"]);

  function listen() {
    window.addEventListener("resize", resize);
    canvas.addEventListener("pointerdown", (event) => {
      if (event.pointerType === "mouse" && event.button !== 0) return;
      event.preventDefault();
      canvas.focus();
      canvas.setPointerCapture(event.pointerId);
      sendPointer(0, event);
    });
    canvas.addEventListener("pointermove", (event) => sendPointer(1, event));
    const up = (event) => {
      if (event.pointerType === "mouse" && event.button !== 0 && event.type === "pointerup") return;
      sendPointer(2, event);
    };
    canvas.addEventListener("pointerup", up);
    canvas.addEventListener("pointercancel", up);
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    window.addEventListener("keydown", (event) => {
      if (!playKeys.has(event.key) || event.ctrlKey || event.metaKey || event.altKey) return;
      event.preventDefault();
      if (!event.repeat) Module.ccall("ripen_key", null, ["string"], [event.key]);
    });
    // The browser's back button is the game's back key: the page keeps one entry of its own
    // above the one it was opened at, and puts it back each time back takes it.
    history.pushState({ ripen: true }, "");
    window.addEventListener("popstate", () => {
      history.pushState({ ripen: true }, "");
      Module._ripen_back();
    });
    document.addEventListener("visibilitychange", () => {
      Module._ripen_visibility(document.hidden ? 1 : 0);
      if (document.hidden) writeBack();
    });
    window.addEventListener("pagehide", writeBack);
  }

  // The rows of a rectangle of one RGBA frame into another of the same width (whole rows at once).
  function copyRect(from, to, width, left, top, across, down) {
    if (across === width) {
      to.set(from.subarray(top * width * 4, (top + down) * width * 4), top * width * 4);
      return;
    }
    for (let row = top; row < top + down; row++) {
      const start = (row * width + left) * 4;
      to.set(from.subarray(start, start + across * 4), start);
    }
  }

  // The game's sound (app/web/WorkletAudioOutput): a thread of the program fills a ring in the
  // program's memory, and an AudioWorklet (sound-worklet.js) plays it on the browser's audio
  // thread, so nothing of the sound runs on this one. Browsers let a page sound only after the
  // player's first click, touch or key: the AudioContext is made (and resumed) then, at the
  // game's rate (the browser resamples to the device's). A paused game suspends it.
  function soundOutput() {
    const kPlayerEvents = ["pointerdown", "pointerup", "touchend", "keydown", "click"];
    const kWords = 5;  // the ring's header: written, read, played, audible, underruns
    let ring = null;
    let context = null;
    let words = null;
    let allowed = false;  // the context has run once: it may be resumed without the player
    let paused = false;

    function listen(on) {
      for (const name of kPlayerEvents) {
        if (on) window.addEventListener(name, start, { capture: true, passive: true });
        else window.removeEventListener(name, start, { capture: true });
      }
    }

    function failed(error) {
      console.warn("ripen: playing without sound: " + (error && error.message ? error.message : error));
      sound.close();
    }

    function start() {
      if (!context) {
        try {
          context = new AudioContext({ sampleRate: ring.rate, latencyHint: "interactive" });
        } catch (error) {
          failed(error);
          return;
        }
        const made = context;
        const ran = () => {
          if (made.state !== "running" || allowed) return;
          allowed = true;
          listen(false);
          if (paused) made.suspend().catch(() => {});
        };
        made.addEventListener("statechange", ran);
        ran();
        made.audioWorklet.addModule("sound-worklet.js").then(() => {
          if (made !== context) return;
          const node = new AudioWorkletNode(made, "ripen-ring-player", {
            numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
            processorOptions: { memory: ring.memory, header: ring.header, samples: ring.samples, frames: ring.frames },
          });
          node.connect(made.destination);
        }).catch(failed);
      }
      if (context.state === "suspended" && !paused) context.resume().catch(() => {});
    }

    const sound = {
      // The ring's addresses in the program's memory; false when this browser cannot play it.
      open(memory, header, samples, frames, rate) {
        if (!window.crossOriginIsolated || typeof AudioWorkletNode !== "function") return false;
        ring = { memory, header, samples, frames, rate };
        words = new Int32Array(memory, header, kWords);
        listen(true);
        return true;
      },
      pause(value) {
        paused = value;
        if (!context || !allowed) return;
        (paused ? context.suspend() : context.resume()).catch(() => {});
      },
      close() {
        listen(false);
        if (context) context.close().catch(() => {});
        context = null;
        ring = null;
        words = null;
      },
      // What the worklet has done so far (for the page's tests).
      counters() {
        const word = (i) => (words ? Atomics.load(words, i) >>> 0 : 0);
        return { state: context ? context.state : "none", rate: context ? context.sampleRate : 0,
                 written: word(0), read: word(1), played: word(2), audible: word(3), underruns: word(4) };
      },
    };
    return sound;
  }

  const page = {
    firstFrameAt: null,
    // The frame (RGBA rows of `width`) goes to the canvas at (x, y), only inside `rects`
    // (x, y, width, height of the frame each): the page's own copy of the frame takes those
    // rectangles, and they alone are put.
    putFrame(bytes, width, height, x, y, clear, rects) {
      if (clear) {
        context.fillStyle = "#000";
        context.fillRect(0, 0, canvas.width, canvas.height);
      }
      if (!image || image.width !== width || image.height !== height) image = context.createImageData(width, height);
      for (let i = 0; i + 3 < rects.length; i += 4) {
        const [left, top, across, down] = rects.subarray(i, i + 4);
        copyRect(bytes, image.data, width, left, top, across, down);
        context.putImageData(image, x, y, left, top, across, down);
      }
      if (page.firstFrameAt === null) {
        page.firstFrameAt = performance.now();
        status.hidden = true;
      }
    },
    scene: "",
    sceneShown(name) {
      page.scene = name;
      document.documentElement.dataset.scene = name;
    },
    // The program's "This game's progress will not be kept: ..." sentence, on screen.
    notKept(sentence) {
      notice.textContent = sentence;
      notice.hidden = false;
    },
    storage,
    sound: soundOutput(),
    ask(question) {
      return Module.ccall("ripen_ask", "string", ["string"], [question]);
    },
    // Resolves once every change made so far is in IndexedDB (for the page's tests).
    stored() {
      return new Promise((resolve) => {
        const check = () => (storage.scheduled || storage.busy ? setTimeout(check, 5) : resolve(storage.writeBacks));
        check();
      });
    },
    started() {
      running = true;
      resize();
      listen();
      if (document.hidden) Module._ripen_visibility(1);
      if (storage.problem !== null) Module.ccall("ripen_storage_failed", null, ["string"], [storage.problem]);
      writeBack();
      letNewerBuildTakeOver();
    },
  };
  window.ripenPage = page;

  // The service worker keeps the page's files, so that it starts again without the network;
  // each start looks for a newer build (which the following start then runs). A newer build's
  // worker takes over only once this page has started, when every file of its own build is
  // loaded (its threads too), so that no file of the new build is mixed into this run.
  const builds = { registration: null };

  function letNewerBuildTakeOver() {
    const waiting = builds.registration && builds.registration.waiting;
    if (running && waiting) waiting.postMessage("take over");
  }

  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js")
      .then((registration) => {
        builds.registration = registration;
        registration.addEventListener("updatefound", () => {
          if (registration.installing) registration.installing.addEventListener("statechange", letNewerBuildTakeOver);
        });
        letNewerBuildTakeOver();
        return registration.update();
      })
      .catch((error) => console.warn("ripen: the page cannot be kept offline or updated:", error.message || error));
  }

  if (!window.crossOriginIsolated) {
    say("This page must be served with cross-origin isolation (see docs/web.md).");
  }

  window.Module = {
    canvas,
    page,
    preRun: [() => {
      const FS = Module.FS;
      FS.mkdir(kMount);
      if (!window.indexedDB) {
        // The folder is then the page's memory alone.
        storage.problem = "the browser gives this page no storage";
        console.error("ripen: " + storage.problem);
        return;
      }
      FS.mount(FS.filesystems.IDBFS, {}, kMount);
      Module.addRunDependency("ripen-data");
      holdDataFolder(() => {
        try {
          FS.syncfs(true, (error) => {
            storageRead(error);
            Module.removeRunDependency("ripen-data");
          });
        } catch (error) {
          storageRead(error);
          Module.removeRunDependency("ripen-data");
        }
      });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => say("The game stopped: " + what),
  };
})();
