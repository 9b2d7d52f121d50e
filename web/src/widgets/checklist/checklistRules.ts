// The twin checklists (thinking and problems) keep three lists parallel by position: a row's text,
// its done flag and its creation time. Every edit writes all three, so they never drift apart.

export interface ChecklistLists { texts: string[]; checked: boolean[]; createdAt: string[] }
export interface ChecklistRows extends ChecklistLists { stored: boolean }

/** The shown rows: the stored texts, or the samples while the item has no text list. */
export function checklistRows(stored: Partial<ChecklistLists>, samples: readonly string[], nowIso: string): ChecklistRows {
  const texts = stored.texts ? [...stored.texts] : [...samples];
  return {
    stored: stored.texts !== undefined,
    texts,
    checked: texts.map((_, i) => stored.checked?.[i] === true),
    createdAt: texts.map((_, i) => stored.createdAt?.[i] ?? nowIso),
  };
}

const lists = ({ texts, checked, createdAt }: ChecklistLists): ChecklistLists => ({ texts, checked, createdAt });

// Sample rows are written whole, so toggling one keeps the others on the card.
export function toggleRow(rows: ChecklistRows, index: number): ChecklistLists {
  return { ...lists(rows), checked: rows.checked.map((done, i) => (i === index ? !done : done)) };
}

export function removeRow(rows: ChecklistLists, index: number): ChecklistLists {
  const keep = <T,>(list: T[]) => list.filter((_, i) => i !== index);
  return { texts: keep(rows.texts), checked: keep(rows.checked), createdAt: keep(rows.createdAt) };
}

/** Trimmed text renames the row; an empty edit removes it. */
export function editRow(rows: ChecklistLists, index: number, text: string): ChecklistLists {
  const trimmed = text.trim();
  if (!trimmed) return removeRow(rows, index);
  return { ...lists(rows), texts: rows.texts.map((previous, i) => (i === index ? trimmed : previous)) };
}

/** A new row; on a stored list it is appended and opened for editing, on the samples it starts the list alone. */
export function addRow(rows: ChecklistRows, text: string, nowIso: string): { lists: ChecklistLists; editIndex: number | null } {
  if (!rows.stored) return { lists: { texts: [text], checked: [false], createdAt: [nowIso] }, editIndex: null };
  return {
    lists: { texts: [...rows.texts, text], checked: [...rows.checked, false], createdAt: [...rows.createdAt, nowIso] },
    editIndex: rows.texts.length,
  };
}
