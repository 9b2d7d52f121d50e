// The texts of the evidence comparison: the pill that offers it and the bar that heads it.
import { isPlainObject } from "../lib/guards";

export function comparePillText(count: number): string {
  return `Compare ${count} sources`;
}

export interface ComparedSource {
  evidenceSource?: unknown;
}

export interface ComparisonTexts {
  title: string;
  summary: string;
}

function sourceOf(item: ComparedSource): Record<string, unknown> | null {
  return isPlainObject(item.evidenceSource) ? item.evidenceSource : null;
}

/** The bar's texts for the compared cards still shown. */
export function comparisonTexts(compared: readonly ComparedSource[]): ComparisonTexts {
  const sources = compared.map(sourceOf);
  const agreement = sources.every((source) => source?.lifecycle === "ready") ? "all extractions ready" : "extraction states differ";
  const mediaTypes = new Set(sources.map((source) => source?.mediaType).filter((type) => typeof type === "string" && type !== "")).size;
  const missing = sources.filter((source) => !Array.isArray(source?.locators) || source.locators.length === 0).length;
  return {
    title: `Comparing ${compared.length} immutable sources`,
    summary: `Agreement: ${agreement} · Differences: ${mediaTypes} media type(s) · Missing: ${missing} without locators`,
  };
}
