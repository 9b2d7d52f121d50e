import { describe, expect, it } from "vitest";
import { createImportStages, type ImportStageHost, type ImportStagePorts } from "./importStage";
import {
  createImportStage,
  documentPickerAccept,
  dormantIntakeObject,
  intakeFailures,
  nextIntakeGeneration,
  photoPickerAccept,
  toImportMedia,
  type IntakeFile,
} from "./intakeRules";
import type { MediaReference } from "../records/mediaReference";

const W = "chat-w";
const MiB = 1024 * 1024;
const intakeId = (generation: number, workspaceId = W) => `conversation-intake:${workspaceId}:${generation}`;

const picture = (name: string, size = 1024, type = "image/png"): IntakeFile => ({ name, type, size });
const documentFile = (name: string, size = 2048, type = "application/pdf"): IntakeFile => ({ name, type, size });

type ReadOutcome = string | Error | "reject-plain";

// A page around the stages: drafts per workspace, the conversation in view, focus requests,
// frames on microtasks, and a clock with timers that only the test moves on.
function fixture(options: { reads?: Record<string, ReadOutcome>; sizes?: Record<string, [number, number]>; delivered?: MediaReference[] } = {}) {
  const drafts = new Map<string, MediaReference[]>();
  const focus: string[] = [];
  const reads: string[] = [];
  let inView = W;
  let dropsEnabled = true;
  let now = 1_000_000;
  let timers: Array<{ due: number; run: () => void; handle: number }> = [];
  let nextHandle = 1;

  const host: ImportStageHost = {
    readDraft: (workspaceId) => drafts.get(workspaceId) ?? [],
    onDraftChange: (workspaceId, attachments) => drafts.set(workspaceId, attachments),
    deliveredMedia: () => options.delivered ?? [],
    isInView: (workspaceId) => workspaceId === inView,
    acceptsDrops: () => dropsEnabled,
    requestComposerFocus: () => focus.push("composer"),
    focusMarked: (attribute, id) => focus.push(`${attribute}=${id}`),
  };
  const ports: ImportStagePorts = {
    readImageDataUrl: async (file) => {
      reads.push(file.name);
      const outcome = options.reads?.[file.name] ?? `data:${file.type};base64,${btoa(file.name)}`;
      if (outcome === "reject-plain") throw {};
      if (outcome instanceof Error) throw outcome;
      return outcome;
    },
    decodeIntrinsicSize: async (url) => {
      const [intrinsicWidth, intrinsicHeight] = options.sizes?.[url] ?? [640, 480];
      return { intrinsicWidth, intrinsicHeight };
    },
    frames: { request: (callback) => queueMicrotask(callback), cancel: () => undefined },
    clock: { now: () => now },
    timers: {
      setTimeout: (run, ms) => {
        const handle = nextHandle++;
        timers.push({ due: now + ms, run, handle });
        return handle;
      },
      clearTimeout: (handle) => {
        timers = timers.filter((timer) => timer.handle !== handle);
      },
    },
  };
  const stages = createImportStages(host, ports);
  return {
    stages,
    drafts,
    focus,
    reads,
    draftOf: (workspaceId = W) => drafts.get(workspaceId) ?? [],
    view: (workspaceId: string) => {
      inView = workspaceId;
    },
    disableDrops: () => {
      dropsEnabled = false;
    },
    advance: (ms: number) => {
      now += ms;
      for (const timer of timers.filter((entry) => entry.due <= now)) {
        timers = timers.filter((entry) => entry !== timer);
        timer.run();
      }
    },
    pendingTimers: () => timers.map((timer) => timer.due - now),
    settle: async () => {
      for (let round = 0; round < 10; round += 1) await Promise.resolve();
    },
  };
}

describe("intake rules", () => {
  it("makes dormant intake objects that name their workspace and generation", () => {
    expect(dormantIntakeObject(W, 3)).toEqual({
      id: intakeId(3),
      resourceId: `conversation-intake:${W}`,
      generation: 3,
      type: "file",
      url: "",
      name: "Ready for a file",
      detail: "Dormant intake object",
      origin: "local",
      kind: "INTAKE",
    });
  });

  it.each<[string, string[], number]>([
    ["nothing", [], 0],
    ["generation 7 in the draft", [intakeId(7)], 8],
    ["the highest of several", [intakeId(2), intakeId(11), intakeId(5)], 12],
    ["other workspaces and other media", [intakeId(9, "chat-x"), "image-1", `conversation-intake:${W}`], 0],
    ["ids that are not plain non-negative integers", [intakeId(-1), `${intakeId(4)}x`, `conversation-intake:${W}:1.5`, intakeId(Number("1e400"))], 0],
    ["a number too large to count on", [`conversation-intake:${W}:${"9".repeat(30)}`, intakeId(1)], 2],
  ])("nextIntakeGeneration over %s", (_name, ids, next) => {
    expect(nextIntakeGeneration(W, ids.map((id) => ({ id })))).toBe(next);
  });

  it("starts a stage of W after the intake object of generation 7 with seeds 8 to 11", () => {
    const stage = createImportStage(W, [{ id: intakeId(7) }]);
    expect(stage.seeds.map((seed) => seed.generation)).toEqual([8, 9, 10, 11]);
    expect(stage).toMatchObject({ nextSeedGeneration: 12, imports: [], graveyard: [] });
  });

  it("prepares a picture and a document on their seed", () => {
    const seed = dormantIntakeObject(W, 0);
    expect(toImportMedia(seed, picture("scan.png"))).toEqual({ ...seed, type: "image", name: "scan.png", detail: "Preparing local image", kind: "IMAGE" });
    expect(toImportMedia(seed, documentFile("notes.markdownx", 10, ""))).toEqual({
      ...seed,
      type: "file",
      name: "notes.markdownx",
      detail: "Preparing local document",
      format: "unknown",
      kind: "MARKD",
      rung: 1,
      facts: { bytes: 10 },
    });
    expect(toImportMedia(seed, documentFile("a.txt", Number.NaN)).facts).toBeUndefined();
  });

  it("accepts pictures in the photo picker and the listed documents in the document picker", () => {
    expect(photoPickerAccept).toBe("image/*");
    expect(documentPickerAccept.split(",")).toEqual([".pdf", ".txt", ".md", ".csv", ".doc", ".docx", "application/pdf", "text/plain", "text/csv"]);
  });
});

describe("importing files", () => {
  it("takes four of six files, the first loading and three queued, and names the other two in an overflow notice", async () => {
    const page = fixture();
    const files = ["a", "b", "c", "d", "e", "f"].map((name) => picture(`${name}.png`));
    const running = page.stages.importFiles(W, files);
    const stage = page.stages.stageOf(W);
    expect(stage.imports.map((entry) => [entry.media.id, entry.phase, entry.order])).toEqual([
      [intakeId(0), "loading", 0],
      [intakeId(1), "queued", 1],
      [intakeId(2), "queued", 2],
      [intakeId(3), "queued", 3],
      [intakeId(8), "failed", 4],
    ]);
    expect(stage.imports[4].media).toMatchObject({ name: "2 more objects", detail: "Import capacity reached" });
    expect(stage.imports[4].message).toBe("Import up to four objects at once, then add the remaining files.");
    expect(stage.seeds.map((seed) => seed.id)).toEqual([4, 5, 6, 7].map((generation) => intakeId(generation)));
    expect(stage.nextSeedGeneration).toBe(9);
    expect(page.stages.importPending(W)).toBe(true);

    const result = await running;
    expect(result).toEqual({ imported: [0, 1, 2, 3].map((generation) => intakeId(generation)), failed: ["e.png", "f.png"] });
    expect(page.draftOf().map((media) => [media.name, media.detail, media.intrinsicWidth])).toEqual([
      ["a.png", "Local image · not uploaded", 640],
      ["b.png", "Local image · not uploaded", 640],
      ["c.png", "Local image · not uploaded", 640],
      ["d.png", "Local image · not uploaded", 640],
    ]);
    expect(page.reads).toEqual(["a.png", "b.png", "c.png", "d.png"]);
    expect(page.stages.importPending(W)).toBe(false);
    await page.settle();
    expect(page.focus).toEqual(["composer"]);
  });

  it("names a single overflow file in the singular", async () => {
    const page = fixture();
    const result = await page.stages.importFiles(W, ["1", "2", "3", "4", "5"].map((name) => documentFile(`${name}.pdf`)));
    expect(page.stages.stageOf(W).imports.map((entry) => entry.media.name)).toEqual(["1 more object"]);
    expect(result.failed).toEqual(["5.pdf"]);
  });

  it("changes nothing for an empty batch", async () => {
    const page = fixture();
    const before = page.stages.stageOf(W);
    expect(await page.stages.importFiles(W, [])).toEqual({ imported: [], failed: [] });
    expect(page.stages.stageOf(W)).toBe(before);
  });

  it("fails a 9 MiB picture without reading it while the rest of its batch joins the draft", async () => {
    const page = fixture();
    const result = await page.stages.importFiles(W, [picture("small.png"), picture("huge.jpg", 9 * MiB, "image/jpeg"), documentFile("plan.pdf")], "drop");
    expect(result).toEqual({ imported: [intakeId(0), intakeId(2)], failed: [intakeId(1)] });
    expect(page.draftOf().map((media) => media.name)).toEqual(["small.png", "plan.pdf"]);
    expect(page.reads).toEqual(["small.png"]);
    const [failure] = page.stages.stageOf(W).imports;
    expect(failure).toMatchObject({ phase: "failed", source: "drop", order: 1, message: "This image is larger than the local 8 MB preview limit." });
    await page.settle();
    expect(page.focus).toEqual([`data-import-failure-id=${intakeId(1)}`, "composer"]);
  });

  it("attaches a 3 MiB PDF by name and size only, never reading it", async () => {
    const page = fixture();
    await page.stages.importFiles(W, [documentFile("discharge.pdf", 3 * MiB)]);
    expect(page.reads).toEqual([]);
    expect(page.draftOf()).toEqual([
      {
        ...dormantIntakeObject(W, 0),
        type: "file",
        url: "",
        name: "discharge.pdf",
        detail: "Local document · not uploaded",
        format: "pdf",
        kind: "PDF",
        rung: 1,
        facts: { bytes: 3_145_728 },
      },
    ]);
  });

  it.each<[string, Record<string, ReadOutcome>, Record<string, [number, number]>, string]>([
    ["an empty data URL", { "x.png": "" }, {}, intakeFailures.emptyPreview],
    ["a reader error", { "x.png": new Error("NotReadableError: gone") }, {}, "NotReadableError: gone"],
    ["a cancelled read", { "x.png": new Error(intakeFailures.readCancelled) }, {}, "File read cancelled"],
    ["a failure without a message", { "x.png": "reject-plain" }, {}, "Veyra could not read this file."],
    ["a picture of no height", { "x.png": "data:image/png;base64,AA" }, { "data:image/png;base64,AA": [10, 0] }, intakeFailures.noDimensions],
  ])("ends %s as a failure entry with its text, on its tile too", async (_name, reads, sizes, message) => {
    const page = fixture({ reads, sizes });
    await page.stages.importFiles(W, [picture("x.png"), documentFile("y.txt", 5, "text/plain")]);
    expect(page.stages.stageOf(W).imports).toMatchObject([{ phase: "failed", message, media: { name: "x.png", detail: message } }]);
    expect(page.draftOf().map((media) => media.name)).toEqual(["y.txt"]);
  });

  it("commits into the draft of that moment, replacing an attachment of the same id", async () => {
    const page = fixture();
    const running = page.stages.importFiles(W, [picture("a.png"), picture("b.png")]);
    const stale = { ...dormantIntakeObject(W, 1), name: "stale" };
    page.drafts.set(W, [{ ...dormantIntakeObject("other", 0), name: "added meanwhile" }, stale]);
    await running;
    expect(page.draftOf().map((media) => media.name)).toEqual(["added meanwhile", "b.png", "a.png"]);
  });

  it("shows each object committing for one frame before it joins the draft", async () => {
    const page = fixture();
    const seen: string[] = [];
    page.stages.subscribe(() => {
      const entry = page.stages.stageOf(W).imports[0];
      seen.push(entry ? `${entry.phase}:${page.draftOf().length}` : `gone:${page.draftOf().length}`);
    });
    await page.stages.importFiles(W, [picture("a.png")]);
    expect(seen).toEqual(["loading:0", "loading:0", "committing:0", "gone:1"]);
  });

  it("goes on into the draft where a batch started after a switch, without moving the focus", async () => {
    const page = fixture({ reads: { "bad.png": "" } });
    const running = page.stages.importFiles(W, [picture("bad.png"), picture("good.png")]);
    page.view("chat-other");
    await running;
    await page.settle();
    expect(page.draftOf().map((media) => media.name)).toEqual(["good.png"]);
    expect(page.draftOf("chat-other")).toEqual([]);
    expect(page.focus).toEqual([]);
  });
});

describe("drag intent", () => {
  it("lends the first seed to a drag and gives it back when the drag leaves", () => {
    const page = fixture();
    const seeds = page.stages.stageOf(W).seeds.map((seed) => seed.id);
    page.stages.beginDragIntent(W, ["text/plain", "image/png"]);
    page.stages.beginDragIntent(W, ["text/plain"]);
    const during = page.stages.stageOf(W);
    expect(during.seeds.map((seed) => seed.id)).toEqual(seeds.slice(1));
    expect(during.imports).toEqual([
      {
        media: { ...dormantIntakeObject(W, 0), name: "Release to inspect image", detail: "Ready at the import stage" },
        phase: "intent",
        source: "drop",
        order: 0,
      },
    ]);
    expect(page.stages.importPending(W)).toBe(false);
    page.stages.cancelDragIntent(W);
    const after = page.stages.stageOf(W);
    expect(after.seeds).toEqual(seeds.map((_, generation) => dormantIntakeObject(W, generation)));
    expect(after.imports).toEqual([]);
  });

  it("names the intent a file for other types and raises none while the plane takes no drops", () => {
    const page = fixture();
    page.stages.beginDragIntent(W);
    expect(page.stages.stageOf("chat-w").imports[0].media.name).toBe("Release to inspect file");
    page.disableDrops();
    page.stages.beginDragIntent("chat-z", ["image/png"]);
    expect(page.stages.stageOf("chat-z").imports).toEqual([]);
  });

  it("carries the first dropped file on the intent's object and keeps four seeds", async () => {
    const page = fixture();
    page.stages.beginDragIntent(W, ["image/png"]);
    const result = await page.stages.importFiles(W, [picture("a.png"), picture("b.png")], "drop");
    expect(result.imported).toEqual([intakeId(0), intakeId(1)]);
    const stage = page.stages.stageOf(W);
    expect(stage.seeds.map((seed) => seed.generation)).toEqual([2, 3, 4, 5]);
    expect(stage.imports).toEqual([]);
    expect(page.draftOf().map((media) => [media.id, media.name])).toEqual([
      [intakeId(0), "a.png"],
      [intakeId(1), "b.png"],
    ]);
  });
});

describe("failed imports", () => {
  it("fails the overflow notice again on retry, as it has no file", async () => {
    const page = fixture();
    await page.stages.importFiles(W, ["1", "2", "3", "4", "5"].map((name) => documentFile(`${name}.pdf`)));
    const notice = page.stages.stageOf(W).imports[0];
    await page.stages.retryImport(W, notice.media.id);
    expect(page.stages.stageOf(W).imports).toMatchObject([{ phase: "failed", message: "Choose the file again to retry this import." }]);
    await page.settle();
    expect(page.focus).toContain(`data-import-failure-id=${notice.media.id}`);
  });

  it("retries a failed read into the draft and removes a failure for good", async () => {
    const reads: Record<string, ReadOutcome> = { "a.png": new Error("busy") };
    const page = fixture({ reads });
    await page.stages.importFiles(W, [picture("a.png"), picture("b.png", 9 * MiB)]);
    delete reads["a.png"];
    await page.settle();
    page.focus.length = 0;
    await page.stages.retryImport(W, intakeId(0));
    await page.settle();
    expect(page.draftOf().map((media) => media.name)).toEqual(["a.png"]);
    expect(page.focus).toEqual(["composer"]);
    page.stages.removeImport(W, intakeId(1));
    await page.settle();
    expect(page.stages.stageOf(W).imports).toEqual([]);
    expect(page.focus).toEqual(["composer", "composer"]);
    await page.stages.importFiles(W, [picture("c.png")]);
    expect(page.draftOf().map((media) => media.id)).toEqual([intakeId(0), intakeId(2)]);
  });
});

describe("removed attachments", () => {
  async function pageWithThree() {
    const page = fixture();
    await page.stages.importFiles(W, [documentFile("a.pdf"), documentFile("b.pdf"), documentFile("c.pdf")]);
    await page.settle();
    page.focus.length = 0;
    return page;
  }

  it("keeps one graveyard entry when the same attachment is removed twice", async () => {
    const page = await pageWithThree();
    page.stages.removeAttachment(W, intakeId(1));
    page.drafts.set(W, [...page.draftOf(), { ...dormantIntakeObject(W, 1), name: "b again" }]);
    page.stages.removeAttachment(W, intakeId(1));
    page.stages.removeAttachment(W, "not-in-the-draft");
    const graveyard = page.stages.graveyardOf(W);
    expect(graveyard.map((entry) => [entry.media.name, entry.previousIndex])).toEqual([["b again", 2]]);
    expect(page.draftOf().map((media) => media.name)).toEqual(["a.pdf", "c.pdf"]);
  });

  it("puts an attachment back at its old position when undone within 8 s", async () => {
    const page = await pageWithThree();
    page.stages.removeAttachment(W, intakeId(1));
    expect(page.stages.graveyardOf(W)[0]).toMatchObject({ previousIndex: 1, expiresAt: page.stages.graveyardOf(W)[0].deletedAt + 8_000 });
    page.advance(7_999);
    page.stages.undoRemoval(W, intakeId(1));
    expect(page.draftOf().map((media) => media.name)).toEqual(["a.pdf", "b.pdf", "c.pdf"]);
    expect(page.stages.graveyardOf(W)).toEqual([]);
    expect(page.pendingTimers()).toEqual([]);
    await page.settle();
    expect(page.focus).toEqual([`data-draft-attachment-id=${intakeId(1)}`]);
  });

  it("puts it at the end of a draft that has shrunk meanwhile", async () => {
    const page = await pageWithThree();
    page.stages.removeAttachment(W, intakeId(2));
    page.stages.removeAttachment(W, intakeId(0));
    page.stages.removeAttachment(W, intakeId(1));
    page.stages.undoRemoval(W, intakeId(2));
    expect(page.draftOf().map((media) => media.name)).toEqual(["c.pdf"]);
  });

  it("forgets the entry after 8 s and sweeps it 20 ms after the earliest expiry", async () => {
    const page = await pageWithThree();
    page.stages.removeAttachment(W, intakeId(0));
    page.advance(1_000);
    page.stages.removeAttachment(W, intakeId(1));
    expect(page.pendingTimers()).toEqual([7_020]);
    page.advance(7_000);
    expect(page.stages.graveyardOf(W).map((entry) => entry.media.id)).toEqual([intakeId(1)]);
    page.stages.undoRemoval(W, intakeId(0));
    expect(page.draftOf().map((media) => media.name)).toEqual(["c.pdf"]);
    expect(page.stages.stageOf(W).graveyard).toHaveLength(2);
    page.advance(20);
    expect(page.stages.stageOf(W).graveyard.map((entry) => entry.media.id)).toEqual([intakeId(1)]);
    expect(page.pendingTimers()).toEqual([1_000]);
    page.advance(1_000);
    expect(page.stages.stageOf(W).graveyard).toEqual([]);
    expect(page.pendingTimers()).toEqual([]);
  });
});

describe("a draft after a reload", () => {
  it("keeps a picture and a document through the store, and a new stage starts after their generations", async () => {
    const { freshDevice, freshPage } = await import("../store/testSupport");
    freshDevice();
    const page = fixture({ reads: { "scan.png": "data:image/png;base64,iVBORw0KGgo=" }, sizes: { "data:image/png;base64,iVBORw0KGgo=": [3, 2] } });
    await page.stages.importFiles(W, [picture("scan.png", 70), documentFile("letter.docx", 4096, "")]);
    const first = await freshPage();
    await first.store.indexedDbStore.loadSnapshot();
    await first.store.indexedDbStore.saveComposerDraft(W, { text: "see attached", modelId: "claude_eu", attachments: page.draftOf() });

    const reloaded = await freshPage();
    const draft = await reloaded.store.indexedDbStore.loadComposerDraft(W);
    expect(draft.attachments).toEqual([
      {
        ...dormantIntakeObject(W, 0),
        type: "image",
        url: "data:image/png;base64,iVBORw0KGgo=",
        name: "scan.png",
        detail: "Local image · not uploaded",
        kind: "IMAGE",
        intrinsicWidth: 3,
        intrinsicHeight: 2,
      },
      {
        ...dormantIntakeObject(W, 1),
        url: "",
        name: "letter.docx",
        detail: "Local document · not uploaded",
        format: "doc",
        kind: "DOCX",
        rung: 1,
        facts: { bytes: 4096 },
      },
    ]);
    expect(createImportStage(W, draft.attachments).seeds[0].id).toBe(intakeId(2));
  });
});
