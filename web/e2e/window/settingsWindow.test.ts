// Settings in the desktop shell's own window, worked by keyboard only: it opens on connections
// with the keyboard on the first tab, Escape gives way to the key field, and the data tab's
// export leaves a backup in the user's download folder, where the shell has the engine save it.
import { readFileSync } from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { useShellWindows } from "./shellSession";
import { waitUntil, workspaceView, type WorkspaceWindow } from "./workspaceView";

const shell = useShellWindows();
const tab = (id: string) => `#settings-tab-${id}`;
const selectedTab = '[role="dialog"][aria-label="Settings"] [role="tab"][aria-selected="true"]';

describe("Settings in the desktop window", () => {
  let window: WorkspaceWindow;
  beforeAll(async () => {
    window = await shell.windows().open();
    await waitUntil(() => window.hasFocus(workspaceView.composer), Boolean, "the composer to take the keyboard");
  });
  afterAll(() => shell.windows().close());

  it("opens on connections by Ctrl+\",\" with the keyboard on personas; Escape in the key field cancels only there, the next closes", async () => {
    await window.press(",", true);
    await window.waitFor(workspaceView.settings);
    expect(await window.text(selectedTab)).toBe("connections");
    await waitUntil(() => window.hasFocus(tab("personas")), Boolean, "the personas tab to take the keyboard");

    await window.tabTo(workspaceView.buttons.addKey);
    await window.press("Enter");
    await window.waitFor(workspaceView.keyField);
    await window.type(workspaceView.keyField, "sk-half-typed");
    await window.press("Escape");
    await waitUntil(() => window.count(workspaceView.keyField), (count) => count === 0, "the key field to give way");
    expect(await window.count(workspaceView.settings)).toBe(1);
    expect(await window.hasButton(workspaceView.buttons.addKey)).toBe(true);

    await window.press("Escape");
    await waitUntil(() => window.count(workspaceView.settings), (count) => count === 0, "Settings to close");
    await waitUntil(() => window.hasFocus(workspaceView.composer), Boolean, "the composer to have the keyboard back");
  });

  it("moves between tabs by arrow keys and exports a backup file from the data tab", async () => {
    await window.press(",", true);
    await window.waitFor(workspaceView.settings);
    await waitUntil(() => window.hasFocus(tab("personas")), Boolean, "the personas tab to take the keyboard");
    await window.press("ArrowLeft");
    await waitUntil(() => window.text(selectedTab), (title) => title === "data", "the data tab");
    expect(await window.hasFocus(tab("data"))).toBe(true);

    // Tab passes over the connections panel while it slides out, so the keyboard stays in the dialog.
    for (let press = 0; press < 5; press += 1) await window.press("Tab");
    await window.waitFor("#settings-panel-data");
    await waitUntil(() => window.count("#settings-panel-models"), (count) => count === 0, "the connections panel to leave");
    expect(await window.hasFocus(`${workspaceView.settings} *`)).toBe(true);
    const before = await window.downloads();
    await window.tabTo("Export");
    await window.press("Enter");
    const names = await waitUntil(() => window.downloads(), (found) => found.length === before.length + 1, "the backup to be saved");
    const saved = names.find((name) => !before.includes(name)) ?? "";
    expect(saved).toMatch(/^veyra-chat-backup-\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2}\.json$/);
    const backup = JSON.parse(readFileSync(path.join(shell.downloadFolder, saved), "utf8")) as Record<string, unknown>;
    expect(Object.keys(backup)).toEqual(["version", "exportedAt", "items", "workspaces", "activeWorkspaceId", "groupingMode"]);
    expect(backup).toMatchObject({ version: 1, activeWorkspaceId: "ws-prattlewick" });

    await window.press("Escape");
    await waitUntil(() => window.count(workspaceView.settings), (count) => count === 0, "Settings to close");
  });
});
