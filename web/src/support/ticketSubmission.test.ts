import { describe, expect, it } from "vitest";
import { coerceBoardItem } from "../records/boardItem";
import { supportLinks } from "./supportData";
import { buildSupportTicket, nextTicketId, pressHeart, priorityForHearts, supportBoardItem, type TicketDraft } from "./ticketSubmission";

const draft = (parts: Partial<TicketDraft>): TicketDraft => ({ id: "ticket-1", description: "", category: null, hearts: 0, notes: "", attachmentCount: 0, ...parts });
const createdAt = "2026-03-01T10:00:00.000Z";

describe("the board item of a ticket", () => {
  it("files an empty submission as untitled and gentle", () => {
    const ticket = buildSupportTicket(draft({}), createdAt);
    expect(supportBoardItem(ticket, supportLinks.orrin)).toEqual({
      id: "ticket-1",
      type: "text",
      workspaceId: "ws-support",
      name: "Untitled",
      title: "Untitled",
      content: "(no description)",
      description: "(no description)",
      tags: [],
      status: "noted",
      priority: "gentle",
      source: "support-link",
      reportedBy: "Orrin",
      notes: "",
      assignedTo: null,
      createdAt,
    });
  });

  it("cuts the title of a long description to 80 characters and keeps the whole as content", () => {
    const description = "x".repeat(120) + "y".repeat(80);
    const item = supportBoardItem(buildSupportTicket(draft({ description, category: "sleep", notes: "at night" }), createdAt), supportLinks["dr-vasko"]);
    expect(item).toMatchObject({ title: "x".repeat(80), name: "x".repeat(80), content: description, tags: ["sleep"], notes: "at night", reportedBy: "Dr Vasko" });
  });

  it("reads back with its notes", () => {
    const item = supportBoardItem(buildSupportTicket(draft({ notes: "steps" }), createdAt), supportLinks.orrin);
    expect(coerceBoardItem(item)?.notes).toBe("steps");
  });

  it.each([
    [0, "gentle"],
    [1, "gentle"],
    [2, "gentle"],
    [3, "notable"],
    [4, "pressing"],
    [5, "urgent"],
  ])("%i hearts give %s", (hearts, priority) => {
    expect(priorityForHearts(hearts)).toBe(priority);
    expect(supportBoardItem(buildSupportTicket(draft({ hearts }), createdAt), supportLinks.orrin).priority).toBe(priority);
  });
});

describe("hearts", () => {
  it.each([
    [0, 3, 3],
    [3, 3, 0],
    [3, 5, 5],
    [5, 1, 1],
  ])("at %i, pressing heart %i gives %i", (current, pressed, next) => {
    expect(pressHeart(current, pressed)).toBe(next);
  });
});

describe("ticket ids", () => {
  it.each([
    ["ticket-100", 500, "ticket-500"],
    ["ticket-500", 500, "ticket-501"],
    ["ticket-900", 500, "ticket-901"],
  ])("after %s at %i comes %s", (previous, now, next) => {
    expect(nextTicketId(previous, now)).toBe(next);
  });
});
