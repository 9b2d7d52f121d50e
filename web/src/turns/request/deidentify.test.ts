import { describe, expect, it, vi } from "vitest";
import fc from "fast-check";
import type { Redaction } from "../../records/chatTypes";
import {
  deidentify,
  deidentifyAll,
  parseMentions,
  participantDisplayName,
  randomBlockId,
  reidentify,
  replaceEmailAddresses,
  searchParticipants,
  type RedactionParticipant,
} from "./deidentify";
import { parseAssistantReply } from "../reply/replyParser";

const tessaly: RedactionParticipant = {
  id: "participant-tessaly",
  canonicalName: "Tessaly Brandt",
  nickname: "Tess",
  role: "patient",
  safeIdentifier: "XGO-9185",
};
const prattle: RedactionParticipant = { id: "participant-prattle", canonicalName: "Prattle", role: "care-team", safeIdentifier: "AI ASSISTANT" };
const jonas: RedactionParticipant = { id: "p-jonas", canonicalName: "Jonas Keller", nickname: "Jo", role: "clinician" };
const renee: RedactionParticipant = { id: "p-renee", canonicalName: "Renée Dubois", role: "care-team" };
const jose: RedactionParticipant = { id: "p-jose", canonicalName: "José", role: "patient" };
const zoe: RedactionParticipant = { id: "p-zoe", canonicalName: "Zoë", role: "patient" };
const lukasz: RedactionParticipant = { id: "p-lukasz", canonicalName: "Łukasz", role: "patient" };
const smithJr: RedactionParticipant = { id: "p-smith", canonicalName: "Smith Jr.", role: "clinician" };
const vasko: RedactionParticipant = { id: "p-vasko", canonicalName: "Dr. Vasko", role: "clinician", safeIdentifier: "CARE TEAM" };

const r = (kind: string, original: string, placeholder: string): Redaction => ({ kind, original, placeholder });

describe("deidentify", () => {
  it.each([
    {
      name: "canonical name and nickname share the safe identifier",
      text: "Tess met tessaly brandt",
      participants: [tessaly],
      redactNicknames: true,
      out: "XGO-9185 met XGO-9185",
      redactions: [r("participant-name", "tessaly brandt", "XGO-9185"), r("participant-name", "Tess", "XGO-9185")],
    },
    {
      name: "nicknames stay when the profile does not require them",
      text: "Tess met Tessaly Brandt",
      participants: [tessaly],
      redactNicknames: false,
      out: "Tess met XGO-9185",
      redactions: [r("participant-name", "Tessaly Brandt", "XGO-9185")],
    },
    {
      name: "phone, e-mail and dotted date in one sentence",
      text: "Call 030 1234 5678, mail ana.lee@clinic.example and come on 12.03.2026.",
      participants: [],
      redactNicknames: true,
      out: "Call [PHONE_1], mail [EMAIL_1] and come on [DATE_1].",
      redactions: [r("email", "ana.lee@clinic.example", "[EMAIL_1]"), r("date", "12.03.2026", "[DATE_1]"), r("phone", "030 1234 5678", "[PHONE_1]")],
    },
    {
      name: "the same e-mail in two letter cases gets one placeholder",
      text: "ana.lee@clinic.example wrote; ANA.LEE@CLINIC.EXAMPLE again",
      participants: [],
      redactNicknames: false,
      out: "[EMAIL_1] wrote; [EMAIL_1] again",
      redactions: [r("email", "ana.lee@clinic.example", "[EMAIL_1]")],
    },
    {
      name: "dates in both forms with mixed separators",
      text: "from 2026-03-12 to 3/4.26 and 14-07-2025",
      participants: [],
      redactNicknames: false,
      out: "from [DATE_1] to [DATE_2] and [DATE_3]",
      redactions: [r("date", "2026-03-12", "[DATE_1]"), r("date", "3/4.26", "[DATE_2]"), r("date", "14-07-2025", "[DATE_3]")],
    },
    {
      name: "identifiers of six digits or more; five digits stay",
      text: "MRN 12345678, ref 123456, room 54321",
      participants: [],
      redactNicknames: false,
      out: "MRN [ID_1], ref [ID_2], room 54321",
      redactions: [r("identifier-number", "12345678", "[ID_1]"), r("identifier-number", "123456", "[ID_2]")],
    },
    {
      name: "short digit groups are no phone number",
      text: "score 12-34, ext 12 345, dose 1.5 mg",
      participants: [],
      redactNicknames: false,
      out: "score 12-34, ext 12 345, dose 1.5 mg",
      redactions: [],
    },
    {
      name: "phone with country code and brackets",
      text: "reach +49 (30) 123 4567 today",
      participants: [],
      redactNicknames: false,
      out: "reach [PHONE_1] today",
      redactions: [r("phone", "+49 (30) 123 4567", "[PHONE_1]")],
    },
    {
      name: "phone whose first group after the country code has one digit",
      text: "mobile +31 6 1234 5678 or +33 6 12 34 56 78",
      participants: [],
      redactNicknames: false,
      out: "mobile [PHONE_1] or [PHONE_2]",
      redactions: [r("phone", "+31 6 1234 5678", "[PHONE_1]"), r("phone", "+33 6 12 34 56 78", "[PHONE_2]")],
    },
    {
      name: "names next to punctuation, not inside longer words",
      text: "(Jonas Keller), Jonas Kellerman and jonas keller's note",
      participants: [jonas],
      redactNicknames: false,
      out: "([PERSON_1]), Jonas Kellerman and [PERSON_1]'s note",
      redactions: [r("participant-name", "Jonas Keller", "[PERSON_1]")],
    },
    {
      name: "names that begin or end with an accented letter",
      text: "José, Zoë and RENÉE DUBOIS met Łukasz; Joséphine and Zoëlle did not",
      participants: [jose, zoe, renee, lukasz],
      redactNicknames: false,
      out: "[PERSON_3], [PERSON_4] and [PERSON_1] met [PERSON_2]; Joséphine and Zoëlle did not",
      redactions: [
        r("participant-name", "RENÉE DUBOIS", "[PERSON_1]"),
        r("participant-name", "Łukasz", "[PERSON_2]"),
        r("participant-name", "José", "[PERSON_3]"),
        r("participant-name", "Zoë", "[PERSON_4]"),
      ],
    },
    {
      name: "names that end with a dot",
      text: "Smith Jr. called Dr. Vasko. Then smith jr., not Smith Junior",
      participants: [smithJr, vasko],
      redactNicknames: false,
      out: "[PERSON_1] called CARE TEAM. Then [PERSON_1], not Smith Junior",
      redactions: [r("participant-name", "Smith Jr.", "[PERSON_1]"), r("participant-name", "Dr. Vasko", "CARE TEAM")],
    },
    {
      name: "a name glued to a letter of another script is another word",
      text: "Joséа and xJosé stay",
      participants: [jose],
      redactNicknames: false,
      out: "Joséа and xJosé stay",
      redactions: [],
    },
    {
      name: "people outside the conversation and dates in words pass unchanged",
      text: "Marta Ruiz, born 12 March 1961, asked Prattle",
      participants: [prattle],
      redactNicknames: true,
      out: "Marta Ruiz, born 12 March 1961, asked AI ASSISTANT",
      redactions: [r("participant-name", "Prattle", "AI ASSISTANT")],
    },
  ])("$name", ({ text, participants, redactNicknames, out, redactions }) => {
    const result = deidentify(text, { participants, redactNicknames });
    expect(result.text).toBe(out);
    expect(result.redactions).toEqual(redactions);
  });

  it("starts from the earlier redactions without changing them", () => {
    const earlier = [r("date", "12.03.2026", "[DATE_1]")];
    const result = deidentify("on 12.03.2026 and 13.03.2026", { participants: [], redactNicknames: false }, earlier);
    expect(result.text).toBe("on [DATE_1] and [DATE_2]");
    expect(earlier).toHaveLength(1);
  });

  it("finds the same e-mail addresses as the pattern itself", () => {
    const pattern = /[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}/g;
    fc.assert(
      fc.property(fc.array(fc.constantFrom("a", "Zq", "1", ".", "-", "@", "%", " ", "_", "+", "é", ".de"), { maxLength: 40 }), (parts) => {
        const text = parts.join("");
        expect(replaceEmailAddresses(text, (match) => `<${match}>`)).toBe(text.replace(pattern, (match) => `<${match}>`));
      }),
      { numRuns: 2000 },
    );
  });

  it("treats a blank safe identifier as none", () => {
    const result = deidentify("Jonas Keller", { participants: [{ canonicalName: "Jonas Keller", safeIdentifier: "  " }], redactNicknames: false });
    expect(result.text).toBe("[PERSON_1]");
  });
});

// Names stored in one way and typed in another.
const siobhan: RedactionParticipant = { id: "p-siobhan", canonicalName: "Siobhan O'Dwyer", safeIdentifier: "SOD-4411" };
const maryKate: RedactionParticipant = { id: "p-mary-kate", canonicalName: "Mary-Kate O\u2019Neil" };
const anneMarie: RedactionParticipant = { id: "p-anne-marie", canonicalName: "Anne-Marie Keller", nickname: "Anne-Marie", safeIdentifier: "AMK-2" };
const composed: RedactionParticipant = { id: "p-composed", canonicalName: "Ren\u00e9e Dubois" };
const decomposed: RedactionParticipant = { id: "p-decomposed", canonicalName: "Zoe\u0308 Lindqvist", safeIdentifier: "ZL-7" };
const everyone = [siobhan, maryKate, anneMarie, composed, decomposed, tessaly];

describe("names written another way", () => {
  it.each([
    { case: "typographic apostrophe", typed: "Siobhan O\u2019Dwyer", placeholder: "SOD-4411" },
    { case: "modifier-letter apostrophe", typed: "SIOBHAN O\u02BCDWYER", placeholder: "SOD-4411" },
    { case: "straight apostrophe for a stored typographic one", typed: "Mary-Kate O'Neil", placeholder: "[PERSON_1]" },
    { case: "non-breaking hyphen", typed: "Anne\u2011Marie Keller", placeholder: "AMK-2" },
    { case: "hyphen", typed: "Anne\u2010Marie Keller", placeholder: "AMK-2" },
    { case: "en dash", typed: "Anne\u2013Marie Keller", placeholder: "AMK-2" },
    { case: "non-breaking space", typed: "Tessaly\u00a0Brandt", placeholder: "XGO-9185" },
    { case: "narrow non-breaking space", typed: "Tessaly\u202fBrandt", placeholder: "XGO-9185" },
    { case: "a run of spaces and a line break", typed: "Tessaly  \n Brandt", placeholder: "XGO-9185" },
    { case: "decomposed for a stored composed name", typed: "Rene\u0301e Dubois", placeholder: "[PERSON_1]" },
    { case: "composed for a stored decomposed name", typed: "Zo\u00eb Lindqvist", placeholder: "ZL-7" },
    { case: "nickname with a non-breaking hyphen", typed: "anne\u2011marie", placeholder: "AMK-2" },
  ])("finds the name typed with a $case and restores exactly what was typed", ({ typed, placeholder }) => {
    const text = `Seen ${typed} today, follow-up booked.`;
    const result = deidentify(text, { participants: everyone, redactNicknames: true });
    expect(result.text).toBe(`Seen ${placeholder} today, follow-up booked.`);
    expect(result.redactions).toEqual([{ kind: "participant-name", original: typed, placeholder }]);
    expect(reidentify(result.text, result.redactions)).toBe(text);
  });

  it.each([
    { case: "a space where the name has a hyphen", text: "Anne Marie Keller called." },
    { case: "no apostrophe at all", text: "Siobhan ODwyer called." },
    { case: "the name running on into a decomposed letter", text: "Zoe\u0308 Lindqvista called." },
  ])("leaves $case unreplaced", ({ text }) => {
    expect(deidentify(text, { participants: everyone, redactNicknames: true }).text).toBe(text);
  });
});

describe("deidentifyAll", () => {
  const options = { participants: [tessaly, jonas, renee], redactNicknames: true };

  it.each([
    {
      name: "a safe identifier counts in later messages only",
      contents: ["Tessaly Brandt saw Jonas Keller", "Renée Dubois joined"],
      out: ["XGO-9185 saw [PERSON_1]", "[PERSON_3] joined"],
    },
    {
      name: "values repeated in later messages reuse their placeholders",
      contents: ["seen 12.03.2026 by Jonas Keller", "since 12.03.2026, JONAS KELLER and ward@clinic.example"],
      out: ["seen [DATE_1] by [PERSON_1]", "since [DATE_1], [PERSON_1] and [EMAIL_1]"],
    },
    {
      name: "a nickname with no safe identifier takes its own number",
      contents: ["Jo is Jonas Keller", "ask Jo"],
      out: ["[PERSON_2] is [PERSON_1]", "ask [PERSON_2]"],
    },
  ])("$name", ({ contents, out }) => {
    const messages = contents.map((content, index) => ({ role: "user" as const, content, turnId: `t${index}` }));
    const result = deidentifyAll(messages, options);
    expect(result.messages.map((message) => message.content)).toEqual(out);
    expect(result.messages.map((message) => message.turnId)).toEqual(["t0", "t1"]);
    expect(messages.map((message) => message.content)).toEqual(contents);
  });
});

describe("reidentify", () => {
  const redactions = [
    r("participant-name", "tessaly brandt", "XGO-9185"),
    r("participant-name", "Tess", "XGO-9185"),
    r("participant-name", "Jonas Keller", "[PERSON_1]"),
    r("email", "ana.lee@clinic.example", "[EMAIL_1]"),
    ...Array.from({ length: 8 }, (_, i) => r("identifier-number", `10000${i + 10}`, `[ID_${i + 2}]`)),
    r("identifier-number", "99999999", "[ID_10]"),
  ];

  it.each([
    { reply: "XGO-9185 and [PERSON_1]", out: "tessaly brandt and Jonas Keller" },
    { reply: "write to [EMAIL_1] about [ID_10] and [ID_2]", out: "write to ana.lee@clinic.example about 99999999 and 1000010" },
    { reply: "[person_1] and [PERSON_99] stay as written", out: "[person_1] and [PERSON_99] stay as written" },
    { reply: "no placeholders", out: "no placeholders" },
  ])("$reply", ({ reply, out }) => {
    expect(reidentify(reply, redactions)).toBe(out);
  });

  it.each([
    { safeIdentifier: "PT-123456", text: "Tess is stable." },
    { safeIdentifier: "P-2024-01-05", text: "Tess slept well." },
    { safeIdentifier: "XGO-9185", text: "Tess 12 34 567 called." },
    { safeIdentifier: "XGO-9185", text: "Write to tess@clinic.example today." },
  ])("restores the name behind the safe identifier $safeIdentifier when a pattern took part of it", ({ safeIdentifier, text }) => {
    const result = deidentify(text, { participants: [{ canonicalName: "Tessaly Brandt", nickname: "Tess", safeIdentifier }], redactNicknames: true });
    expect(result.text).not.toContain("Tess");
    expect(reidentify(result.text, result.redactions)).toBe(text);
  });

  it("ignores a redaction whose placeholder is empty", () => {
    expect(reidentify("abc", [r("participant-name", "X", "")])).toBe("abc");
  });

  const names = [
    { canonicalName: "Tessaly Brandt", safeIdentifier: "XGO-9185" },
    { canonicalName: "Prattle", safeIdentifier: "AI ASSISTANT" },
    { canonicalName: "Jonas Keller", nickname: "Jo" },
    { canonicalName: "Renée Dubois" },
    { canonicalName: "José" },
    { canonicalName: "Zoë", nickname: "Zo" },
    { canonicalName: "Smith Jr." },
    { canonicalName: "Dr. Vasko", safeIdentifier: "CARE TEAM" },
  ];
  const tokens = [
    ...names.flatMap((participant) => [participant.canonicalName, ...(participant.nickname ? [participant.nickname] : [])]),
    "ana.lee@clinic.example",
    "j.keller+ward@hospital.example.org",
    "030 1234 5678",
    "+44 (20) 7946 0958",
    "0171-555-0199",
    "+31 6 1234 5678",
    "+33 6 12 34 56 78",
    "12.03.2026",
    "2025-11-30",
    "3/4/26",
    "12345678",
    "4401234",
    "54321",
    "12-34",
    "seen",
    "reviewed the plan",
    "at",
    "follow-up",
    "(",
    ")",
    "'s",
  ];

  it("restores every de-identified text of names, addresses, numbers and dates", () => {
    fc.assert(
      fc.property(
        fc.array(fc.array(fc.constantFrom(...tokens), { maxLength: 24 }), { minLength: 1, maxLength: 4 }),
        fc.boolean(),
        (messages, redactNicknames) => {
          const contents = messages.map((words) => words.join(", "));
          const result = deidentifyAll(
            contents.map((content) => ({ role: "user" as const, content })),
            { participants: names, redactNicknames },
          );
          result.messages.forEach((message, index) => {
            expect(reidentify(message.content, result.redactions)).toBe(contents[index]);
          });
        },
      ),
      { numRuns: 300 },
    );
  });
});

describe("mentions and participant search", () => {
  const participants = [tessaly, jonas, renee];

  it.each([
    { text: "@Tessaly was here", blocks: [["text", "@Tessaly was here"]] },
    { text: "ask @tessaly brandt, please", blocks: [["text", "ask "], ["mention", "participant-tessaly"], ["text", ", please"]] },
    { text: "@Tess", blocks: [["mention", "participant-tessaly"]] },
    { text: "@RENÉE DUBOIS and @jonas keller", blocks: [["mention", "p-renee"], ["text", " and "], ["mention", "p-jonas"]] },
    { text: "@Jo_ and @Jo2 are not mentions", blocks: [["text", "@Jo_ and @Jo2 are not mentions"]] },
    { text: "", blocks: [["text", ""]] },
  ])("parses $text", ({ text, blocks }) => {
    const parsed = parseMentions(text, participants);
    expect(parsed.map((block) => [block.type, block.type === "mention" ? block.participantId : block.type === "text" ? block.text : ""])).toEqual(blocks);
    expect(new Set(parsed.map((block) => block.id)).size).toBe(parsed.length);
  });

  it.each([
    { case: "a typographic apostrophe for a straight one", text: "ask @Siobhan O\u2019Dwyer, please", id: "p-siobhan" },
    { case: "a straight apostrophe for a typographic one", text: "ask @mary-kate o'neil, please", id: "p-mary-kate" },
    { case: "a non-breaking hyphen", text: "ask @Anne\u2011Marie Keller, please", id: "p-anne-marie" },
    { case: "a non-breaking space", text: "ask @Tessaly\u00a0Brandt, please", id: "participant-tessaly" },
    { case: "decomposed letters for composed ones", text: "ask @Rene\u0301e Dubois, please", id: "p-composed" },
    { case: "composed letters for decomposed ones", text: "ask @Zo\u00eb Lindqvist, please", id: "p-decomposed" },
  ])("finds a mention written with $case", ({ text, id }) => {
    const parsed = parseMentions(text, everyone);
    expect(parsed.map((block) => (block.type === "mention" ? block.participantId : block.type === "text" ? block.text : ""))).toEqual([
      "ask ",
      id,
      ", please",
    ]);
  });

  it("takes no mention of a name that runs on into an accent written apart", () => {
    const text = "@Zoe\u0308 is someone else";
    expect(parseMentions(text, [{ id: "p-zoe", canonicalName: "Zoe" }]).map((block) => block.type)).toEqual(["text"]);
  });

  it.each([
    { query: "Rene\u0301e", ids: ["p-composed"] },
    { query: "zo\u00eb lind", ids: ["p-decomposed"] },
    { query: "O\u2019Dwyer", ids: ["p-siobhan"] },
    { query: "anne\u2011marie", ids: ["p-anne-marie"] },
  ])("searches $query in names written another way", ({ query, ids }) => {
    expect(searchParticipants(everyone, query).map((participant) => participant.id)).toEqual(ids);
  });

  it("makes UUIDs without randomUUID, as outside a secure context", () => {
    const real = globalThis.crypto;
    vi.stubGlobal("crypto", { getRandomValues: (bytes: Uint8Array) => real.getRandomValues(bytes) });
    try {
      const ids = [randomBlockId(), randomBlockId()];
      for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
      expect(ids[0]).not.toBe(ids[1]);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it("keeps the whole text without participants", () => {
    expect(parseMentions("@Tess hi", []).map((block) => block.type)).toEqual(["text"]);
  });

  it.each([
    { query: "", ids: ["participant-tessaly", "p-jonas", "p-renee"] },
    { query: "  tess ", ids: ["participant-tessaly"] },
    { query: "renee", ids: [] },
    { query: "Renée-D", ids: ["p-renee"] },
    { query: "CLIN", ids: ["p-jonas"] },
  ])("searches $query", ({ query, ids }) => {
    expect(searchParticipants(participants, query).map((participant) => participant.id)).toEqual(ids);
  });

  it.each([
    { participant: tessaly, name: "Tess" },
    { participant: { canonicalName: "Renée Dubois", nickname: "   " }, name: "Renée Dubois" },
    { participant: { canonicalName: "Jonas Keller", nickname: " Jo " }, name: "Jo" },
  ])("shows $name", ({ participant, name }) => {
    expect(participantDisplayName(participant)).toBe(name);
  });
});

describe("re-identifying a parsed reply", () => {
  it("restores placeholders in text and inside inquiry prompts and labels", () => {
    const { messages, redactions } = deidentifyAll(
      [{ role: "user", content: "Tessaly Brandt (jonas.k@clinic.example) saw Jonas Keller on 12.03.2026" }],
      { participants: [tessaly, jonas], redactNicknames: true },
    );
    expect(messages[0].content).toBe("XGO-9185 ([EMAIL_1]) saw [PERSON_1] on [DATE_1]");
    const payload = {
      kind: "set",
      title: "Follow-up for XGO-9185",
      questions: [
        { kind: "single", prompt: "Did [PERSON_1] call on [DATE_1]?", options: [{ label: "Yes, [PERSON_1]", detail: "via [EMAIL_1]" }, { label: "No" }] },
        { kind: "text", prompt: "Anything else for XGO-9185?" },
      ],
    };
    const reply = `Noted, [PERSON_1] and XGO-9185.\n\`\`\`prattle:inquiry\n${JSON.stringify(payload)}\n\`\`\`\n`;
    const parsed = parseAssistantReply("turn-assistant-1", reply, { redactions, terminal: true, now: 0 });
    expect(parsed.visibleText).toBe("Noted, Jonas Keller and Tessaly Brandt.");
    const inquiry = parsed.inquiries[0];
    if (inquiry?.kind !== "question-set") throw new Error("expected a question set");
    expect(inquiry.title).toBe("Follow-up for Tessaly Brandt");
    expect(inquiry.questions.map((question) => question.prompt)).toEqual(["Did Jonas Keller call on 12.03.2026?", "Anything else for Tessaly Brandt?"]);
    expect(inquiry.questions[0].options.map((option) => [option.label, option.detail])).toEqual([
      ["Yes, Jonas Keller", "via jonas.k@clinic.example"],
      ["No", undefined],
    ]);
  });
});
