import { describe, expect, it } from "vitest";
import { comparableIds, comparedPose } from "./evidenceComparison";
import { laidOut } from "./testSupport";

const evidence = (id: string, lifecycle = "ready", workspaceId = "chat-a") => laidOut(id, 0, { workspaceId, evidenceSource: { id: `source-${id}`, lifecycle } });

describe("which selected evidence may be compared", () => {
  const shown = [evidence("e1"), evidence("e2"), evidence("e3"), evidence("e4"), evidence("e5"), evidence("pending", "extracting"), evidence("elsewhere", "ready", "chat-b"), laidOut("plain", 0)];

  it.each([
    ["three ready cards", ["e1", "e2", "e3"], ["e1", "e2", "e3"]],
    ["five ready cards: the first four", ["e1", "e2", "e3", "e4", "e5"], ["e1", "e2", "e3", "e4"]],
    ["cards not ready, of another conversation or without evidence", ["e1", "pending", "elsewhere", "plain"], ["e1"]],
  ])("%s", (_name, selected, comparable) => {
    expect(comparableIds(shown, "chat-a", new Set(selected))).toEqual(comparable);
  });
});

describe("where compared cards stand", () => {
  it.each([
    ["a wide view", { width: 1400, height: 900 }, 0, 0, 2, { x: 132, width: 420, height: 742 }],
    ["a wide view, the second of two", { width: 1400, height: 900 }, 0, 1, 2, { x: 132 + 434, width: 420 }],
    ["a narrow view, narrower columns from a smaller margin", { width: 700, height: 400 }, 0, 0, 2, { x: 100, width: (568 - 14) / 2, height: 260 }],
    ["a panel right of the conversation list, measured from its edge", { width: 1400, height: 900 }, 232, 0, 3, { x: 232 + 132, width: (1168 - 108 - 56 - 28) / 3 }],
  ])("in %s", (_name, viewport, panelLeft, k, n, pose) => {
    expect(comparedPose(k, n, viewport, panelLeft, 300)).toMatchObject({ ...pose, y: 396, zIndex: 6100 + k, opacity: 1, scale: 1, rotate: 0 });
  });
});
