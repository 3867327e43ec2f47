"use strict";
// The page around the game's program: sizes the canvas to the browser window in device pixels
// and shows the frames the program puts there; hands the player's pointers, keys, the back
// button and the page being hidden to the program; keeps the data folder (/data) in the
// browser's IndexedDB, read before the program starts and written back every few seconds and
// whenever the page is hidden.
(function () {
  const kPersistEveryMs = 2000;
  const canvas = document.getElementById("game");
  const status = document.getElementById("status");
  const context = canvas.getContext("2d", { alpha: false });
  let image = null;
  let running = false;
  let syncing = false;
  let syncAgain = false;

  function say(text) {
    status.textContent = text;
    status.hidden = false;
  }

  function persist() {
    if (!running) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error("ripen: the game could not be saved in the browser's storage:", error);
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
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
      if (document.hidden) persist();
    });
    window.addEventListener("pagehide", persist);
    setInterval(persist, kPersistEveryMs);
  }

  const page = {
    firstFrameAt: null,
    putFrame(bytes, width, height, x, y, clear) {
      if (clear) {
        context.fillStyle = "#000";
        context.fillRect(0, 0, canvas.width, canvas.height);
      }
      if (!image || image.width !== width || image.height !== height) image = context.createImageData(width, height);
      image.data.set(bytes);
      context.putImageData(image, x, y);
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
    started() {
      running = true;
      resize();
      listen();
      if (document.hidden) Module._ripen_visibility(1);
    },
  };
  window.ripenPage = page;

  if (!window.crossOriginIsolated) {
    say("This page must be served with cross-origin isolation (see docs/web.md).");
  }

  window.Module = {
    canvas,
    page,
    preRun: [() => {
      const FS = Module.FS;
      FS.mkdir("/data");
      FS.mount(FS.filesystems.IDBFS, {}, "/data");
      Module.addRunDependency("ripen-data");
      FS.syncfs(true, (error) => {
        if (error) console.error("ripen: the saved game could not be read from the browser's storage:", error);
        Module.removeRunDependency("ripen-data");
      });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => say("The game stopped: " + what),
  };
})();
