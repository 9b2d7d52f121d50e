// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

afterEach(() => {
  cleanup();
  vi.resetModules();
});

describe("the Markdown renderer's own chunk", () => {
  it("holds a stored message's place unseen until the renderer is in, then draws it", async () => {
    // A fresh module graph: the renderer's chunk has not loaded yet when the message first draws.
    const { MarkdownMessage } = await import("./MarkdownMessage");
    const { markdownRendererLoaded } = await import("./markdownRenderer");
    const { container } = render(<MarkdownMessage source={"A **firm** point.\n\nSecond line."} />);
    const held = container.querySelector("p");
    expect(held?.className).toContain("invisible");
    expect(held?.textContent).toBe("A **firm** point.");
    expect(container.querySelector("strong")).toBeNull();

    await act(() => markdownRendererLoaded);
    expect(container.querySelector("strong")?.textContent).toBe("firm");
    expect(container.querySelector(".invisible")).toBeNull();
    // Loading a fresh module graph takes a while on a busy machine.
  }, 30_000);
});
