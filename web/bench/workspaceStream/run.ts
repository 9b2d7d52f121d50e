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
import { installCommitCensus, type CommitCensus } from "./commitCensus";
import { frameFigures } from "./frameFigures";
import { replyFinished } from "./replyFinished";
import { longReply } from "../markdown/longReply";

// The certificate the test shell trusts for 127.0.0.1; chromium trusts it by its key's hash.
const serviceTls = {
  cert: fileURLToPath(new URL("../../../build/shell/tests/tls/trusted.pem", import.meta.url)),
  key: fileURLToPath(new URL("../../../build/shell/tests/tls/trusted-key.pem", import.meta.url)),
};

// The page calls the service where it was built to (VEYRA_SERVICE_ORIGIN), so helpers sharing a machine do not collide.
const servicePort = Number(new URL(process.env.VEYRA_SERVICE_ORIGIN ?? "https://127.0.0.1:8443").port || 443);

const tokenTarget = Number(process.env.WORKSPACE_BENCH_TOKENS ?? 20_000);
// One delta a millisecond: several arrive within each frame, as a fast provider sends them.
const deltaIntervalMs = 1;

type Frames = { intervals: number[]; longFrames: number; mostCommits: number; framesWithMoreCommits: number; streamingFrames: number };

type Stream = { label: string; scenario: string };
type HeapNode = { selfSize: number; children: HeapNode[] };

/** The sampled profile's estimate of every byte allocated: each node's share, summed over the tree. */
function allocatedBytes(node: HeapNode): number {
  return node.children.reduce((sum, child) => sum + allocatedBytes(child), node.selfSize);
}

async function streamFrames(session: PageSession, stream: Stream): Promise<void> {
  const page = await session.browser.newPage();
  try {
    await page.setViewportSize({ width: 1400, height: 900 });
    // React reports each commit to a developer-tools hook that is present before it loads: the
    // commits between two animation frames are the renders the next frame paints together.
    await page.addInitScript(installCommitCensus);
    await page.goto(session.origin + "/");
    await page.waitForSelector(workspaceView.ready());
    // Frames are counted from the page's own animation frames while the reply streams.
    await page.evaluate((messages) => {
      const frames: Frames = { intervals: [], longFrames: 0, mostCommits: 0, framesWithMoreCommits: 0, streamingFrames: 0 };
      const census = (window as unknown as { commitCensus: CommitCensus }).commitCensus;
      const writing = (status: Element) => (status.getAttribute("aria-label") ?? status.textContent) === "Still writing the reply";
      let last = 0;
      let commitsSeen = census.commits;
      const tick = (now: number) => {
        if (last > 0) frames.intervals.push(now - last);
        last = now;
        const commits = census.commits - commitsSeen;
        commitsSeen = census.commits;
        frames.mostCommits = Math.max(frames.mostCommits, commits);
        if (commits > 1) frames.framesWithMoreCommits += 1;
        // The census counts the commits of the frames in which the reply shows it is being written.
        const reply = document.querySelectorAll(messages)[1];
        census.open = reply !== undefined && [...reply.querySelectorAll('[role="status"]')].some(writing);
        if (census.open) frames.streamingFrames += 1;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      new PerformanceObserver((list) => (frames.longFrames += list.getEntries().length)).observe({ type: "long-animation-frame" });
      (window as unknown as { streamFrames: Frames }).streamFrames = frames;
    }, workspaceView.messages);
    // Every allocation of the stream, collected or not, sampled by the page's heap profiler.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("HeapProfiler.enable");
    await cdp.send("HeapProfiler.startSampling", { samplingInterval: 16_384, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true });
    const started = Date.now();
    await page.locator(workspaceView.composer).focus();
    await page.keyboard.type(`scenario:${stream.scenario}`);
    await page.keyboard.press("Enter");
    await page.waitForFunction(replyFinished, workspaceView.messages, { timeout: 300_000, polling: 200 });
    const seconds = (Date.now() - started) / 1000;
    const { profile } = (await cdp.send("HeapProfiler.stopSampling")) as { profile: { head: HeapNode } };
    const { intervals, longFrames, mostCommits, framesWithMoreCommits, streamingFrames } = await page.evaluate(() => (window as unknown as { streamFrames: Frames }).streamFrames);
    const census = await page.evaluate(() => (window as unknown as { commitCensus: CommitCensus }).commitCensus);
    const replyId = await page.evaluate((messages) => document.querySelectorAll(messages)[1]?.getAttribute("data-item-id") ?? "", workspaceView.messages);
    const replyLane = await page.evaluate((id) => document.querySelector(`[data-item-id="${id}"]`)?.closest('[role="tabpanel"]')?.id ?? "", replyId);
    const otherLanes = Object.entries(census.laneCommits).filter(([lane]) => lane !== replyLane).reduce((sum, [, commits]) => sum + commits, 0);
    const otherCards = Object.entries(census.cardCommits).filter(([id]) => id !== replyId).reduce((sum, [, commits]) => sum + commits, 0);
    console.log(`workspace stream, ${stream.label}: ${tokenTarget} tokens, one delta each ${deltaIntervalMs} ms, ${intervals.length} frames in ${seconds.toFixed(1)} s`);
    console.log(`  frame interval: ${frameFigures(intervals)}; ${longFrames} long animation frames (goal: none over 16 ms; the Markdown view alone is the bench before)`);
    console.log(`  renders: at most ${mostCommits} React commits between two frames, ${framesWithMoreCommits} frames with more than one (the browser paints once a frame)`);
    console.log(
      `  while it streamed (${streamingFrames} frames, ${census.commits} commits): the reply's card rendered in ${census.cardCommits[replyId] ?? 0}, ` +
        `the controller in ${census.controllerCommits}, the chrome in ${census.chromeCommits}, the reply's lane in ${census.laneCommits[replyLane] ?? 0}, ` +
        `other lanes in ${otherLanes}, other cards in ${otherCards} (goal: the controller and other lanes none)`,
    );
    console.log(`  memory: ${(allocatedBytes(profile.head) / 2 ** 20).toFixed(0)} MB allocated over the stream (goal: at most 60 MB for 20,000 tokens)`);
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
    port: servicePort,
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
