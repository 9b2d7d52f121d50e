// The main road a clinician takes through the workspace, written once and run in the desktop
// shell's window and in headless chromium: each run supplies a way to open and close its window.
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { homeConversationId, homeConversationWorkspace } from "../../src/records/workspace";
import { startConnectionService, type RunningService } from "../support/connectionService";
import { storedBoard, storedDraft, type StoredBoard, type StoredDraft } from "../support/storedBoard";
import { waitUntil, workspaceView, type ShownMessage, type WorkspaceWindow } from "./workspaceView";

// The upstream answers with this provider stream: a heading and a list.
const markdownReply = fileURLToPath(new URL("./markdownReply.sse", import.meta.url));

// A 1 x 1 PNG, as a picture dragged in from the desktop.
const picture = {
  name: "scan.png",
  pngBase64: "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==",
};

// make test builds its own shell (VEYRA_SHELL_BUILD), so an open app keeps its port and its build.
const shellBuild = process.env.VEYRA_SHELL_BUILD ?? fileURLToPath(new URL("../../../build/shell/", import.meta.url));
export const shellTests = path.join(shellBuild, "tests");

/** The service certificate the test shell trusts for 127.0.0.1; chromium is told to trust it too. */
export const serviceTls = { cert: path.join(shellTests, "tls/trusted.pem"), key: path.join(shellTests, "tls/trusted-key.pem") };

// The built page calls the origin it was built with; the service must answer there.
const builtServiceOrigin = new URL(process.env.VEYRA_SERVICE_ORIGIN ?? "https://127.0.0.1:8443");

export type RoadWindows = {
  /** Opens the window on the device's storage, the same every time, once the workspace has loaded. */
  open(): Promise<WorkspaceWindow>;
  /** Closes the window the way its user would. */
  close(): Promise<void>;
};

type UpstreamMessage = { role: string; content: string };
type UpstreamStats = { active: number; cancelled: number; lastAuthorization?: string; lastBody?: { messages?: UpstreamMessage[] } };

async function upstreamStats(service: RunningService): Promise<UpstreamStats> {
  return (await fetch(`${service.fakeUpstreamOrigin}/__stats`)).json() as Promise<UpstreamStats>;
}

async function upstreamMessages(service: RunningService): Promise<UpstreamMessage[]> {
  return ((await upstreamStats(service)).lastBody?.messages ?? []).filter((message) => message.role !== "system");
}

const lastMessage = (shown: ShownMessage[]) => shown.at(-1);

/** Sends the text and waits until `added` more messages are shown, the last of them settled. */
async function sendAndWaitForReply(window: WorkspaceWindow, text: string, settled: (reply: ShownMessage) => boolean, added = 2) {
  const before = (await window.messages()).length;
  await window.typeAndEnter(workspaceView.composer, text);
  return waitUntil(
    () => window.messages(),
    (shown) => shown.length === before + added && settled(shown[shown.length - 1]),
    `the reply to "${text}"`,
  );
}

const stored = (reply: ShownMessage) => reply.lifecycle === "stored";
/** A settled reply showing the text; a reply still fading in shows no text to a WebDriver client. */
const showing = (text: string) => (reply: ShownMessage) => stored(reply) && reply.text.includes(text);

/** Waits until every message has settled and the board on the device holds them, as a next start reads it. */
async function waitUntilStored(window: WorkspaceWindow): Promise<ShownMessage[]> {
  const shown = await waitUntil(() => window.messages(), (messages) => messages.every(stored), "every message to settle");
  // The board is saved a short while after the last change, and a closing or reloading window
  // gives the page no time to save.
  await waitUntil(
    async () => (((await window.stored(storedBoard)) as StoredBoard | null)?.items ?? []).map((item) => `${item.id} ${item.lifecycle}`),
    (items) => shown.every((message) => items.includes(`${message.id} ${message.lifecycle}`)),
    "the board to be stored",
  );
  return shown;
}

/** Opens the library from the media browser's card; a click while the browser still enters may not
 *  reach the card, so it is clicked again until the library shows. A click that lands beside the
 *  moving card presses the browser's backdrop and closes it: the browser is opened again. */
async function openFullLibrary(window: WorkspaceWindow): Promise<void> {
  await waitUntil(
    async () => {
      if ((await window.count(workspaceView.libraryPlane)) > 0) return { library: true, browserOpen: false };
      const browserOpen = (await window.count(workspaceView.openLibrary)) > 0;
      if (browserOpen) await window.click(workspaceView.openLibrary).catch(() => undefined);
      else if ((await window.count(workspaceView.closedLibraryTrigger)) > 0) await window.pressButton(workspaceView.buttons.library);
      return { library: (await window.count(workspaceView.libraryPlane)) > 0, browserOpen };
    },
    ({ library }) => library,
    "the library to open from the media browser",
  );
  await waitUntil(() => window.count(workspaceView.hiddenHeader), (count) => count === 1, "the header to step aside for the library");
}

/** Opens the header's tools orbit from the keyboard and presses one of its actions. A press on a
 *  scrolled conversation first wakes the header and glides to its start, so the trigger is pressed
 *  again until the orbit has opened. */
async function chooseTool(window: WorkspaceWindow, label: string): Promise<void> {
  const action = workspaceView.toolboxAction(label);
  await waitUntil(
    async () => {
      await window.pressEnterOn(workspaceView.toolboxTrigger);
      return waitUntil(() => window.count(action), (count) => count > 0, "the orbit's actions", 1500).catch(() => 0);
    },
    (count) => count > 0,
    "the tools orbit to open",
  );
  await pressInOrbit(window, action);
}

/** The orbit gives its first action the keyboard a frame after it opens: a press before that
 *  would have the keyboard taken from under it, and the first action pressed instead. */
async function pressInOrbit(window: WorkspaceWindow, action: string): Promise<void> {
  await waitUntil(() => window.hasFocus("[data-toolbox-action]"), Boolean, "the orbit to take the keyboard");
  await window.pressEnterOn(action);
}

// A provider key as a clinician pastes it in; the service holds no key of its own.
const typedKey = "sk-typed-in-window-4f9Q2";

/** A window that fails its close checks must not leave the service holding the port. */
async function closeWindowThenService(windows: RoadWindows, service: RunningService | undefined): Promise<void> {
  try {
    await windows.close();
  } finally {
    await service?.stop();
  }
}

export function describeMainRoad(name: string, windows: () => RoadWindows, options: { allowOrigin: () => string }) {
  // The page's origin is known only once the run has started.
  const serviceOptions = () => ({ port: Number(builtServiceOrigin.port || 443), tls: serviceTls, allowOrigins: [options.allowOrigin()] });

  describe(name, () => {
    let service: RunningService;
    let window: WorkspaceWindow;

    beforeAll(async () => {
      service = await startConnectionService({
        ...serviceOptions(),
        extraArgs: ["--credential-source", "server-env"],
        env: { VEYRA_KEY_EDEN: "server-held-key" },
      });
      window = await windows().open();
    });

    afterAll(() => closeWindowThenService(windows(), service));

    it("opens on the home conversation with nothing in it yet", async () => {
      expect(await window.text(workspaceView.currentConversation)).toBe(homeConversationWorkspace.name);
      expect(await window.count(workspaceView.composer)).toBe(1);
      expect(await window.messages()).toEqual([]);
      // It opens ready to type: the first key reaches the composer without a click.
      await waitUntil(() => window.hasFocus(workspaceView.composer), Boolean, "the composer to take the keyboard");
      await window.press("h");
      expect(await window.fieldValue(workspaceView.composer)).toBe("h");
      await window.press("Backspace");
    });

    it("exports the conversation twice into two Markdown files", async () => {
      await chooseTool(window, "Export");
      await waitUntil(() => window.downloads(), (names) => names.length === 1, "the first export");
      await chooseTool(window, "Export");
      const names = await waitUntil(() => window.downloads(), (found) => found.length === 2, "the second export");
      for (const name of names) expect(name).toMatch(/^new-conversation-\d{4}-\d{2}-\d{2}( \(2\))?\.md$/);
    });

    it("starts a new conversation from the tools, goes back to the first one through the deck, and moves between them in the list", async () => {
      await chooseTool(window, "New chat");
      await window.waitFor(workspaceView.newConversationOpen);
      // The new row grows out of the create tile with a plus sign that then fades.
      await waitUntil(() => window.text(workspaceView.currentConversation), (name) => name === "Conversation 2", "the new conversation's row");
      const created = (await window.attribute("[data-workspace-controller]", "data-active-workspace"))!;
      // The new conversation leads the list after the private one; the first one is the card below it.
      await window.pressButton(workspaceView.buttons.openDeck);
      await window.waitFor(workspaceView.deckOpen);
      await waitUntil(() => window.attribute(workspaceView.deckSlot, "data-deck-slot"), (slot) => slot === created, "the deck to stand on the new conversation");
      await window.press("ArrowDown");
      await waitUntil(() => window.attribute(workspaceView.deckSlot, "data-deck-slot"), (slot) => slot === homeConversationId, "the deck to reach the first conversation");
      await window.press("Enter");
      await window.waitFor(workspaceView.atRest);
      await window.waitFor(workspaceView.ready());
      await window.click(workspaceView.conversationRow(created));
      await waitUntil(() => window.text(workspaceView.currentConversation), (name) => name === "Conversation 2", "the list to open the new conversation");
      await window.click(workspaceView.conversationRow(homeConversationId));
      await window.waitFor(workspaceView.ready());
      // A conversation picked from the list is picked to write in: the composer takes the keyboard.
      await waitUntil(() => window.hasFocus(workspaceView.composer), Boolean, "the composer to take the keyboard");
    });

    it("takes the typed query as soon as the search opens, and closes it on Escape", async () => {
      await window.pressButton(workspaceView.buttons.search);
      await waitUntil(() => window.hasFocus(workspaceView.searchField), Boolean, "the search field to take the keyboard");
      await window.press("P");
      expect(await window.fieldValue(workspaceView.searchField)).toBe("P");
      await window.press("Escape");
      await waitUntil(() => window.count(workspaceView.searchNavigator), (count) => count === 0, "the search to close");
      expect(await window.hasFocus(workspaceView.composer)).toBe(true);
    });

    it("streams back a reply; the upstream gets placeholders for the name and the e-mail address", async () => {
      const typed = "Tess wrote from tess.brandt@example.org about her cough.";
      const shown = await sendAndWaitForReply(window, typed, showing("Hello there"));
      expect(shown[0].text).toContain(typed);

      const [sent] = await upstreamMessages(service);
      expect(sent.content).toContain("XGO-9185 wrote from [EMAIL_1] about her cough.");
      expect(sent.content).not.toContain("Tess");
      expect(sent.content).not.toContain("example.org");
    });

    it("paints a reply written in Markdown", async () => {
      const shown = await sendAndWaitForReply(window, `scenario:replay:0:200:${markdownReply}`, showing("Plan"));
      expect(await window.count(workspaceView.markdownIn(lastMessage(shown)?.id ?? ""))).toBeGreaterThanOrEqual(2);
    });

    it("ends a streaming reply on Stop, and the upstream request with it", async () => {
      const before = (await window.messages()).length;
      await window.typeAndEnter(workspaceView.composer, "scenario:hold");
      // The upstream has sent the first piece and holds the stream open.
      await waitUntil(() => upstreamStats(service), (stats) => stats.active === 1, "the reply to stream");
      await window.pressButton(workspaceView.buttons.stop);
      await waitUntil(() => upstreamStats(service), (stats) => stats.active === 0 && stats.cancelled === 1, "the upstream request to end");
      const shown = await waitUntil(
        () => window.messages(),
        (messages) => messages.length === before + 2 && stored(messages[messages.length - 1]),
        "the stopped reply",
      );
      // Stored comes before the reply has settled as stopped.
      await waitUntil(
        () => window.labels(workspaceView.labelledIn(lastMessage(shown)?.id ?? "")),
        (found) => found.includes(workspaceView.texts.stopped),
        "the stopped notice",
      );
      await waitUntil(() => window.hasButton(workspaceView.buttons.send), Boolean, "the Send button back");
    });

    it("shows the fault when the upstream fails", async () => {
      // The fault is told on the message that could not be answered.
      const shown = await sendAndWaitForReply(window, "scenario:status:500", showing(workspaceView.texts.failed), 1);
      expect(await window.labels(workspaceView.labelledIn(lastMessage(shown)?.id ?? ""))).toContain(workspaceView.texts.tryAgain);
    });

    it("takes the typed query at once in a conversation scrolled to its end as well", async () => {
      expect(await window.scrollTop(workspaceView.dropTarget)).toBeGreaterThan(8);
      await window.pressButton(workspaceView.buttons.search);
      await waitUntil(() => window.hasFocus(workspaceView.searchField), Boolean, "the search field to take the keyboard");
      await window.press("H");
      expect(await window.fieldValue(workspaceView.searchField)).toBe("H");
      await window.press("Escape");
      await waitUntil(() => window.count(workspaceView.searchNavigator), (count) => count === 0, "the search to close");
      expect(await window.hasFocus(workspaceView.composer)).toBe(true);
    });

    it("in a conversation scrolled to its end, shows its start at the first press on Tools and opens the tools at the next", async () => {
      expect(await window.scrollTop(workspaceView.dropTarget)).toBeGreaterThan(8);
      await window.pressEnterOn(workspaceView.toolboxTrigger);
      await waitUntil(() => window.scrollTop(workspaceView.dropTarget), (top) => top <= 8, "the conversation's start");
      // The header reads the scroll from the scroller's events, a frame or more after the scroller
      // moved; pressed before it has seen the start, the trigger would wake the header once more.
      await waitUntil(() => window.style(workspaceView.title, "opacity"), (opacity) => opacity === "1", "the header at rest at the start");
      expect(await window.count(workspaceView.toolboxAction("Copy chat"))).toBe(0);
      await window.pressEnterOn(workspaceView.toolboxTrigger);
      await window.waitFor(workspaceView.toolboxAction("Copy chat"));
      await pressInOrbit(window, workspaceView.toolboxAction("Copy chat"));
    });

    it("offers a saved reply in the media browser", async () => {
      const reply = (await window.messages()).find((message) => message.text.includes("Hello there"));
      await window.pressButton(workspaceView.buttons.saveMessage, workspaceView.message(reply?.id ?? ""));
      await window.pressButton(workspaceView.buttons.library);
      await waitUntil(
        () => window.labels(workspaceView.mediaBrowserOptions),
        (labels) => labels.some((label) => label.includes("Hello there")),
        "the saved reply among the media browser's entries",
      );
      // The library shows its default board with the seed widgets; Escape, or the list's handle,
      // brings back the chat.
      await openFullLibrary(window);
      await waitUntil(() => window.count(workspaceView.libraryWidgets), (count) => count === 14, "the seed widgets on the library's board");
      // A drag on the mood slider logs one check-in when it is let go, its time written like "8:15am".
      const storedMoodLog = async () =>
        ((await window.stored(storedBoard)) as { items?: { id: string; moodLog?: { ts: string }[] }[] } | null)?.items?.find((item) => item.id === "widget-mood")
          ?.moodLog ?? [];
      const earlier = new Set((await storedMoodLog()).map((entry) => entry.ts));
      const moodLog = async () => (await storedMoodLog()).filter((entry) => !earlier.has(entry.ts));
      await window.drag(workspaceView.moodSlider, 0.2, 0.85);
      await waitUntil(moodLog, (log) => log.length > 0, "the mood check-in to be stored");
      const [checkIn] = await moodLog();
      expect(await moodLog()).toHaveLength(1);
      const at = new Date(checkIn.ts);
      const shownAt = `${at.getHours() % 12 || 12}:${String(at.getMinutes()).padStart(2, "0")}${at.getHours() < 12 ? "am" : "pm"}`;
      expect(await window.text(`[data-library-plane] [data-item-id="widget-mood"] [data-today-strip]`)).toContain(shownAt);
      // The quote is edited from the keyboard alone: its edit button, the typed words, Tab out of each field.
      const quote = '[data-library-plane] [data-item-id="widget-quote"]';
      const storedQuote = async () =>
        ((await window.stored(storedBoard)) as { items?: { id: string; quoteText?: string }[] } | null)?.items?.find((item) => item.id === "widget-quote")?.quoteText ?? "";
      const quoteBefore = await storedQuote();
      const typedQuote = " Rest counts.";
      await window.pressButton("edit quote", quote);
      await waitUntil(() => window.hasFocus(`${quote} textarea[aria-label="quote"]`), Boolean, "the quote field to take the keyboard");
      await window.type(`${quote} textarea[aria-label="quote"]`, typedQuote);
      await window.press("Tab");
      await waitUntil(storedQuote, (text) => text !== quoteBefore && text.includes(typedQuote), "the edited quote to be stored");
      await window.press("Tab");
      await waitUntil(() => window.text(`${quote} [data-quote-text]`).catch(() => ""), (text) => text.includes(typedQuote.trim()), "the edited quote on its card");
      await window.pressButton(workspaceView.buttons.showList);
      await waitUntil(() => window.count(workspaceView.hiddenHeader), (count) => count === 0, "the header back after the list's handle");
      await window.pressButton(workspaceView.buttons.library);
      await openFullLibrary(window);
      await window.press("Escape");
      await waitUntil(() => window.count(workspaceView.hiddenHeader), (count) => count === 0, "the header back after Escape");
      expect(await window.hasButton(workspaceView.buttons.tuckList)).toBe(true);
      expect(await window.count(workspaceView.mediaBrowserOptions)).toBe(0);
    });

    it("opens a board from the boards deck by keyboard, and the toast undoes a board's deletion", async () => {
      await window.pressButton(workspaceView.buttons.library);
      await openFullLibrary(window);
      await window.waitFor(workspaceView.boardOpen);
      await window.pressButton(workspaceView.buttons.browseBoards);
      await window.waitFor(workspaceView.boardsDeck);
      await window.press("Enter");
      await window.waitFor(workspaceView.boardOpen);
      // The boards rail takes the keyboard again once the deck has closed.
      await window.waitFor(workspaceView.reachableButton(workspaceView.buttons.newBoard));
      await window.waitFor(workspaceView.reachableButton(workspaceView.buttons.browseBoards));
      const deleteButton = `button[aria-label=${JSON.stringify(workspaceView.buttons.deleteBoard("Board 1"))}]`;
      await window.pressButton(workspaceView.buttons.newBoard);
      await waitUntil(() => window.count(deleteButton), (count) => count === 1, "the new board in the rail");
      await window.pressButton(workspaceView.buttons.deleteBoard("Board 1"));
      await waitUntil(() => window.text(workspaceView.undoToast).catch(() => ""), (text) => text.includes("Board 1 moved to Library"), "the toast of the deleted board");
      expect(await window.count(deleteButton)).toBe(0);
      await window.pressButton(workspaceView.buttons.undo, workspaceView.undoToast);
      await waitUntil(() => window.count(deleteButton), (count) => count === 1, "the board back in the rail");
      await waitUntil(() => window.count(workspaceView.undoToast), (count) => count === 0, "the toast gone after Undo");
      await window.press("Escape");
      await waitUntil(() => window.count(workspaceView.hiddenHeader), (count) => count === 0, "the header back after Escape");
    });

    it("takes a dropped picture into the draft, keeps it over a reload and sends it", async () => {
      await window.dropPicture(workspaceView.dropTarget, picture.name, picture.pngBase64);
      await waitUntil(() => window.count(workspaceView.draftAttachment(picture.name)), (count) => count === 1, "the picture in the draft");
      await waitUntilStored(window);
      // The draft is saved a short while after its last change.
      await waitUntil(
        async () => (((await window.stored(storedDraft(homeConversationId))) as StoredDraft | null)?.attachments ?? []).map((attachment) => attachment.name),
        (names) => names.includes(picture.name),
        "the draft to be stored",
      );
      await window.reload();
      await waitUntil(() => window.count(workspaceView.draftAttachment(picture.name)), (count) => count === 1, "the picture in the draft after reloading");

      // The picture alone is sent; the view shows it as media, beside the messages.
      await sendAndWaitForReply(window, "", showing("Hello there"), 1);
      expect(await window.count(workspaceView.draftAttachment(picture.name))).toBe(0);
      expect((await upstreamMessages(service)).at(-1)?.content).toContain(`[image attachment: ${picture.name}]`);
    });

    it("opens the sent picture's media strip from the keyboard and closes it on Escape", async () => {
      // The strip opens only over a conversation at rest: the picture's flight in has landed.
      await waitUntil(() => window.count(workspaceView.sceneAtRest), (count) => count === 1, "the conversation at rest");
      await window.pressEnterOn(workspaceView.sentPicture);
      await waitUntil(() => window.count(workspaceView.mediaStrip), (count) => count === 1, "the media strip's navigation");
      expect(await window.count(workspaceView.sceneAtRest)).toBe(0);
      await window.press("Escape");
      await waitUntil(() => window.count(workspaceView.mediaStrip), (count) => count === 0, "the media strip to close");
      await waitUntil(() => window.count(workspaceView.sceneAtRest), (count) => count === 1, "the conversation at rest again");
      // The keyboard comes back a frame after the rest: a press before it would be taken from the next control.
      await waitUntil(() => window.hasFocus(workspaceView.sentPicture), Boolean, "the focus back on the picture");
    });

    it("browses the personas over a veiled stage by keyboard and commits one, and the conversation's model follows", async () => {
      const persona = (name: string, model: string) => `button[aria-label=${JSON.stringify(workspaceView.buttons.persona(name, model))}]`;
      const open = async (name: string, model: string) => {
        // The rail's buttons wait while the last message is still flying into the thread.
        await waitUntil(() => window.count(`${persona(name, model)}:not([disabled])`), (count) => count === 1, `the ${name} button to be usable`);
        await window.pressButton(workspaceView.buttons.persona(name, model));
        await window.waitFor(workspaceView.carouselBrowsing);
        await waitUntil(() => window.hasFocus(workspaceView.personaCarousel), Boolean, "the carousel to take the keyboard");
      };
      /** Closes the carousel with the key; the focus comes back to the persona button a frame after it has gone. */
      const close = async (key: string, name: string, model: string) => {
        await window.press(key);
        await waitUntil(() => window.count(workspaceView.personaCarousel), (count) => count === 0, `the carousel to close on ${key}`);
        await waitUntil(() => window.hasFocus(persona(name, model)), Boolean, `the focus back on ${name}`);
      };
      await open("Finch", "Gemini 3.5 Flash");
      // The veil has come up over the stage and the field's circle covers it, in the model's colours.
      await waitUntil(() => window.style(workspaceView.modelFieldVeil, "opacity"), (opacity) => opacity === "1", "the veil to come up");
      expect(await window.style(workspaceView.modelFieldVeil, "background-color")).not.toBe("rgba(0, 0, 0, 0)");
      expect(await window.style(workspaceView.modelField, "clip-path")).toMatch(/^circle\(\d{3,}/);
      expect(await window.style(`${workspaceView.modelField} > *`, "background-image")).toContain("radial-gradient");
      await window.press("ArrowRight");
      await close("Escape", "Finch", "Gemini 3.5 Flash");

      await open("Finch", "Gemini 3.5 Flash");
      await window.press("ArrowRight");
      await close("Enter", "Sage", "DeepSeek V4 Pro");
      expect(await window.attribute(workspaceView.composerGroup, "data-model")).toBe("seek_eu");
      await open("Sage", "DeepSeek V4 Pro");
      await window.press("ArrowLeft");
      await close("Enter", "Finch", "Gemini 3.5 Flash");
      expect(await window.attribute(workspaceView.composerGroup, "data-model")).toBe("gemini_eu");
    });

    it("keeps a draft typed just before the window closes", async () => {
      const typed = "Ask about the night cough";
      await window.type(workspaceView.composer, typed);
      // Closed at once: the draft's own save would come a moment later.
      await windows().close();
      window = await windows().open();
      await waitUntil(() => window.value(workspaceView.composer), (text) => text === typed, "the draft after reopening");
    });

    it("shows the whole conversation after closing and reopening, and sends the earlier turns with the next message", async () => {
      // The window was just opened: its replies fade in, and show no text to a WebDriver client until they have.
      await waitUntil(() => window.messages(), (shown) => shown.every((message) => message.text !== ""), "every message readable before closing");
      const before = await waitUntilStored(window);
      await windows().close();
      window = await windows().open();
      const reopened = await waitUntil(() => window.messages(), (shown) => JSON.stringify(shown) === JSON.stringify(before), `the conversation after reopening to be ${JSON.stringify(before)}`);
      expect(reopened).toEqual(before);

      await sendAndWaitForReply(window, "Is it worse at night?", showing("Hello there"));
      const sent = await upstreamMessages(service);
      expect(sent[0].content).toContain("XGO-9185 wrote from [EMAIL_1] about her cough.");
      expect(sent[1]).toEqual({ role: "assistant", content: "Hello there" });
      expect(sent.at(-1)?.content).toContain("Is it worse at night?");
    });

    it("edits the last message, regenerates its reply, and restores a reply they moved to recovery", async () => {
      const before = await waitUntilStored(window);
      const asked = before.findLast((shown) => shown.text.includes("Is it worse at night?"));
      await window.pressButton(workspaceView.buttons.edit, workspaceView.message(asked?.id ?? ""));
      await window.waitFor(workspaceView.editor);
      await window.typeAndEnter(workspaceView.editor, " Since Monday.");
      // The reply it had moves to recovery; a new one answers the edited message.
      const answered = (shown: ShownMessage[]) => shown.length === before.length && showing("Hello there")(shown[shown.length - 1]) && shown[shown.length - 1].id !== lastMessage(before)?.id;
      const edited = await waitUntil(() => window.messages(), answered, "the reply to the edited message");
      expect(edited.at(-2)?.text).toContain("Is it worse at night? Since Monday.");
      expect((await upstreamMessages(service)).at(-1)?.content).toContain("Is it worse at night? Since Monday.");
      expect(await window.count(workspaceView.tombstones)).toBe(1);

      await window.pressButton(workspaceView.buttons.regenerate, workspaceView.message(lastMessage(edited)?.id ?? ""));
      const regenerated = await waitUntil(
        () => window.messages(),
        (shown) => shown.length === before.length && stored(shown[shown.length - 1]) && shown[shown.length - 1].id !== lastMessage(edited)?.id,
        "the regenerated reply",
      );
      expect((await upstreamMessages(service)).at(-1)?.content).toContain("Since Monday.");
      expect(await window.count(workspaceView.tombstones)).toBe(2);

      await window.pressButton(workspaceView.buttons.restore);
      await waitUntil(() => window.messages(), (shown) => shown.length === regenerated.length + 1, "the restored reply");
      expect(await window.count(workspaceView.tombstones)).toBe(1);
    });

  });
  describe(`${name}, with the provider key typed in the app`, () => {
    let service: RunningService;
    let window: WorkspaceWindow;

    beforeAll(async () => {
      service = await startConnectionService({ ...serviceOptions(), extraArgs: ["--credential-source", "caller-supplied"] });
      window = await windows().open();
    });

    afterAll(() => closeWindowThenService(windows(), service));

    it("asks for a key on the first message, takes it in Settings opened from there by keyboard, answers with it, and keeps it out of storage and logs", async () => {
      const consoleLines = await window.watchConsole();
      const unanswered = await sendAndWaitForReply(window, "Any allergies on file?", showing(workspaceView.texts.needKey), 1);
      await window.pressButton(workspaceView.buttons.openConnections, workspaceView.message(lastMessage(unanswered)?.id ?? ""));
      await window.waitFor(workspaceView.settings);
      await window.tabTo(workspaceView.buttons.addKey);
      await window.press("Enter");
      await window.waitFor(workspaceView.keyField);
      await window.typeAndEnter(workspaceView.keyField, ` ${typedKey} `);
      await waitUntil(
        () => window.texts(workspaceView.connectionCards),
        (cards) => cards.some((card) => card.startsWith(workspaceView.texts.connected)),
        "the cloud connection to pass its test",
      );
      await window.press("Escape");
      await waitUntil(() => window.count(workspaceView.settings), (count) => count === 0, "Settings to close");

      await sendAndWaitForReply(window, "Any allergies on file?", showing("Hello there"));
      expect((await upstreamStats(service)).lastAuthorization).toBe(`Bearer ${typedKey}`);

      await waitUntilStored(window);
      expect(await window.storedTexts()).not.toContain(typedKey);
      expect(service.log()).not.toContain(typedKey);
      expect((await consoleLines()).join("\n")).not.toContain(typedKey);
    });

    it("opens and closes the conversation's details with Ctrl+I, as its hint says, showing what the reply used", async () => {
      await window.press("i", true);
      await window.waitFor(workspaceView.details);
      // The fake upstream reports the tokens in and out of every reply, and the service its route.
      const usage = await waitUntil(() => window.text(workspaceView.detailTile("Token usage")).catch(() => ""), (text) => / in/.test(text), "the token usage tile");
      expect(usage).toMatch(/[1-9][\d,]* in\s*·\s*[1-9][\d,]* out/);
      expect(await window.text(workspaceView.detailTile("What has been sent, and to whom"))).toMatch(/[1-9]\d* calls?[\s\S]*via eden · on /);
      await window.press("i", true);
      await waitUntil(() => window.count(workspaceView.details), (count) => count === 0, "the details to close");
    });
  });
}
