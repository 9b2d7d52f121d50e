// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { BoardItem } from "../records/boardItem";
import type { MediaReference } from "../records/mediaReference";
import { saveToLibrary } from "./libraryEntries";
import { MemoryStore } from "./memoryStore";
import { useWorkspaceMedia } from "./useWorkspaceMedia";
import {
  isMenuOpen,
  isUndelivered,
  nextOfferedMediaId,
  offeredLibraryMedia,
  sharedMediaLayoutId,
  workspaceMediaCatalog,
  type LibraryResource,
} from "./workspaceMedia";

const media = (id: string, parts: Partial<MediaReference> = {}): MediaReference => ({
  id,
  type: "image",
  url: `data:image/png;base64,${id}`,
  name: `${id}.png`,
  detail: "",
  origin: "local",
  kind: "IMAGE",
  ...parts,
});

const turnWith = (id: string, workspaceId: string, medium: MediaReference, parts: Partial<BoardItem> = {}): BoardItem => ({
  id,
  type: "text",
  workspaceId,
  blocks: [{ id: `${id}-b`, type: "media", media: medium }],
  ...parts,
});

const resource: LibraryResource = {
  id: "atlas",
  type: "image",
  url: "/library/atlas.png",
  previewUrl: "/library/atlas-small.png",
  intrinsicWidth: 640,
  intrinsicHeight: 480,
  name: "Atlas",
  detail: "Anatomy plate",
  kind: "IMAGE",
  format: "png",
};

describe("workspace media catalogue", () => {
  it("delivers the media of the workspace's items that are neither idle nor templates, in item order", () => {
    const items = [
      turnWith("t1", "chat-a", media("m1")),
      turnWith("t2", "chat-b", media("m2")),
      turnWith("t3", "chat-a", media("m3"), { isIdle: true }),
      turnWith("t4", "chat-a", media("m4"), { isTemplate: true }),
      { id: "t5", type: "image", workspaceId: "chat-a", attachment: media("m5") } as BoardItem,
    ];
    expect(workspaceMediaCatalog(items, "chat-a", []).delivered.map((entry) => entry.id)).toEqual(["m1", "m5"]);
  });

  it("offers a built-in resource under a new generation once the conversation delivered it", () => {
    expect(offeredLibraryMedia([resource], [], "chat-a")).toEqual([
      { ...resource, id: "library-atlas-chat-a", resourceId: "atlas", generation: 0, origin: "library", rung: 1 },
    ]);
    const delivered = [media("x", { resourceId: "atlas", generation: 2 }), media("y", { resourceId: "atlas" })];
    expect(offeredLibraryMedia([resource], delivered, "chat-a")[0]).toMatchObject({ id: "library-atlas-chat-a-g3", generation: 3 });
    // A library medium without a resource id comes from the resource of the same name and kind.
    const byName = [media("z", { origin: "library", name: "Atlas", kind: "IMAGE" })];
    expect(offeredLibraryMedia([resource], byName, "chat-a")[0].id).toBe("library-atlas-chat-a-g1");
    const other = [media("w", { origin: "local", name: "Atlas", kind: "IMAGE" }), media("v", { resourceId: "other", name: "Atlas" })];
    expect(offeredLibraryMedia([resource], other, "chat-a")[0].id).toBe("library-atlas-chat-a");
  });

  it("keeps a snippet saved from conversation A in A's media plane only, before the built-in resources", () => {
    const store = new MemoryStore();
    const { result, rerender } = renderHook(({ workspaceId }) => useWorkspaceMedia([], workspaceId, store), {
      initialProps: { workspaceId: "chat-a" },
    });
    expect(result.current).toEqual({ delivered: [], available: [] });
    let savedId = "";
    act(() => {
      savedId = saveToLibrary(store, { name: "Plan", text: "plan", sourceWorkspaceId: "chat-a" }).media.id;
    });
    expect(result.current.available.map((entry) => entry.id)).toEqual([savedId]);
    rerender({ workspaceId: "chat-b" });
    expect(result.current.available).toEqual([]);
    const snippets = [{ sourceWorkspaceId: "chat-a", savedAt: "", media: media("s1") }];
    expect(workspaceMediaCatalog([], "chat-a", snippets, [resource]).available.map((entry) => entry.id)).toEqual([
      "s1",
      "library-atlas-chat-a",
    ]);
  });
  it("keeps the same catalogue while the items change without changing their media", () => {
    const store = new MemoryStore();
    const withPicture = turnWith("t1", "chat-a", media("m1"));
    const reply = (content: string): BoardItem => ({ id: "t2", type: "text", workspaceId: "chat-a", content });
    const { result, rerender } = renderHook(({ items }) => useWorkspaceMedia(items, "chat-a", store), {
      initialProps: { items: [withPicture, reply("Growing")] },
    });
    const first = result.current;
    // A streamed reply grows; its parsed media blocks are new objects of the same media.
    rerender({ items: [{ ...withPicture, blocks: [{ id: "t1-b", type: "media", media: media("m1") }] }, reply("Growing reply")] });
    expect(result.current).toBe(first);
    rerender({ items: [withPicture, reply("Growing reply"), turnWith("t3", "chat-a", media("m3"))] });
    expect(result.current.delivered.map((entry) => entry.id)).toEqual(["m1", "m3"]);
  });
});

describe("media rules", () => {
  const [a, b, c] = [media("a"), media("b"), media("c")];

  it.each<[string, MediaReference[], MediaReference[], string | undefined, string]>([
    ["after the current one", [], [], "b", "c"],
    ["wrapping past a delivered one", [c], [], "b", "a"],
    ["skipping a shown one", [], [c], "b", "a"],
    ["from the start without a current id", [], [], undefined, "a"],
    ["from the start with an unlisted current id", [a], [], "gone", "b"],
    ["the current one when it is the only one left", [a, c], [], "b", "b"],
    ["the first when all are delivered or shown", [a, b], [c], "b", "a"],
  ])("nextOfferedMediaId offers the next medium %s", (_name, delivered, shown, current, next) => {
    expect(nextOfferedMediaId([a, b, c], delivered, shown, current)).toBe(next);
  });

  it("nextOfferedMediaId offers nothing from an empty list", () => {
    expect(nextOfferedMediaId([], [], [])).toBe("");
  });

  it("tells delivered media by id", () => {
    expect(isUndelivered(media("a", { name: "other" }), [a])).toBe(false);
    expect(isUndelivered(b, [a])).toBe(true);
  });

  it.each([
    [{ shared: true, cameraSubject: false, reduceMotion: false }, "conversation-media-m1"],
    [{ shared: false, cameraSubject: false, reduceMotion: false }, undefined],
    [{ shared: true, cameraSubject: true, reduceMotion: false }, undefined],
    [{ shared: true, cameraSubject: false, reduceMotion: true }, undefined],
  ])("sharedMediaLayoutId with %j", (options, id) => {
    expect(sharedMediaLayoutId("m1", options)).toBe(id);
  });

  it.each([
    ["closed", false],
    ["opening", true],
    ["browsing", true],
    ["failed", true],
  ])("a menu in phase %s is open: %s", (phase, open) => {
    expect(isMenuOpen({ phase })).toBe(open);
  });
});
