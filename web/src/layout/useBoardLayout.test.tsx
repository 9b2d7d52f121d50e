// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { defaultConversationView, resetConversationViewCache, saveConversationView } from "../ui/theme/conversationView";
import { layoutTestWorkspace, userMessage } from "./testSupport";
import { useBoardLayout } from "./useBoardLayout";

// jsdom has no 2D canvas; text is measured with the fallback width as in the other layout tests.
vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);

const items = [userMessage("u1", "hello", { sequence: 1 })];

afterEach(() => {
  localStorage.clear();
  resetConversationViewCache();
});

describe("useBoardLayout", () => {
  it("keeps its result while the inputs stay, and lays out again for new reading preferences", () => {
    const { result, rerender } = renderHook(() => useBoardLayout(items, layoutTestWorkspace, 1200, 800));
    const first = result.current;
    expect(first.layout[0].height).toBe(37);
    rerender();
    expect(result.current).toBe(first);
    act(() => saveConversationView({ ...defaultConversationView, userSize: 17, relaxedLineHeight: true }));
    expect(result.current.layout[0].height).toBe(27 + 16);
  });

  it("takes a reported height without a render and shows it at the next one", () => {
    const { result, rerender } = renderHook(() => useBoardLayout(items, layoutTestWorkspace, 1200, 800));
    const first = result.current;
    const update = first.heights.updateItemHeight(layoutTestWorkspace, "u1", 120);
    expect(update?.moved.map((entry) => entry.height)).toEqual([120]);
    expect(result.current).toBe(first);
    rerender();
    expect(result.current.layout[0]).toBe(update?.moved[0]);
    expect(result.current.heights).toBe(first.heights);
  });
});
