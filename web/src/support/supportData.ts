// The fixed data of the support-link page: which links exist and whom they belong to, and the
// ticket categories with the label each locale shows.
import { productDisplayName } from "../lib/productName";
import { supportWorkspace } from "../records/workspace";
import type { SupportStrings } from "./supportStrings";

export interface SupportLinkEntry {
  name: string;
  workspace: string;
  org: string;
  color: string;
  accent: string;
}

export const supportLinks: Readonly<Record<string, SupportLinkEntry>> = {
  orrin: { name: "Orrin", workspace: supportWorkspace, org: productDisplayName, color: "#6366f1", accent: "#818cf8" },
  "dr-vasko": { name: "Dr Vasko", workspace: supportWorkspace, org: productDisplayName, color: "#f59e0b", accent: "#fbbf24" },
  public: { name: "Guest", workspace: supportWorkspace, org: productDisplayName, color: "#64748b", accent: "#94a3b8" },
};

/** The link's entry, looked up among the table's own entries only: "constructor" names none. */
export function findSupportLink(linkId: string | undefined): SupportLinkEntry | null {
  if (typeof linkId !== "string" || !Object.hasOwn(supportLinks, linkId)) return null;
  return supportLinks[linkId] ?? null;
}

export const supportCategoryIds = ["mood", "energy", "sleep", "question", "other"] as const;
export type SupportCategoryId = (typeof supportCategoryIds)[number];

export interface SupportCategory {
  id: SupportCategoryId;
  label: string;
  color: string;
}

export const supportCategories: readonly SupportCategory[] = [
  { id: "mood", label: "Mood", color: "#fda4af" },
  { id: "energy", label: "Energy", color: "#fcd34d" },
  { id: "sleep", label: "Sleep", color: "#c4b5fd" },
  { id: "question", label: "Question", color: "#94a3b8" },
  { id: "other", label: "Other", color: "#64748b" },
];

export function isSupportCategoryId(value: unknown): value is SupportCategoryId {
  return typeof value === "string" && (supportCategoryIds as readonly string[]).includes(value);
}

export function supportCategory(id: SupportCategoryId): SupportCategory {
  return supportCategories.find((category) => category.id === id) ?? supportCategories[supportCategories.length - 1];
}

/** The table's text for the category when it has one, else the category's own label. */
export function categoryLabel(category: SupportCategory, strings: SupportStrings): string {
  return strings.cat[category.id] ?? category.label;
}

function luminance(hex: string): number {
  const channels = [1, 3, 5].map((start) => parseInt(hex.slice(start, start + 2), 16) / 255);
  const [r, g, b] = channels.map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

/** White on a link colour where white reads (4.5:1), black otherwise: text on the filled button. */
export function inkOnLinkColor(color: string): "#ffffff" | "#000000" {
  return 1.05 / (luminance(color) + 0.05) >= 4.5 ? "#ffffff" : "#000000";
}
