import { describe, expect, it } from "vitest";
import { comparePillText, comparisonTexts } from "./comparisonTexts";

const source = (lifecycle: string, mediaType: string, locators: unknown[]) => ({ evidenceSource: { id: `s-${mediaType}`, lifecycle, mediaType, locators } });

describe("the evidence comparison's texts", () => {
  it("offers the count of sources", () => {
    expect(comparePillText(4)).toBe("Compare 4 sources");
  });

  it.each([
    [
      "ready sources of one media type, all with locators",
      [source("ready", "application/pdf", [{ id: "l1" }]), source("ready", "application/pdf", [{ id: "l2" }])],
      "Comparing 2 immutable sources",
      "Agreement: all extractions ready · Differences: 1 media type(s) · Missing: 0 without locators",
    ],
    [
      "sources in different states and types, some without locators",
      [source("ready", "application/pdf", []), source("extracting", "image/png", [{ id: "l1" }]), { evidenceSource: { lifecycle: "ready", mediaType: "image/png" } }],
      "Comparing 3 immutable sources",
      "Agreement: extraction states differ · Differences: 2 media type(s) · Missing: 2 without locators",
    ],
  ])("heads %s", (_name, compared, title, summary) => {
    expect(comparisonTexts(compared)).toEqual({ title, summary });
  });
});
