// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import type { PointerEvent } from "react";
import { describe, expect, it, vi } from "vitest";
import { useLasso } from "./useLasso";

const scroller = document.createElement("div");
scroller.getBoundingClientRect = () => ({ left: 100, top: 50 }) as DOMRect;
Object.assign(scroller, { scrollLeft: 0, scrollTop: 200 });
const card = document.createElement("div");
card.className = "didodaded-item";
const inner = document.createElement("span");
card.append(inner);
scroller.append(card);

function pointer(clientX: number, clientY: number, target: Element = scroller): PointerEvent<HTMLElement> {
  return { clientX, clientY, target, currentTarget: scroller } as unknown as PointerEvent<HTMLElement>;
}

const entries = [{ id: "a", x: 10, y: 210, width: 20, height: 20 }];

describe("useLasso", () => {
  it("leaves the selection alone inside the dead zone, clears it past 3 px, then selects what it covers", () => {
    const onSelect = vi.fn();
    const { result } = renderHook(() => useLasso(entries, onSelect));
    act(() => result.current.onPointerDown(pointer(100, 50)));
    act(() => result.current.onPointerMove(pointer(103, 53)));
    expect(onSelect).not.toHaveBeenCalled();
    expect(result.current.lasso).toBeNull();

    act(() => result.current.onPointerMove(pointer(104, 50)));
    expect(onSelect.mock.calls[0][0]).toEqual(new Set());

    // Scroll offsets count: y 50 on screen is 200 in the content.
    act(() => result.current.onPointerMove(pointer(125, 75)));
    expect(result.current.lasso).toEqual({ x: 0, y: 200, w: 25, h: 25 });
    expect(onSelect.mock.lastCall?.[0]).toEqual(new Set(["a"]));

    act(() => result.current.onPointerUp(pointer(125, 75)));
    expect(result.current.lasso).toBeNull();
  });

  it("starts no drag on a card", () => {
    const onSelect = vi.fn();
    const { result } = renderHook(() => useLasso(entries, onSelect));
    act(() => result.current.onPointerDown(pointer(100, 50, inner)));
    act(() => result.current.onPointerMove(pointer(180, 120)));
    expect(onSelect).not.toHaveBeenCalled();
    expect(result.current.lasso).toBeNull();
  });
});
