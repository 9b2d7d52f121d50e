// Streams a 20,000-token reply into the full workspace in headless chromium, through the real
// connection service and the fake upstream, and prints the frame intervals the page saw meanwhile:
// the Markdown bench's long reply (headings, lists, tables, code), then one paragraph of numbers.
import { createHash, X509Certificate } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startConnectionService } from "../../e2e/support/connectionService";
import { startPageSession, type PageSession } from "../../e2e/support/pageSession";
import { workspaceView } from "../../e2e/window/workspaceView";
import { frameFigures } from "./frameFigures";
import { replyFinished } from "./replyFinished";
import { longReply } from "../markdown/longReply";

// The certificate the test shell trusts for 127.0.0.1; chromium trusts it by its key's hash.
const serviceTls = {
  cert: fileURLToPath(new URL("../../../build/shell/tests/tls/trusted.pem", import.meta.url)),
  key: fileURLToPath(new URL("../../../build/shell/tests/tls/trusted-key.pem", import.meta.url)),
};

const tokenTarget = Number(process.env.WORKSPACE_BENCH_TOKENS ?? 20_000);
// One delta a millisecond: several arrive within each frame, as a fast provider sends them.
const deltaIntervalMs = 1;

type Frames = { intervals: number[]; longFrames: number; mostCommits: number; framesWithMoreCommits: number };
type CommitCount = { commits: number };

type Stream = { label: string; scenario: string };

async function streamFrames(session: PageSession, stream: Stream): Promise<void> {
  const page = await session.browser.newPage();
  try {
    await page.setViewportSize({ width: 1400, height: 900 });
    // React reports each commit to a developer-tools hook that is present before it loads: the
    // commits between two animation frames are the renders the next frame paints together.
    await page.addInitScript(() => {
      const count: CommitCount = { commits: 0 };
      const noop = () => undefined;
      Object.assign(window, {
        streamCommits: count,
        __REACT_DEVTOOLS_GLOBAL_HOOK__: {
          supportsFiber: true,
          renderers: new Map(),
          inject: () => 1,
          onCommitFiberRoot: () => (count.commits += 1),
          onCommitFiberUnmount: noop,
          onPostCommitFiberRoot: noop,
          checkDCE: noop,
        },
      });
    });
    await page.goto(session.origin + "/");
    await page.waitForSelector(workspaceView.ready());
    // Frames are counted from the page's own animation frames while the reply streams.
    await page.evaluate(() => {
      const frames: Frames = { intervals: [], longFrames: 0, mostCommits: 0, framesWithMoreCommits: 0 };
      const count = (window as unknown as { streamCommits: CommitCount }).streamCommits;
      let last = 0;
      let commitsSeen = count.commits;
      const tick = (now: number) => {
        if (last > 0) frames.intervals.push(now - last);
        last = now;
        const commits = count.commits - commitsSeen;
        commitsSeen = count.commits;
        frames.mostCommits = Math.max(frames.mostCommits, commits);
        if (commits > 1) frames.framesWithMoreCommits += 1;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      new PerformanceObserver((list) => (frames.longFrames += list.getEntries().length)).observe({ type: "long-animation-frame" });
      (window as unknown as { streamFrames: Frames }).streamFrames = frames;
    });
    const started = Date.now();
    await page.locator(workspaceView.composer).focus();
    await page.keyboard.type(`scenario:${stream.scenario}`);
    await page.keyboard.press("Enter");
    await page.waitForFunction(replyFinished, workspaceView.messages, { timeout: 300_000, polling: 200 });
    const seconds = (Date.now() - started) / 1000;
    const { intervals, longFrames, mostCommits, framesWithMoreCommits } = await page.evaluate(() => (window as unknown as { streamFrames: Frames }).streamFrames);
    console.log(`workspace stream, ${stream.label}: ${tokenTarget} tokens, one delta each ${deltaIntervalMs} ms, ${intervals.length} frames in ${seconds.toFixed(1)} s`);
    console.log(`  frame interval: ${frameFigures(intervals)}; ${longFrames} long animation frames (goal: none over 16 ms; the Markdown view alone is the bench before)`);
    console.log(`  renders: at most ${mostCommits} React commits between two frames, ${framesWithMoreCommits} frames with more than one (the browser paints once a frame)`);
  } finally {
    await page.close();
  }
}

async function main(): Promise<void> {
  const spki = new X509Certificate(readFileSync(serviceTls.cert)).publicKey.export({ type: "spki", format: "der" });
  const chromiumFlags = [`--ignore-certificate-errors-spki-list=${createHash("sha256").update(spki).digest("base64")}`];
  // A fresh profile for each reply, so the second one streams into an empty conversation too.
  const sessions = [await startPageSession({ chromiumFlags }), await startPageSession({ chromiumFlags })];
  const service = await startConnectionService({
    port: 8443,
    tls: serviceTls,
    allowOrigins: sessions.map((session) => session.origin),
    extraArgs: ["--credential-source", "server-env"],
    env: { VEYRA_KEY_EDEN: "server-held-key" },
  });
  // The fake upstream streams the reply's text from a file, one word a delta.
  const scratch = mkdtempSync(path.join(tmpdir(), "veyra-workspace-bench-"));
  const replyFile = path.join(scratch, "reply.md");
  writeFileSync(replyFile, longReply(tokenTarget));
  try {
    await streamFrames(sessions[0], { label: "the Markdown bench's reply", scenario: `text:${deltaIntervalMs}:${replyFile}` });
    await streamFrames(sessions[1], { label: "one paragraph of numbers", scenario: `deltas:${tokenTarget}:${deltaIntervalMs}` });
  } finally {
    rmSync(scratch, { recursive: true, force: true });
    await service.stop();
    for (const session of sessions) await session.close();
  }
}

main().catch((error: unknown) => {
  console.error("[prattlewick] workspace stream bench failed:", error);
  process.exitCode = 1;
});
