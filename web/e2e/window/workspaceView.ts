// Where the main road finds things in the workspace view: its stable hooks, roles and labels, and
// the texts it shows. Kept in one place so the suite follows the view when the view changes.
import { homeConversationId } from "../../src/records/workspace";
import type { StoredRecord } from "../support/storedBoard";

export const workspaceView = {
  /** The workspace, once it has loaded with the given conversation open. */
  ready: (conversationId: string = homeConversationId) =>
    `[data-workspace-controller][data-active-workspace="${conversationId}"]`,
  composer: "[data-conversation-composer-input]",
  /** The composer field while it holds the in-chat search's query, and the navigator beside it. */
  searchField: '[data-conversation-composer-input][role="searchbox"]',
  searchNavigator: "#conversation-search-navigator",
  /** The media browser's card that leads to the library. */
  openLibrary: '[role="option"][aria-label="Open the full library"]',
  /** The composer's Library button while the media browser is closed. */
  closedLibraryTrigger: '[data-conversation-library-trigger][aria-expanded="false"]',
  /** The library page, while it shows. */
  libraryPlane: "[data-library-plane]",
  /** The widgets on the board the library page shows. */
  libraryWidgets: '[data-library-plane] [data-item-id^="widget-"]',
  moodSlider: '[data-library-plane] [data-mood-slider]',
  /** The library's boards deck while it shows every board as a card, and while a board is open. */
  boardsDeck: '[data-library-plane] [aria-label="Library boards deck"][tabindex="0"]',
  boardOpen: '[data-library-plane] [aria-label="Library boards deck"][tabindex="-1"]',
  undoToast: "[data-undo-toast]",
  /** A button of that name outside hidden or inert chrome. */
  reachableButton: (name: string) => `button[aria-label=${JSON.stringify(name)}]:not([inert] *):not([aria-hidden="true"] *)`,
  /** The conversation's title while the header has stepped aside. */
  hiddenHeader: '[aria-hidden="true"] > [data-conversation-title]',
  /** Every message of the open conversation, in the order shown. */
  messages: "[data-item-id][data-lifecycle]",
  /** A picture sent in the open conversation, and the media strip's navigation over it. */
  sentPicture: '[data-item-id*="::media::"]',
  mediaStrip: 'nav[aria-label="Media focus navigation"]',
  /** The conversation's scene while no overlay owns it. */
  sceneAtRest: '[data-conversation-scene-owner="rest"]',
  /** The conversation list's entry for the open conversation. */
  currentConversation: 'aside[aria-label="Conversations"] [aria-current="true"]',
  /** Where files dragged from the desktop are let go: the conversation's scroller. */
  dropTarget: "[data-didodaded-root]",
  /** The attachment of that name waiting in the draft. */
  draftAttachment: (name: string) => `[data-conversation-draft-media][aria-label=${JSON.stringify(`Attached: ${name}`)}]`,
  /** The entries the media browser offers, named "name: detail". */
  mediaBrowserOptions: '[role="listbox"][aria-label="Media browser"] [role="option"]',
  /** Elements the message's text is painted with when it is written in Markdown. */
  markdownIn: (messageId: string) => `[data-item-id=${JSON.stringify(messageId)}] :is(h1, h2, h3, ul, ol)`,
  /** Everything inside the message that carries an accessible name: its notices and keys. */
  labelledIn: (messageId: string) => `[data-item-id=${JSON.stringify(messageId)}] [aria-label]`,
  /** The message of that id, to look for a button inside it. */
  message: (messageId: string) => `[data-item-id=${JSON.stringify(messageId)}]`,
  /** The composer group, which names the open conversation's model. */
  composerGroup: "[data-composer-group]",
  /** The persona carousel's listbox, and the veil and model field it opens over the stage. */
  personaCarousel: '[role="listbox"][aria-label="Choose persona"]',
  carouselBrowsing: '[data-model-selector-phase="browsing"]',
  modelFieldVeil: "[data-model-field-veil]",
  modelField: "[data-model-field]",
  /** The Settings frame, and the field a provider key is typed into there. */
  settings: '[role="dialog"][aria-label="Settings"]',
  keyField: '[role="dialog"][aria-label="Settings"] input[type="password"]',
  /** The editor over a sent message, and the tombstones of parts moved to recovery. */
  editor: 'textarea[aria-label^="Edit this message."]',
  tombstones: '[role="status"][aria-label$=" moved to recovery"]',
  /** The tools orbit's trigger in the header, and one of its actions. */
  toolboxTrigger: "[data-conversation-toolbox-trigger]",
  /** The conversation's title in the header, which pales as the conversation scrolls away from its start. */
  title: "[data-conversation-title]",
  toolboxAction: (label: string) => `[data-toolbox-action][aria-label=${JSON.stringify(label)}]`,
  /** The workspace with a conversation made in this run open. */
  newConversationOpen: '[data-workspace-controller][data-active-workspace^="chat-"]',
  /** The scroller while the deck of conversations owns it. */
  deckOpen: '[data-conversation-scene-owner="conversation-deck"]',
  atRest: '[data-conversation-scene-owner="rest"]',
  /** The deck's spoken slot: the conversation id under its scroll, or "create". */
  deckSlot: "[data-deck-slot]",
  /** The conversation list's row of that conversation. */
  conversationRow: (workspaceId: string) => `aside[aria-label="Conversations"] [data-conversation-row=${JSON.stringify(workspaceId)}]`,
  /** The details sheet of the open conversation. */
  details: '[role="dialog"][data-details-surface="conversation"]',
  /** One tile of the details sheet, by its name. */
  detailTile: (label: string) => `[data-details-surface] [aria-label="${label}"]`,
  /** The card of each connection the connections tab offers; its text opens with the status. */
  connectionCards: '[role="dialog"][aria-label="Settings"] [aria-controls="connection-setup-workspace"]',
  buttons: {
    stop: "Stop current send",
    send: "Send message",
    saveMessage: "Save this message to the library",
    library: "Library",
    search: "Search this chat",
    openDeck: "Browse all conversations full screen",
    browseBoards: "Browse all boards full screen",
    newBoard: "New board",
    deleteBoard: (name: string) => `Delete ${name}`,
    undo: "Undo",
    /** The list's handle, while the list is away and while it is shown. */
    showList: "Show the conversation list",
    tuckList: "Tuck the conversation list away",
    addKey: "Add key",
    /** The persona button, named by the persona and the model it uses. */
    persona: (name: string, model: string) => `Persona: ${name}, using ${model}`,
    /** The key of a notice about the clinician's provider key. */
    openConnections: "Open Settings → Connections",
    edit: "Edit this message and send it again",
    regenerate: "Regenerate this response",
    restore: "Restore",
  },
  texts: {
    /** What a reply stopped by the clinician says. */
    stopped: "Reply stopped",
    /** What a message the upstream failed to answer says, and the key that sends it again. */
    failed: "Failed to send",
    tryAgain: "Try again",
    /** What a message sent before any key is held says, in the connection service's words. */
    needKey: "Add your Eden AI key in Settings → Connections to use this model.",
    /** What the cloud connection's card says once its key has passed the test. */
    connected: "Connected",
  },
} as const;

export type ShownMessage = { readonly id: string; readonly lifecycle: string; readonly text: string };

/** A window on the workspace, driven the same way through WebDriver and through chromium. */
export interface WorkspaceWindow {
  /** Waits until an element matches the selector. */
  waitFor(selector: string): Promise<void>;
  count(selector: string): Promise<number>;
  /** The text written in the first match, before styles change its case. */
  text(selector: string): Promise<string>;
  messages(): Promise<ShownMessage[]>;
  /** The record stored on the device, as the next start reads it, or null. */
  stored(record: StoredRecord): Promise<unknown>;
  /** Presses the key (a character, "Enter", "Tab", "Escape", "Backspace" or an arrow key), with Control held when asked. */
  press(key: string, withControl?: boolean): Promise<void>;
  /** Whether the focused element matches the selector. */
  hasFocus(selector: string): Promise<boolean>;
  /** How far the first match has scrolled from its top, in pixels. */
  scrollTop(selector: string): Promise<number>;
  /** What is written in the first field the selector matches. */
  fieldValue(selector: string): Promise<string>;
  /** Presses Tab until the focused element's accessible name is `name`. */
  tabTo(name: string): Promise<void>;
  /** The texts of every element the selector matches. */
  texts(selector: string): Promise<string[]>;
  /** Records what the page writes to its console from now on; the returned reader gives the lines so far. */
  watchConsole(): Promise<() => Promise<string[]>>;
  /** Everything the page keeps on the device, as text. */
  storedTexts(): Promise<string>;
  /** Types the text into the field from the keyboard and sends it with Enter. */
  typeAndEnter(selector: string, text: string): Promise<void>;
  /** Types the text into the field from the keyboard, and nothing more. */
  type(selector: string, text: string): Promise<void>;
  /** What the field of the first match holds. */
  value(selector: string): Promise<string>;
  /** The accessible names of the elements the selector matches. */
  labels(selector: string): Promise<string[]>;
  hasButton(name: string): Promise<boolean>;
  /** Clicks the first element the selector matches with the mouse. */
  click(selector: string): Promise<void>;
  /** Drags the mouse along the middle of the first match, from one fraction of its width to another. */
  drag(selector: string, from: number, to: number): Promise<void>;
  /** Presses Enter on the first element the selector matches, as the keyboard reaches it. */
  pressEnterOn(selector: string): Promise<void>;
  /** Presses the button of that accessible name with the keyboard, the first one inside `within` when given. */
  pressButton(name: string, within?: string): Promise<void>;
  /** Lets a PNG picture of that name go over the element, as a drop from the desktop does. */
  dropPicture(selector: string, name: string, pngBase64: string): Promise<void>;
  /** The attribute of the first match, or null. */
  attribute(selector: string, name: string): Promise<string | null>;
  /** The computed style property of the first match, as the page paints it. */
  style(selector: string, property: string): Promise<string>;
  /** Loads the page again, as a reload of the window does, and waits for the workspace. */
  reload(): Promise<void>;
  /** The names of the files the window has downloaded so far. */
  downloads(): Promise<string[]>;
}

const waitStepMs = 50;

/** Polls the condition until it holds; fails with the last value seen when the bound passes. */
export async function waitUntil<T>(read: () => Promise<T>, holds: (value: T) => boolean, what: string, timeoutMs = 20_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (holds(value)) return value;
    if (Date.now() > deadline) throw new Error(`Timed out waiting for ${what}; last seen: ${JSON.stringify(value)}`);
    await new Promise((resolve) => setTimeout(resolve, waitStepMs));
  }
}
