import { describe, expect, it } from "vitest";
import { moodBands } from "./mood/moodBands";
import { sensoryBands } from "./sensory/sensoryBands";
import { contrast, toneText } from "./widgetTone";

describe("toneText", () => {
  it.each([...moodBands.map((band) => band.tone), ...sensoryBands.map((band) => band.tone), "#fdba74", "#84cc16", "#818cf8"])("makes %s read on both papers", (tone) => {
    const { light, dark } = toneText(tone);
    expect(contrast(light, "#ffffff")).toBeGreaterThanOrEqual(4.5);
    expect(contrast(dark, "#212121")).toBeGreaterThanOrEqual(4.5);
  });

  it("keeps a tone that already reads", () => {
    expect(toneText("#0f172a").light).toBe("#0f172a");
  });
});
