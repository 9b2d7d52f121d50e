// The agents slot: kept mounted while agents exist, usable only on a conversation's agents tab.
export interface AgentsPanelState {
  mounted: boolean;
  interactive: boolean;
}

export function agentsPanelState(options: { agentsAvailable: boolean; isConversationWorkspace: boolean; navTab: string }): AgentsPanelState {
  const { agentsAvailable, isConversationWorkspace, navTab } = options;
  return { mounted: agentsAvailable, interactive: agentsAvailable && isConversationWorkspace && navTab === "agents" };
}
