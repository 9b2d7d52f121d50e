// The Settings dialog's tabs and how it moves between them: by key (wrapping) and by a swipe of
// the panel (to a neighbour only), as pure rules beside the view.
import type { Edition } from "../records/capabilityProfiles";

export type SettingsTabId = "personas" | "models" | "view" | "data";

export const settingsTabs: readonly { id: SettingsTabId; title: string }[] = [
  { id: "personas", title: "personas" },
  { id: "models", title: "connections" },
  { id: "view", title: "appearance" },
  { id: "data", title: "data" },
];

/** The doctor edition opens where its one connection is set up. */
export function initialSettingsTab(edition: Edition): SettingsTabId {
  return edition === "doctor" ? "models" : "personas";
}

export const settingsTabDomId = (id: SettingsTabId) => `settings-tab-${id}`;
export const settingsPanelDomId = (id: SettingsTabId) => `settings-panel-${id}`;

const indexOf = (id: SettingsTabId) => settingsTabs.findIndex((tab) => tab.id === id);

/** +1 when the new tab is not left of the current one, else -1. */
export function tabDirection(from: SettingsTabId, to: SettingsTabId): 1 | -1 {
  return indexOf(to) >= indexOf(from) ? 1 : -1;
}

/** The tab an arrow key on a focused tab selects, wrapping at the ends; null for other keys. */
export function tabForKey(current: SettingsTabId, key: string): SettingsTabId | null {
  const step = key === "ArrowRight" ? 1 : key === "ArrowLeft" ? -1 : 0;
  if (step === 0) return null;
  const count = settingsTabs.length;
  return settingsTabs[(indexOf(current) + step + count) % count].id;
}

export const tabSwipeRule = { elastic: 0.14, minVelocity: 420, minFraction: 0.28, stripFollow: 0.32, panelShift: "46%" } as const;

/**
 * The tab a finished drag of the panel moves to: a fast flick or a long pull takes the
 * neighbour in the pull's direction (leftward = next); past either end nothing moves.
 */
export function tabForSwipe(current: SettingsTabId, drag: { offset: number; velocity: number; width: number }): SettingsTabId | null {
  const fast = Math.abs(drag.velocity) > tabSwipeRule.minVelocity;
  const far = drag.width > 0 && Math.abs(drag.offset) > tabSwipeRule.minFraction * drag.width;
  if (!fast && !far) return null;
  const pull = drag.offset !== 0 ? drag.offset : drag.velocity;
  if (pull === 0) return null;
  const target = indexOf(current) + (pull < 0 ? 1 : -1);
  return settingsTabs[target]?.id ?? null;
}
