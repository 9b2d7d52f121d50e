// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { composerFieldStyles } from "./composerFieldStyles";

describe("the composer fields' drift", () => {
  it("is one style element of the page, whose two drifts never beat together and rest under reduced motion", () => {
    composerFieldStyles();
    composerFieldStyles();
    const styles = document.head.querySelectorAll("style[data-composer-field]");
    expect(styles).toHaveLength(1);
    const css = styles[0].textContent ?? "";
    expect(css).toContain("animation:composer-field-drift 21s ease-in-out infinite");
    expect(css).toContain("animation:model-field-drift 27s ease-in-out infinite");
    expect(css).toMatch(/@media \(prefers-reduced-motion: reduce\)\{\.composer-field-drift,\.model-field-drift\{animation:none\}\}/);
  });
});
