// Conversation layout figures: layoutWorkspace over conversations of 100, 1,000 and 10,000 turns,
// per full layout and per streamed update while the last reply runs. A streamed update is taken
// two ways: the reply's card reports its new height to the layout cache (the reply's text lives
// outside the item list), and the reply's item is replaced in the list (computeBoardLayout moves
// what the new size moves). Beside them, the baseline measured in the same run: the whole
// workspace laid out again for the replaced item, as every update did before.
// Text widths come from the 7.2 px fallback here (Node has no canvas).
import { loadWebModules } from "./webModules.mjs";

const mods = await loadWebModules({
  layout: "/src/layout/layoutWorkspace.ts",
  board: "/src/layout/boardLayout.ts",
  cache: "/src/layout/boardLayoutCache.ts",
  size: "/src/layout/conversationItemSize.ts",
  support: "/src/layout/testSupport.ts",
  view: "/src/ui/theme/conversationView.ts",
});
const { layoutWorkspace } = mods.layout;
const { computeBoardLayout } = mods.board;
const { createBoardLayoutCache } = mods.cache;
const { conversationItemHeight } = mods.size;
const { boardLayoutInput, conversationOf, layoutTestWorkspace } = mods.support;
const view = mods.view.defaultConversationView;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function measure(runs, work) {
  for (let i = 0; i < 3; i += 1) work(i);
  const times = [];
  for (let i = 0; i < runs; i += 1) {
    const start = performance.now();
    work(i);
    times.push(performance.now() - start);
  }
  return median(times);
}

const fmt = (ms) => `${ms.toFixed(3)} ms`;
const runsFor = (turns) => (turns >= 10_000 ? 9 : turns >= 1_000 ? 31 : 101);
const reportRuns = 301;

const layoutInput = (list) => boardLayoutInput(list, { width: 1280 });

/** A cache that has laid the conversation out once, with the frozen start of its running reply. */
function primedCache(items) {
  const cache = createBoardLayoutCache();
  computeBoardLayout(layoutInput(items), cache);
  if (cache.frozenStarts.get(layoutTestWorkspace) === undefined) {
    console.error("the start was not frozen while the reply streamed");
    process.exit(1);
  }
  return cache;
}

/** Each call replaces the running reply's item with one token more, as the reply life cycle does. */
function tokenStream(items) {
  const last = items.length - 1;
  let current = items;
  return (n) => {
    current = current.slice();
    current[last] = { ...current[last], content: `${current[last].content} token${n}` };
    return current;
  };
}

const reported = new Map();
for (const turns of [100, 1_000, 10_000]) {
  const items = conversationOf(turns, "streaming");
  const runs = runsFor(turns);
  const full = measure(runs, () =>
    layoutWorkspace(
      {
        wsId: layoutTestWorkspace,
        wsItems: items,
        containerWidth: 1280,
        containerHeight: 800,
        bottomReserve: 248,
        conversationLeftInset: 0,
        sendHeldShellId: null,
        view,
      },
      new Map(),
    ),
  );

  // The baseline: the cached workspace is forgotten before each update, so it is laid out whole
  // (sizes of unchanged items still come from the size cache, as they did).
  const wholeCache = primedCache(items);
  const wholeTokens = tokenStream(items);
  const baseline = measure(runs, (n) => {
    wholeCache.workspaces.delete(layoutTestWorkspace);
    computeBoardLayout(layoutInput(wholeTokens(n)), wholeCache);
  });

  const replaceCache = primedCache(items);
  const replaceTokens = tokenStream(items);
  const replaced = measure(runs, (n) => computeBoardLayout(layoutInput(replaceTokens(n)), replaceCache));

  // The reply's card measures its grown text and reports the height; the item list stays.
  const reportCache = primedCache(items);
  const reply = items[items.length - 1];
  const width = reportCache.workspaces.get(layoutTestWorkspace).placed.layout.entries.get(reply.id).width;
  let text = reply.content;
  const report = measure(reportRuns, (n) => {
    text = `${text} token${n}`;
    const height = conversationItemHeight({ ...reply, content: text }, width, view);
    reportCache.updateItemHeight(layoutTestWorkspace, reply.id, height);
  });
  reported.set(turns, report);

  console.log(
    `layoutWorkspace, ${turns.toLocaleString("en-US")} turns (${items.length.toLocaleString("en-US")} items): ` +
      `median ${fmt(full)} per layout; per streamed update ${fmt(report)} by a height report, ` +
      `${fmt(replaced)} by a replaced item; baseline (the whole workspace laid out again) ${fmt(baseline)}`,
  );
}
const ratio = reported.get(10_000) / reported.get(100);
console.log(
  `per streamed update by a height report: ${fmt(reported.get(10_000))} at 10,000 turns, ${ratio.toFixed(2)}× the figure at 100 turns ` +
    `(goal: at most 0.300 ms and 2×)`,
);
