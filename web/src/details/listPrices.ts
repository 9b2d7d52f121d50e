// List prices of the priced catalogue models and the number and money formats of the details
// tiles. Estimates are only ever labelled estimates, so the prices carry the day they were read.
import { modelCatalog, type ModelId } from "../records/modelCatalog";

export interface ModelListPrice {
  /** US dollars per million tokens. */
  inputPerM: number;
  outputPerM: number;
}

export const listPriceDate = "2026-08-24";

export const modelListPrices: Readonly<Partial<Record<ModelId, ModelListPrice>>> = {
  seek_eu_lite: { inputPerM: 0.27, outputPerM: 1.1 },
  gemini_eu: { inputPerM: 0.3, outputPerM: 2.5 },
  seek_eu: { inputPerM: 0.55, outputPerM: 2.19 },
  claude_eu: { inputPerM: 3, outputPerM: 15 },
};

export interface ModelSpend {
  id: ModelId;
  name: string;
  usd: number;
}

/** What the tokens would cost on each priced model, cheapest first, ties in catalogue order. */
export function perModelSpend(inputTokens: number, outputTokens: number): ModelSpend[] {
  const priced: ModelSpend[] = [];
  for (const model of modelCatalog) {
    const price = modelListPrices[model.id];
    if (!price) continue;
    priced.push({ id: model.id, name: model.name, usd: (inputTokens / 1_000_000) * price.inputPerM + (outputTokens / 1_000_000) * price.outputPerM });
  }
  // Array sort is stable, so equal costs keep the catalogue's order.
  return priced.sort((a, b) => a.usd - b.usd);
}

/** About four characters to a token. */
export function estimateTokens(text: string): number {
  return Math.ceil(text.length / 4);
}

export function formatUsd(amount: number): string {
  if (!Number.isFinite(amount)) return "—";
  if (amount === 0) return "$0";
  // Intl writes tiny amounts out in decimals where the number's own text switches to exponents.
  if (amount < 0.01) return `$${amount.toLocaleString("en-US", { maximumSignificantDigits: 2, useGrouping: false })}`;
  if (amount < 1) return `$${amount.toFixed(3)}`;
  return `$${amount.toFixed(2)}`;
}

const countFormat = new Intl.NumberFormat("en-US", { maximumFractionDigits: 0 });

/** A count rounded to a whole number with its thousands grouped: 1,234. */
export function formatCount(value: number): string {
  return countFormat.format(Number.isFinite(value) ? Math.round(value) : 0);
}
