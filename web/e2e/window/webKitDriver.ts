// WebKitWebDriver on a free loopback port, its windows keeping their data under the home given.
import { spawn, type ChildProcess } from "node:child_process";
import path from "node:path";
import { freeLoopbackPort } from "../support/connectionService";
import { waitUntil } from "./workspaceView";

export type RunningDriver = { url: string; process: ChildProcess; stop(): Promise<void> };

export async function startWebKitDriver(home: string): Promise<RunningDriver> {
  const port = await freeLoopbackPort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    stdio: "ignore",
    env: {
      ...process.env,
      XDG_DATA_HOME: path.join(home, "data"),
      XDG_CACHE_HOME: path.join(home, "cache"),
      XDG_CONFIG_HOME: path.join(home, "config"),
      NO_AT_BRIDGE: "1",
      GSETTINGS_BACKEND: "memory",
    },
  });
  const url = `http://127.0.0.1:${port}`;
  const stop = async () => {
    if (driver.exitCode !== null || driver.signalCode !== null) return;
    const exited = new Promise((resolve) => driver.once("exit", resolve));
    driver.kill();
    await exited;
  };
  try {
    await waitUntil(() => fetch(`${url}/status`).then((answer) => answer.ok, () => false), Boolean, "WebKitWebDriver to listen");
  } catch (failure) {
    await stop();
    throw failure;
  }
  return { url, process: driver, stop };
}
