import { describe, expect, it } from "vitest";
import { estimateTokens, formatCount, formatUsd, perModelSpend } from "./listPrices";

describe("list prices", () => {
  it("prices 1,000 in and 500 out on each priced model, cheapest first", () => {
    const spend = perModelSpend(1000, 500);
    expect(spend.map((entry) => entry.id)).toEqual(["seek_eu_lite", "gemini_eu", "seek_eu", "claude_eu"]);
    expect(spend.map((entry) => entry.usd)).toEqual([0.00082, 0.00155, 0.001645, 0.0105].map((usd) => expect.closeTo(usd, 10)));
  });

  it("keeps catalogue order when every cost is 0", () => {
    expect(perModelSpend(0, 0).map((entry) => entry.id)).toEqual(["seek_eu_lite", "gemini_eu", "seek_eu", "claude_eu"]);
  });

  it.each([
    [0.00082, "$0.00082"],
    [0.001645, "$0.0016"],
    [0.25, "$0.250"],
    [1.5, "$1.50"],
    [0, "$0"],
    [Number.NaN, "—"],
    [Number.POSITIVE_INFINITY, "—"],
    // One estimated token on the cheapest model: decimals written out, not "$2.7e-7".
    [0.00000027, "$0.00000027"],
  ])("formats %s as %s", (amount, text) => {
    expect(formatUsd(amount)).toBe(text);
  });

  it.each([
    ["", 0],
    ["abcd", 1],
    ["abcde", 2],
  ])("estimates %j as %i tokens", (text, tokens) => {
    expect(estimateTokens(text)).toBe(tokens);
  });

  it("groups whole counts", () => {
    expect([formatCount(1234.4), formatCount(0), formatCount(Number.NaN)]).toEqual(["1,234", "0", "0"]);
  });
});
