// The desktop window opens on the workspace, which makes the device's database and stores its first
// board. A check that goes to another address waits for that first, as a clinician's window would
// have done long before anyone moves on: a page left while the database is being made can hold up
// the next page's writes.
import { By, type WebDriver } from "selenium-webdriver";
import { readStoredRecord, storedBoard } from "../support/storedBoard";
import { waitUntil, workspaceView } from "./workspaceView";

export async function waitForFirstBoard(window: WebDriver): Promise<void> {
  await waitUntil(() => window.findElements(By.css(workspaceView.ready())), (found) => found.length > 0, "the workspace to load");
  await waitUntil(
    () => window.executeAsyncScript<unknown>(`const done = arguments[arguments.length - 1]; (${readStoredRecord.toString()})(arguments[0]).then(done);`, storedBoard),
    (board) => board !== null && board !== undefined,
    "the first board to be stored",
  );
}
