// The composer rail's state: the media browser of each conversation. The in-chat search, whose
// query is typed into the composer, is the view's (useConversationSearch).
import { useState } from "react";
import { closedMediaMenuState, type ConversationMediaMenuState } from "../composer/mediaMenuState";

export interface ComposerRail {
  /** The media browser's state of a conversation. */
  mediaMenuStateFor(workspaceId: string): ConversationMediaMenuState;
  setMediaMenuState(workspaceId: string, state: ConversationMediaMenuState): void;
}

const closedBrowser = closedMediaMenuState([]);

export function useComposerRail(): ComposerRail {
  const [mediaMenuStates, setMediaMenuStates] = useState<ReadonlyMap<string, ConversationMediaMenuState>>(new Map());
  return {
    mediaMenuStateFor: (workspaceId) => mediaMenuStates.get(workspaceId) ?? closedBrowser,
    setMediaMenuState: (workspaceId, menuState) => setMediaMenuStates((states) => new Map(states).set(workspaceId, menuState)),
  };
}
