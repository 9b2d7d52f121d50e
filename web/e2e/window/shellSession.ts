// The desktop shell's window for a test file, started and driven by WebKitWebDriver: one device
// for the whole file, whose download folder is named in its user folder list.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { Capabilities, WebDriver } from "selenium-webdriver";
import { Executor, HttpClient } from "selenium-webdriver/http";
import { afterAll, beforeAll } from "vitest";
import { shellTests, type RoadWindows } from "./mainRoad";
import { childrenOf, programsUsing } from "./shellDevice";
import { webDriverWindow } from "./webDriverWindow";
import { startWebKitDriver, type RunningDriver } from "./webKitDriver";
import { waitUntil, workspaceView } from "./workspaceView";

const shellBinary = path.join(shellTests, "veyra-one-for-tests");

/** Call at the top of a test file: the windows open on one device, kept until the file ends. */
export function useShellWindows(): { windows: () => RoadWindows; downloadFolder: string } {
  const home = mkdtempSync(path.join(tmpdir(), "veyra-window-"));
  // The window's engine saves downloads in the user's download folder, named in the user's folder list.
  const downloadFolder = path.join(home, "downloads");
  let driver: RunningDriver | undefined;
  let session: WebDriver | undefined;

  beforeAll(async () => {
    mkdirSync(path.join(home, "config"), { recursive: true });
    writeFileSync(path.join(home, "config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloadFolder}"\n`);
    driver = await startWebKitDriver(home);
  });

  afterAll(async () => {
    await driver?.stop();
    // A web process still writing its shader cache would refill the folder while it is removed.
    await waitUntil(async () => programsUsing(home), (running) => running.length === 0, "the window's programs to end");
    rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });

  const windows: RoadWindows = {
    open: async () => {
      const capabilities = new Capabilities({ "webkitgtk:browserOptions": { binary: shellBinary, args: ["--automation"] } });
      session = WebDriver.createSession(new Executor(new HttpClient(driver?.url ?? "")), capabilities);
      const window = webDriverWindow(session, downloadFolder);
      await window.waitFor(workspaceView.ready());
      return window;
    },
    // The driver closes the window through its close request, as the close box does: the shell lets
    // the page save, then ends. The session is ended after that, so the driver does not end the
    // shell while the page writes.
    close: async () => {
      if (!session) return;
      const closing = session;
      session = undefined;
      await closing.close();
      await waitUntil(async () => childrenOf(driver?.process.pid ?? 0), (running) => running.length === 0, "the shell to end");
      await closing.quit().catch(() => undefined);
    },
  };
  return { windows: () => windows, downloadFolder };
}
