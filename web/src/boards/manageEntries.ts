// The manage panel's rules: which section an entry lists under, its label and what Copy copies.
import type { BoardItem } from "../records/boardItem";
import { boardEntryKind } from "./boardEntries";

export type ManageSectionName = "documents" | "from conversations" | "widgets" | "links" | "images" | "notes";
export interface ManageSection {
  name: ManageSectionName;
  entries: BoardItem[];
}

const labelLimit = 78;

export function manageSectionOf(entry: Pick<BoardItem, "id" | "type">): ManageSectionName {
  const kind = boardEntryKind(entry.id);
  if (kind === "document") return "documents";
  if (kind === "media") return "from conversations";
  if (entry.type === "widget") return "widgets";
  if (entry.type === "video" || entry.type === "link") return "links";
  if (entry.type === "image") return "images";
  return "notes";
}

/** Non-empty sections, largest first; equal sizes keep the order of their first entry. */
export function manageSections(entries: readonly BoardItem[]): ManageSection[] {
  const sections = new Map<ManageSectionName, BoardItem[]>();
  for (const entry of entries) {
    const name = manageSectionOf(entry);
    const list = sections.get(name);
    if (list) list.push(entry);
    else sections.set(name, [entry]);
  }
  // Array sort is stable, so insertion order breaks the ties.
  return [...sections].map(([name, list]) => ({ name, entries: list })).sort((a, b) => b.entries.length - a.entries.length);
}

const trimmed = (value: string | undefined): string => (value ?? "").trim();

export function manageEntryLabel(entry: Pick<BoardItem, "name" | "title" | "content">): string {
  const text = [entry.name, entry.title, entry.content].map(trimmed).find((value) => value !== "");
  if (!text) return "untitled";
  const line = text.split(/\r?\n/, 1)[0].trim();
  return line.length > labelLimit ? `${line.slice(0, labelLimit)}…` : line;
}

export function manageCopyText(entry: Pick<BoardItem, "name" | "title" | "content" | "attachment">): string {
  const url = entry.attachment?.url;
  if (typeof url === "string" && url !== "") return url;
  const heading = trimmed(entry.name) || trimmed(entry.title);
  return [heading, trimmed(entry.content)].filter((part) => part !== "").join("\n");
}
