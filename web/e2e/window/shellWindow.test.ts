// The main road in the desktop shell's own window, started and driven by WebKitWebDriver.
import { pageOrigin } from "../support/chatService";
import { describeMainRoad } from "./mainRoad";
import { useShellWindows } from "./shellSession";

const shell = useShellWindows();

describeMainRoad("the main road in the desktop window", shell.windows, { allowOrigin: () => pageOrigin });
