import { describe, expect, it } from "vitest";
import { auditPhrase, credentialLine, dateLine, egressSentence, eventTimeText, measuredNote, modelFacts, nextGrouping, nextViewer, renamedTo, roleLine, storeFooter } from "./tileTexts";
import { activityBarHeights, inputShare, mediaFanPose, spendBarFill } from "./tileGeometry";

const route = (credentialSource: string | undefined, provider = "vertex") => ({ provider, servedModel: "g", credentialSource, count: 1 });

describe("tile texts", () => {
  it("names the roles that spoke, in a fixed order", () => {
    expect(roleLine({ patient: 3, clinician: 0, assistant: 2, system: 0 })).toBe("3 patient · 2 AI assistant");
    expect(roleLine({ patient: 0, clinician: 1, assistant: 0, system: 1 })).toBe("1 clinician · 1 system");
  });

  it.each([
    [2, 3, "measured on 2 of 3 replies"],
    [1, 1, "measured on 1 of 1 reply"],
  ])("notes %i measured of %i", (measured, replies, note) => {
    expect(measuredNote(measured, replies)).toBe(note);
  });

  it.each([
    [[route("caller-supplied")], "on a key you supplied"],
    [[route(undefined)], "credential not recorded"],
    [[route("caller-supplied"), route(undefined)], "on a key you supplied (some not recorded)"],
    [[route("server-env"), route("local-config")], "on this deployment's key and a locally configured key"],
    [[route("vault")], "on a key recorded as “vault”"],
  ])("names the credentials of %j", (routes, line) => {
    expect(credentialLine(routes)).toBe(line);
  });

  it("says which providers were reached and how", () => {
    expect(egressSentence([route("server-env", "vertex"), route("server-env", "qwen")])).toBe(
      "via vertex · qwen · on this deployment's key. Text is processed for common identifiers; attachments and filenames may still identify someone.",
    );
  });

  it.each([
    ["inquiry-answered", "a question was answered"],
    ["turn-edited", "turn edited"],
    [null, "recorded"],
  ])("phrases the audit action %s", (action, phrase) => {
    expect(auditPhrase(action)).toBe(phrase);
  });

  it("writes event times relative to today, and keeps quiet about unreadable ones", () => {
    const now = new Date(2026, 2, 10, 15, 0);
    expect(eventTimeText(new Date(2026, 2, 10, 9, 5).toISOString(), now)).toBe("today at 09:05");
    expect(eventTimeText(new Date(2026, 2, 9, 23, 59).toISOString(), now)).toBe("yesterday at 23:59");
    expect(eventTimeText(new Date(2026, 1, 3, 7, 30).toISOString(), now)).toBe("Feb 3 at 07:30");
    expect(eventTimeText("later", now)).toBe("audit trail kept");
    expect(dateLine(new Date(2026, 1, 3).toISOString(), new Date(2026, 2, 9, 12).toISOString(), now)).toBe("since Feb 3 · last yesterday");
    expect(dateLine(null, null, now)).toBeNull();
  });

  it.each([
    ["memory", "chat-incognito"],
    ["development", "prattlewick-clinical-development · chat-incognito"],
  ] as const)("writes the %s store footer", (state, footer) => {
    expect(storeFooter(state, "chat-incognito")).toBe(footer);
  });

  it("names the served model before the selected one", () => {
    const served = { modelId: "seek_eu", servedModel: "qwen/deepseek-v4-pro", provider: "qwen", requestId: "r", credentialSource: "", receivedAt: "" };
    expect(modelFacts({ requestedId: "gemini_eu", served })).toMatchObject({ name: "DeepSeek V4 Pro", basis: "served", provider: "qwen" });
    expect(modelFacts({ requestedId: "gemini_eu", served: null })).toMatchObject({ name: "Gemini 3.5 Flash", basis: "selected", provider: "vertex" });
    expect(modelFacts({ requestedId: null, served: null })).toBeNull();
  });

  it("cycles the grouping and the viewer, and renames only to a new, non-blank name", () => {
    expect(["status", "type", "date", "feeling"].map(nextGrouping)).toEqual(["type", "date", "feeling", "status"]);
    expect([nextViewer("orrin"), nextViewer("dr")]).toEqual(["dr", "orrin"]);
    expect([renamedTo("   ", "Plan"), renamedTo(" Plan ", "Plan"), renamedTo(" New ", "Plan")]).toEqual([null, null, "New"]);
  });
});

describe("tile geometry", () => {
  it("fans the media with the first on top, wider under the pointer, flat under reduced motion", () => {
    expect(mediaFanPose(0, 4, false, false)).toMatchObject({ x: -60, y: 9, scale: 0.91, zIndex: 4 });
    expect(mediaFanPose(3, 4, true, false)).toMatchObject({ x: 99, y: 0, scale: 1, zIndex: 1 });
    expect(mediaFanPose(3, 4, true, true)).toMatchObject({ x: 60, rotate: 0 });
  });

  it("keeps bars visible and split evenly without data", () => {
    expect([spendBarFill(0, 0), spendBarFill(1, 100), spendBarFill(50, 100)]).toEqual([0.035, 0.035, 0.5]);
    expect([inputShare(0, 0), inputShare(3, 1)]).toEqual([0.5, 0.75]);
    expect(activityBarHeights([0, 2, 4])).toEqual([10, 50, 100]);
  });
});
