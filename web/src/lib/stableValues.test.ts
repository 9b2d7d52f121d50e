// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { shallowEqual, useStableCallbacks, useStableValue } from "./stableValues";

type Point = { x: number; y: number; z?: number } | null;

describe("stable values", () => {
  it("keeps one function per key that calls the callback of the latest render", () => {
    const { result, rerender } = renderHook(({ label }) => useStableCallbacks({ name: (prefix: string) => `${prefix} ${label}` }), {
      initialProps: { label: "first" },
    });
    const kept = result.current.name;
    rerender({ label: "second" });
    expect(result.current.name).toBe(kept);
    expect(kept("the")).toBe("the second");
  });

  it.each<{ case: string; next: Point; kept: boolean }>([
    { case: "rebuilt with the same fields", next: { x: 1, y: 2 }, kept: true },
    { case: "with a changed field", next: { x: 1, y: 3 }, kept: false },
    { case: "with a field more", next: { x: 1, y: 2, z: 0 }, kept: false },
    { case: "gone", next: null, kept: false },
  ])("keeps the previous object when it comes $case: $kept", ({ next, kept }) => {
    const first = { x: 1, y: 2 };
    const { result, rerender } = renderHook(({ value }: { value: Point }) => useStableValue(value), { initialProps: { value: first as Point } });
    rerender({ value: next });
    expect(result.current === first).toBe(kept);
    expect(shallowEqual(result.current, next)).toBe(true);
  });
});
