import { describe, expect, it } from "vitest";
import { experienceOffers } from "../editions/experience";
import { desktopHostId } from "../editions/hostAdapter";
import { carouselAnnouncement, nearestEquivalentPosition, offerStatusLabel, offerStatusText, slotPose, startPosition, wrapIndex } from "./experienceCarousel";

const doctorOffers = experienceOffers({ edition: "doctor", hostId: desktopHostId, localEngine: "absent" });

describe("carousel positions", () => {
  it.each([
    [-1, 3, 2],
    [3, 3, 0],
    [-4, 3, 2],
    [0, 3, 0],
    [7, 3, 1],
  ])("wrapIndex(%i, %i) is %i", (t, n, expected) => {
    expect(wrapIndex(t, n)).toBe(expected);
  });

  it.each([
    { current: 5, index: 0, expected: 6 },
    { current: 5, index: 2, expected: 5 },
    { current: -1, index: 0, expected: 0 },
    { current: -2, index: 2, expected: -1 },
    // 3 and 6 lie equally far from 4.5: the earlier of the list wins.
    { current: 4.5, index: 0, expected: 3 },
    { current: 1.5, index: 0, expected: 0 },
  ])("nearestEquivalentPosition($current, $index, 3) is $expected", ({ current, index, expected }) => {
    expect(nearestEquivalentPosition(current, index, 3)).toBe(expected);
  });

  it("starts on the chosen offer, else the active one, else the first", () => {
    expect(startPosition(doctorOffers, "doctor")).toBe(2);
    expect(startPosition(doctorOffers, null)).toBe(2);
    expect(startPosition(doctorOffers.map((offer) => ({ ...offer, active: false })), null)).toBe(0);
  });

  it.each([
    [0, { x: "-50%", opacity: 1 }],
    [-1, { x: "-162%", opacity: 0.58 }],
    [2, { x: "174%", opacity: 0 }],
  ])("a slot at offset %i stands at %o", (g, pose) => {
    expect(slotPose(g)).toEqual(pose);
  });
});

describe("carousel texts", () => {
  const [starter, developer, doctor] = doctorOffers;
  const reachable = { ...starter, reachable: true, action: null };

  it.each([
    { offer: doctor, checking: false, label: "Current experience" },
    { offer: reachable, checking: false, label: "Selected" },
    { offer: reachable, checking: true, label: "SEPARATE APP" },
    { offer: starter, checking: false, label: "SEPARATE APP" },
  ])("the $offer.mode offer reads $label", ({ offer, checking, label }) => {
    expect(offerStatusLabel(offer, checking)).toBe(label);
  });

  it.each([
    [doctor, "Current experience."],
    [developer, "Developer is in the separate general desktop app."],
    [reachable, "Starter can be selected."],
  ])("the hidden status of %o", (offer, text) => {
    expect(offerStatusText(offer)).toBe(text);
  });

  it.each([
    { position: 2, checking: false, text: "Doctor, 3 of 3." },
    { position: -3, checking: false, text: "Starter, 1 of 3." },
    { position: 4, checking: true, text: "Getting ready." },
  ])("announces position $position as $text", ({ position, checking, text }) => {
    expect(carouselAnnouncement(doctorOffers, position, checking)).toBe(text);
  });
});
