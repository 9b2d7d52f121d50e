import { describe, expect, it } from "vitest";
import { cardMotion, isArrivingReply, isOwnMessage, mentionPoseAbove, type CardMotionInput } from "./cardMotion";

const pose = { x: 300, y: 1000, width: 320, height: 90 };
const composerResting = { x: 400, y: 680, width: 400, height: 104 };
const origin = { x: 410, y: 690, width: 380, height: 84, scrollTop: 500 };

const motion = (fields: Partial<CardMotionInput>) =>
  cardMotion({
    pose,
    isNew: false,
    flying: false,
    flightOrigin: null,
    promotedMediumIndex: null,
    heldReply: false,
    arrivingReply: false,
    emptyReplyShell: false,
    silentShell: false,
    mentionPose: null,
    composerResting,
    streamingReply: false,
    reducedMotion: false,
    ...fields,
  });

describe("cardMotion entry", () => {
  it.each<[string, Partial<CardMotionInput>, unknown]>([
    ["a card already seen has no entry", {}, false],
    ["a sent message starts at the composer, scrolled with the lane", { isNew: true, flying: true, flightOrigin: origin }, { x: 410, y: 1190, scale: 1, opacity: 1, rotate: 0, borderRadius: 26 }],
    [
      "a promoted medium also keeps its origin's size",
      { isNew: true, flying: true, flightOrigin: origin, promotedMediumIndex: 1 },
      { x: 410, y: 1190, width: 380, height: 84, scale: 1, opacity: 1, rotate: 0, borderRadius: 26 },
    ],
    ["a flying card without a drawn flight just appears", { isNew: true, flying: true }, false],
    ["an arriving reply rises from 14 px below, transparent", { isNew: true, arrivingReply: true }, { ...pose, y: 1014, opacity: 0 }],
    ["under reduced motion an arriving reply just appears", { isNew: true, arrivingReply: true, reducedMotion: true }, false],
    ["another new card grows out of the composer", { isNew: true }, { ...composerResting, scale: 1, opacity: 1, rotate: 0, borderRadius: 40 }],
  ])("%s", (_name, fields, initial) => {
    expect(motion(fields).initial).toEqual(initial);
  });
});

describe("cardMotion target", () => {
  it.each<[string, Partial<CardMotionInput>, unknown]>([
    ["the laid-out place", {}, pose],
    ["a flight rides above the lane", { flying: true, flightOrigin: origin }, { ...pose, zIndex: 6020 }],
    ["a held reply waits 14 px low, unseen and a little small", { heldReply: true }, { ...pose, y: 1014, opacity: 0, scale: 0.985 }],
    ["under reduced motion a held reply keeps its place", { heldReply: true, reducedMotion: true }, pose],
    ["a silent reply shell is transparent in place", { silentShell: true }, { ...pose, opacity: 0 }],
    ["the mentioned card floats above the composer", { mentionPose: mentionPoseAbove(composerResting) }, { x: 480, y: 456, width: 240, height: 200, zIndex: 2000, scale: 1, rotate: 0, opacity: 1 }],
  ])("%s", (_name, fields, animate) => {
    expect(motion(fields).animate).toEqual(animate);
  });
});

describe("cardMotion height follow", () => {
  it.each<[string, Partial<CardMotionInput>, unknown]>([
    ["a streaming reply resting in its lane follows its text on the resting spring", { streamingReply: true }, { type: "spring", stiffness: 170, damping: 27, mass: 1.05 }],
    ["an arriving streaming reply follows on the arrival's spring", { streamingReply: true, isNew: true, arrivingReply: true }, { type: "spring", stiffness: 140, damping: 24 }],
    ["under reduced motion a streaming reply's height follows at once", { streamingReply: true, reducedMotion: true }, "instant"],
    ["a finished reply takes the transition", {}, undefined],
  ])("%s", (_name, fields, follow) => {
    expect(motion(fields).heightFollow).toEqual(follow);
  });
});

describe("cardMotion transition", () => {
  it("delays an empty failed reply shell's fade by 0.26 s on the pillowy spring", () => {
    expect(motion({ arrivingReply: true, emptyReplyShell: true }).transition).toMatchObject({
      stiffness: 140,
      damping: 24,
      opacity: { duration: 0.185, delay: 0.26 },
    });
    expect(motion({ arrivingReply: true, emptyReplyShell: true, reducedMotion: true }).transition).toEqual({
      duration: 0,
      opacity: { duration: 0, delay: 0.26 },
    });
  });

  it("staggers a promoted medium's flight channels by 35 ms each", () => {
    const transition = motion({ flying: true, flightOrigin: origin, promotedMediumIndex: 2 }).transition as Record<string, { delay: number; duration: number }>;
    expect(["x", "y", "borderRadius", "opacity"].map((channel) => transition[channel]?.delay)).toEqual([0.07, 0.07, 0.07, 0.07]);
    expect([transition.x?.duration, transition.opacity?.duration]).toEqual([0.62, 0.26]);
  });

  it.each<[string, Partial<CardMotionInput>, Record<string, unknown>]>([
    ["a new card moves on the page transition", { isNew: true }, { x: { duration: 0.62 } }],
    ["a new card under reduced motion uses the gentle springs", { isNew: true, reducedMotion: true }, { x: { stiffness: 65 }, y: { stiffness: 140 }, opacity: { duration: 0.3 } }],
    ["a settled card moves on the resting spring", {}, { stiffness: 170, damping: 27, mass: 1.05 }],
    ["a settled card under reduced motion jumps", { reducedMotion: true }, { duration: 0 }],
  ])("%s", (_name, fields, expected) => {
    expect(motion(fields).transition).toMatchObject(expected);
  });
});

describe("cardMotion exit", () => {
  it.each<[string, Partial<CardMotionInput>, unknown]>([
    ["an empty reply shell fades out quickly", { emptyReplyShell: true }, { opacity: 0, transition: { duration: 0.11 } }],
    ["another card shrinks and sinks", {}, { opacity: 0, scale: 0.85, y: 1040, transition: { duration: 0.3 } }],
    ["under reduced motion it goes at once", { reducedMotion: true }, { opacity: 0, transition: { duration: 0 } }],
  ])("%s", (_name, fields, expected) => {
    expect(motion(fields).exit).toMatchObject(expected as Record<string, unknown>);
  });
});

describe("arriving reply and own message", () => {
  it.each([
    ["a new reply", { isNew: true, wasHeld: false, flying: false, mine: false }, true],
    ["a reply that was held until now", { isNew: false, wasHeld: true, flying: false, mine: false }, true],
    ["the user's own new message", { isNew: true, wasHeld: false, flying: false, mine: true }, false],
    ["the flying message", { isNew: true, wasHeld: false, flying: true, mine: false }, false],
    ["a reply seen before", { isNew: false, wasHeld: false, flying: false, mine: false }, false],
  ])("%s", (_name, input, expected) => {
    expect(isArrivingReply(input)).toBe(expected);
  });

  it.each([
    [{ authorRole: "patient" }, true],
    [{ authorRole: "assistant", assignedTo: "O" }, false],
    [{ assignedTo: "O" }, true],
    [{ assignedTo: "DR" }, false],
  ])("own message %o", (item, expected) => {
    expect(isOwnMessage(item)).toBe(expected);
  });
});
