import { describe, expect, it } from "vitest";
import { agentsPanelState } from "./agentsPanelState";

describe("agents slot", () => {
  it.each([
    { agentsAvailable: false, isConversationWorkspace: true, navTab: "agents", expected: { mounted: false, interactive: false } },
    { agentsAvailable: true, isConversationWorkspace: true, navTab: "chat", expected: { mounted: true, interactive: false } },
    { agentsAvailable: true, isConversationWorkspace: false, navTab: "agents", expected: { mounted: true, interactive: false } },
    { agentsAvailable: true, isConversationWorkspace: true, navTab: "agents", expected: { mounted: true, interactive: true } },
  ])("$navTab with agents $agentsAvailable", ({ expected, ...options }) => {
    expect(agentsPanelState(options)).toEqual(expected);
  });
});
