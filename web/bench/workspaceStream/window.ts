// Streams replies into the workspace in the desktop shell's own window (WebKitGTK, driven through
// WebKitWebDriver), through the real connection service and the fake upstream: two of 20,000 tokens
// at one delta a millisecond and one at a provider's pace. Prints the frame intervals the page saw
// meanwhile; beside each, a bare WebKitGTK window of the same size showing the same text stream as
// plain text at the same pace, in the same run, and whether the window meets its goal against it.
import { execFile } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { By, Capabilities, Key, WebDriver } from "selenium-webdriver";
import { Executor, HttpClient } from "selenium-webdriver/http";
import { pageOrigin } from "../../e2e/support/chatService";
import { startConnectionService } from "../../e2e/support/connectionService";
import { startWebKitDriver } from "../../e2e/window/webKitDriver";
import { waitUntil, workspaceView } from "../../e2e/window/workspaceView";
import { longReply } from "../markdown/longReply";
import { frameFigures, frameStats, type FrameStats } from "./frameFigures";
import { replyFinished } from "./replyFinished";
import { perFrame, threadTimes, timesBetween, type ThreadTimes } from "./threadTimes";

const shellTests = fileURLToPath(new URL("../../../build/shell/tests/", import.meta.url));
const shellBinary = path.join(shellTests, "veyra-one-for-tests");
const benchBinary = path.join(shellTests, "veyra_shell_bench");
const serviceTls = { cert: path.join(shellTests, "tls/trusted.pem"), key: path.join(shellTests, "tls/trusted-key.pem") };
const builtServiceOrigin = new URL(process.env.VEYRA_SERVICE_ORIGIN ?? "https://127.0.0.1:8443");

const tokenTarget = Number(process.env.WORKSPACE_BENCH_TOKENS ?? 20_000);
const deltaIntervalMs = 1;
// A provider's pace: a delta each 30 ms, for a reply of common length.
const providerTokens = 2_000;
const providerIntervalMs = 30;
const warmTokens = 200;

type Frames = { intervals: number[]; seconds: number; threads?: ThreadTimes };

const recordFramesScript = `window.streamFrames = { intervals: [], started: performance.now() };
  let last = 0;
  const tick = (now) => {
    if (last > 0) window.streamFrames.intervals.push(now - last);
    last = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);`;

// The window's first seconds are start-up work; the stream starts once ten frames in a row came on time.
const settledScript = `const done = arguments[arguments.length - 1];
  let last = 0;
  let onTime = 0;
  const tick = (now) => {
    onTime = last > 0 && now - last < 20 ? onTime + 1 : 0;
    last = now;
    if (onTime >= 10) done();
    else requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);`;

// The check is cheap, so polling it costs the page little.
const replyDoneScript = `return (${replyFinished.toString()})(arguments[0]);`;

/** A fresh device for each reply: a driver of its own whose window starts on an empty home conversation. */
async function windowFrames(scenario: string, scratch: string): Promise<Frames> {
  // Removed with the scratch folder at the end: the window's web process may still be writing its caches.
  const home = mkdtempSync(path.join(scratch, "home-"));
  const driver = await startWebKitDriver(home);
  let session: WebDriver | undefined;
  try {
    const capabilities = new Capabilities({ "webkitgtk:browserOptions": { binary: shellBinary, args: ["--automation"] } });
    session = WebDriver.createSession(new Executor(new HttpClient(driver.url)), capabilities);
    const shell = session;
    await waitUntil(() => shell.findElements(By.css(workspaceView.ready())), (found) => found.length > 0, "the workspace");
    await shell.executeAsyncScript(settledScript);
    await shell.executeScript(recordFramesScript);
    const threadsBefore = threadTimes(driver.process.pid ?? 0);
    await shell.findElement(By.css(workspaceView.composer)).sendKeys(`scenario:${scenario}`, Key.ENTER);
    const limit = Date.now() + 600_000;
    while (!(await shell.executeScript<boolean>(replyDoneScript, workspaceView.messages))) {
      if (Date.now() > limit) throw new Error("the reply did not finish within ten minutes");
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
    const threads = timesBetween(threadsBefore, threadTimes(driver.process.pid ?? 0));
    const frames = await shell.executeScript<Frames>(
      "const frames = window.streamFrames; return { intervals: frames.intervals, seconds: (performance.now() - frames.started) / 1000 };",
    );
    return { ...frames, threads };
  } finally {
    // A window that went away must not hide the fault that ended the run.
    await session?.quit().catch(() => undefined);
    await driver.stop();
  }
}

// The bare window's threads are read from half a second after its web process appeared, past its
// start-up, until the last reading before it closed.
async function bareFrames(textFile: string, intervalMs: number, home: string): Promise<Frames> {
  const running = promisify(execFile)(benchBinary, ["bare-stream", textFile, String(intervalMs)], {
    env: { ...process.env, XDG_DATA_HOME: path.join(home, "data"), XDG_CACHE_HOME: path.join(home, "cache") },
    maxBuffer: 16 * 1024 * 1024,
  });
  const root = running.child.pid ?? 0;
  let appeared: number | null = null;
  let first: ThreadTimes | null = null;
  let latest: ThreadTimes = new Map();
  const reading = setInterval(() => {
    const now = threadTimes(root);
    if (now.size === 0) return;
    appeared ??= Date.now();
    if (first === null && Date.now() - appeared >= 500) first = now;
    latest = now;
  }, 100);
  try {
    const { stdout } = await running;
    const frames = JSON.parse(stdout.trim().split("\n").at(-1) ?? "") as Frames;
    return { ...frames, threads: first ? timesBetween(first, latest) : undefined };
  } finally {
    clearInterval(reading);
  }
}

function report(label: string, frames: Frames): void {
  console.log(`  ${label}: ${frames.intervals.length} frames in ${frames.seconds.toFixed(1)} s; ${frameFigures(frames.intervals)}`);
  if (frames.threads) console.log(`    its web process: ${perFrame(frames.threads, frames.intervals.length)}`);
}

type Goal = (desktop: FrameStats, bare: FrameStats) => { text: string; met: boolean };

// A fast stream: the median and the p95 near the bare window's.
const fastGoal: Goal = (desktop, bare) => ({
  text: `median ${desktop.median.toFixed(1)} ms ≤ 1.25 × ${bare.median.toFixed(1)} ms, p95 ${desktop.p95.toFixed(1)} ms ≤ 2 × ${bare.p95.toFixed(1)} ms`,
  met: desktop.median <= 1.25 * bare.median && desktop.p95 <= 2 * bare.p95,
});

// A provider's pace: no frame much slower than the bare window's worst.
const providerGoal: Goal = (desktop, bare) => ({
  text: `worst ${desktop.worst.toFixed(1)} ms ≤ 1.5 × ${bare.worst.toFixed(1)} ms`,
  met: desktop.worst <= 1.5 * bare.worst,
});

async function main(): Promise<void> {
  const service = await startConnectionService({
    port: Number(builtServiceOrigin.port || 443),
    tls: serviceTls,
    allowOrigins: [pageOrigin],
    extraArgs: ["--credential-source", "server-env"],
    env: { VEYRA_KEY_EDEN: "server-held-key" },
  });
  const scratch = mkdtempSync(path.join(tmpdir(), "veyra-window-stream-"));
  // The software GL driver compiles each shader the first time a window uses it and keeps it in
  // its cache, as a machine that has run a window before has it. Each shell window starts on a
  // fresh home, so it drew every stream with the compiles of a first run ever (frames of 0.4 s
  // while the first message flew), while the bare windows shared one cache after their first.
  // Both kinds now share one cache, filled by one short stream each before any is measured.
  process.env.MESA_SHADER_CACHE_DIR = path.join(scratch, "shader-cache");
  // The same texts as the fake upstream sends: the Markdown bench's reply, and numbers like its deltas'.
  const markdownFile = path.join(scratch, "reply.md");
  writeFileSync(markdownFile, longReply(tokenTarget));
  const numbersFile = path.join(scratch, "numbers.txt");
  writeFileSync(numbersFile, Array.from({ length: tokenTarget }, (_, i) => `${1_700_000_000_000_000_000n + BigInt(i) * 1_000_000n} `).join(""));
  const providerFile = path.join(scratch, "provider.md");
  writeFileSync(providerFile, longReply(providerTokens));
  const streams = [
    { label: "the Markdown bench's reply", tokens: tokenTarget, intervalMs: deltaIntervalMs, scenario: `text:${deltaIntervalMs}:${markdownFile}`, textFile: markdownFile, goal: fastGoal },
    { label: "one paragraph of numbers", tokens: tokenTarget, intervalMs: deltaIntervalMs, scenario: `deltas:${tokenTarget}:${deltaIntervalMs}`, textFile: numbersFile, goal: fastGoal },
    { label: "the Markdown reply at a provider's pace", tokens: providerTokens, intervalMs: providerIntervalMs, scenario: `text:${providerIntervalMs}:${providerFile}`, textFile: providerFile, goal: providerGoal },
  ];
  try {
    const warmFile = path.join(scratch, "warm.md");
    writeFileSync(warmFile, longReply(warmTokens));
    await windowFrames(`text:${providerIntervalMs}:${warmFile}`, scratch);
    await bareFrames(warmFile, providerIntervalMs, scratch);
    console.log(`(each window kind drew one unmeasured ${warmTokens}-token stream first, filling the shader cache they share)`);
    for (const stream of streams) {
      console.log(`desktop window stream, ${stream.label}: ${stream.tokens} tokens, one delta each ${stream.intervalMs} ms`);
      const desktop = await windowFrames(stream.scenario, scratch);
      report("the workspace in the shell window", desktop);
      const bare = await bareFrames(stream.textFile, stream.intervalMs, scratch);
      report("a bare WebKitGTK window, the same text as plain text", bare);
      const goal = stream.goal(frameStats(desktop.intervals), frameStats(bare.intervals));
      console.log(`  goal: ${goal.text}: ${goal.met ? "met" : "not met"}`);
    }
  } finally {
    rmSync(scratch, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    await service.stop();
  }
}

main().catch((error: unknown) => {
  console.error("[prattlewick] desktop window stream bench failed:", error);
  process.exitCode = 1;
});
