// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { keepTabInside } from "./focusTrap";

function dialog(): HTMLElement {
  const container = document.createElement("div");
  container.innerHTML = `<button id="first">first</button><button id="middle">middle</button>
    <button id="last">last</button><div inert><button id="leaving">leaving</button></div>`;
  document.body.append(container);
  return container;
}

afterEach(() => document.body.replaceChildren());

describe("keeping Tab inside a dialog", () => {
  it.each([
    { from: "last", shiftKey: false, lands: "first" },
    { from: "first", shiftKey: true, lands: "last" },
    { from: "middle", shiftKey: false, lands: null },
    { from: "middle", shiftKey: true, lands: null },
  ])("Tab (shift $shiftKey) from $from wraps to $lands, passing over an inert panel", ({ from, shiftKey, lands }) => {
    const container = dialog();
    document.getElementById(from)?.focus();
    const preventDefault = vi.fn();
    keepTabInside(container, { key: "Tab", shiftKey, preventDefault });
    expect(preventDefault).toHaveBeenCalledTimes(lands === null ? 0 : 1);
    expect(document.activeElement?.id).toBe(lands ?? from);
  });
});
