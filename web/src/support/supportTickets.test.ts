import { describe, expect, it } from "vitest";
import { MemoryStorage } from "../store/testSupport";
import { damagedTicketsKey, readSupportTickets, supportTicketsKey, ticketAge, ticketLink, writeSupportTickets } from "./supportTickets";

const at = new Date("2026-03-01T10:00:00.000Z");

const stored = (entries: Record<string, string>) => {
  const storage = new MemoryStorage();
  for (const [key, value] of Object.entries(entries)) storage.setItem(key, value);
  return storage;
};

describe("reading a link's tickets", () => {
  it.each([
    { case: "nothing stored", raw: null, ids: [], priorities: [] },
    { case: "an element without a priority", raw: '[{"id":"t"}]', ids: ["t"], priorities: [0] },
    { case: "elements that are no tickets", raw: '[null, 3, "x", {"id": 4}, {"id": " "}]', ids: [], priorities: [] },
    { case: "a priority out of range", raw: '[{"id":"a","priority":9},{"id":"b","priority":-2}]', ids: ["a", "b"], priorities: [5, 0] },
  ])("$case", ({ raw, ids, priorities }) => {
    const storage = stored(raw === null ? {} : { [supportTicketsKey("orrin")]: raw });
    const list = readSupportTickets("orrin", at, storage);
    expect(list.map((ticket) => ticket.id)).toEqual(ids);
    expect(list.map((ticket) => ticket.priority)).toEqual(priorities);
    expect(storage.length).toBe(raw === null ? 0 : 1);
  });

  it.each(["{bad", '{"id":"t"}', "7"])("sets %j aside under the dated key and reads it as empty", (raw) => {
    const storage = stored({ "prattlewick-support-orrin": raw });
    expect(readSupportTickets("orrin", at, storage)).toEqual([]);
    expect(storage.getItem("prattlewick-support-orrin-damaged-2026-03-01T10:00:00.000Z")).toBe(raw);
    expect(damagedTicketsKey("orrin", at)).toBe("prattlewick-support-orrin-damaged-2026-03-01T10:00:00.000Z");
  });

  it("fills missing fields with defaults and keeps an unreadable time without an age", () => {
    const storage = stored({ [supportTicketsKey("orrin")]: '[{"id":"t","category":"nope","createdAt":"yesterday"}]' });
    const [ticket] = readSupportTickets("orrin", at, storage);
    expect(ticket).toEqual({ id: "t", description: "", category: null, priority: 0, notes: "", attachmentCount: 0, createdAt: "yesterday" });
    expect(ticketAge(ticket.createdAt, at.getTime())).toBeNull();
  });

  it("keeps one list per link", () => {
    const storage = stored({});
    writeSupportTickets("dr-vasko", [{ id: "v", description: "", category: null, priority: 1, notes: "", attachmentCount: 0, createdAt: at.toISOString() }], storage);
    expect(readSupportTickets("orrin", at, storage)).toEqual([]);
    expect(readSupportTickets("dr-vasko", at, storage).map((ticket) => ticket.id)).toEqual(["v"]);
  });

  it("reads and writes nothing through a refusing storage", () => {
    const refusing = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("denied");
      },
      removeItem: () => undefined,
    };
    expect(readSupportTickets("orrin", at, refusing)).toEqual([]);
    expect(() => writeSupportTickets("orrin", [], refusing)).not.toThrow();
  });
});

describe("ticket age", () => {
  const now = at.getTime();
  it.each([
    [30_000, "just now"],
    [59 * 60_000, "59m ago"],
    [60 * 60_000, "1h ago"],
    [25 * 3_600_000, "1d ago"],
    [-5_000, "just now"],
  ])("%i ms ago reads %j", (ago, text) => {
    expect(ticketAge(new Date(now - ago).toISOString(), now)).toBe(text);
  });
});

it("links a ticket under its support link", () => {
  expect(ticketLink("veyra://localhost", "orrin", "ticket-5")).toBe("veyra://localhost/support/orrin#ticket-5");
});
