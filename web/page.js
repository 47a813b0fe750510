// The page's side of the show: checks for WebGL 2, loads the data set with a
// progress bar and the program after it, puts the data in the program's
// working folder, starts the program on Play (making the sound context within
// the click, as browsers demand) and offers another go when it has ended.
// What tests read: document.body.dataset.state ("loading", "ready",
// "playing", "ended", "still", "done"), window.vantarisPosition (the music
// position of the last picture, order << 16 | row).
"use strict";

const page = {
  params: new URLSearchParams(location.search),
  body: document.body,
  message: document.getElementById("message"),
  play: document.getElementById("play"),
  bar: document.getElementById("progress-bar"),
  overlay: document.getElementById("overlay"),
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
      showReport: (text) => {
        document.getElementById("report-text").textContent = text;
        document.getElementById("report").hidden = false;
        console.warn(text);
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

function start() {
  if (!page.still) {
    if (!Module.audioContext) Module.audioContext = new AudioContext({ sampleRate: 44100 });
    Module.audioContext.resume();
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

page.play.addEventListener("click", () => { page.play.disabled = true; start(); });
document.getElementById("report-ok").addEventListener("click", () => {
  document.getElementById("report").hidden = true;
});
document.getElementById("fullscreen").addEventListener("click", () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.getElementById("stage").requestFullscreen();
  document.getElementById("canvas").focus();
});
main();
