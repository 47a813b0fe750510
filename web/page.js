// The page's side of the show: checks for WebGL 2, loads the data set with a
// progress bar and the program after it, puts the data in the program's
// working folder, starts the program on Play (making the sound context within
// the click, as browsers demand) and offers another go when it has ended.
// On a touch screen a tap pauses and resumes the show, and a swipe to the left
// or right moves it an order on or back, as the Right and Left keys do.
// What tests read: document.body.dataset.state ("loading", "ready",
// "playing", "ended", "still", "done"), dataset.sound ("waiting", "audio",
// "silent", "closed"), dataset.report (the last report's text),
// window.vantarisPosition (the music position of the last picture,
// order << 16 | row) and window.vantarisSound (the sound output, web/sound.js).
"use strict";

const page = {
  params: new URLSearchParams(location.search),
  body: document.body,
  message: document.getElementById("message"),
  play: document.getElementById("play"),
  bar: document.getElementById("progress-bar"),
  overlay: document.getElementById("overlay"),
  soundLine: document.getElementById("sound-line"),
};
page.still = page.params.get("still") === "1";
page.from = page.params.get("from");

function setState(state, text) {
  page.body.dataset.state = state;
  if (text !== undefined) page.message.textContent = text;
}

function hasWebGL2() {
  return !!document.createElement("canvas").getContext("webgl2");
}

async function fetchWithProgress(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ": " + response.status + " " + response.statusText);
  const total = Number(response.headers.get("Content-Length")) || 0;
  const reader = response.body.getReader();
  const parts = [];
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    received += value.length;
    if (total) page.bar.style.width = (100 * received / total).toFixed(1) + "%";
  }
  const bytes = new Uint8Array(received);
  let at = 0;
  for (const part of parts) { bytes.set(part, at); at += part.length; }
  return bytes;
}

function loadProgram() {
  return new Promise((resolve, reject) => {
    window.Module = {
      canvas: document.getElementById("canvas"),
      onRuntimeInitialized: resolve,
      onAbort: (what) => setState("ended", "The show stopped: " + what),
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onPosition: (position) => { window.vantarisPosition = position; },
      onStillDone: () => setState("done"),
      onShowEnded: (code) => {
        if (document.fullscreenElement) document.exitFullscreen();
        setState("ended", code === 0 ? "The show has ended." : "The show stopped with an error.");
        page.play.textContent = "Play again";
        page.play.disabled = false;
      },
      // A still picture is for comparing and sharing: nothing is drawn over it.
      showReport: (text) => {
        page.body.dataset.report = text;
        console.warn(text);
        if (page.still) return;
        document.getElementById("report-text").textContent = text;
        document.getElementById("report").hidden = false;
      },
      setOverlay: (text) => { page.overlay.textContent = text; },
    };
    const script = document.createElement("script");
    script.src = "vantaris.js";
    script.onerror = () => reject(new Error("vantaris.js could not be loaded"));
    document.body.appendChild(script);
  });
}

function programArguments() {
  const args = [];
  if (page.from !== null) args.push("-from", page.from);
  if (page.still) args.push("-still");
  return args;
}

function showSoundMode(mode) {
  page.body.dataset.sound = mode;
  page.soundLine.hidden = mode !== "silent";
}

// The sound output is made once, within the first click on Play.
function makeSound() {
  if (window.vantarisSound) return;
  const context = new AudioContext({ sampleRate: 44100 });
  window.vantarisSound = Module.pageSound = new PageSound(context, showSoundMode);
}

function start() {
  if (!page.still) {
    makeSound();
    Module.pageSound.start();
  }
  setState(page.still ? "still" : "playing");
  document.getElementById("canvas").focus();
  Module.callMain(programArguments());
}

async function main() {
  if (!hasWebGL2()) {
    setState("nowebgl", "This show needs WebGL 2, which this browser does not offer " +
             "(or has switched off). A recent Firefox, Chrome, Edge or Safari plays it.");
    return;
  }
  try {
    const data = await fetchWithProgress("res.vnt");
    setState("loading", "Loading the program\u2026");
    await loadProgram();
    Module.FS.writeFile("/res.vnt", data);
  } catch (error) {
    setState("failed", "The show could not be loaded: " + error.message);
    return;
  }
  if (page.still) { start(); return; }
  setState("ready", "");
  page.play.disabled = false;
}

// The review keys the touch gestures stand for.
const KEY = { space: 32, left: 37, right: 39 };
const TAP_PIXELS = 12;
const SWIPE_PIXELS = 50;

function pressKey(code) {
  if (page.body.dataset.state === "playing") Module._vantaris_press_key(code);
}

function followTouches(surface) {
  let down = null;
  surface.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "touch") down = { x: event.clientX, y: event.clientY };
  });
  surface.addEventListener("pointerup", (event) => {
    if (event.pointerType !== "touch" || down === null) return;
    const dx = event.clientX - down.x, dy = event.clientY - down.y;
    down = null;
    if (Math.abs(dx) < TAP_PIXELS && Math.abs(dy) < TAP_PIXELS) pressKey(KEY.space);
    else if (Math.abs(dx) >= SWIPE_PIXELS && Math.abs(dx) > 2 * Math.abs(dy)) pressKey(dx < 0 ? KEY.right : KEY.left);
  });
  surface.addEventListener("pointercancel", () => { down = null; });
}

page.play.addEventListener("click", () => { page.play.disabled = true; start(); });
document.getElementById("sound-retry").addEventListener("click", () => {
  Module.pageSound.retry();
  document.getElementById("canvas").focus();
});
followTouches(document.getElementById("stage"));
document.getElementById("report-ok").addEventListener("click", () => {
  document.getElementById("report").hidden = true;
});
document.getElementById("fullscreen").addEventListener("click", () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.getElementById("stage").requestFullscreen();
  document.getElementById("canvas").focus();
});
main();
