// The chooser's figure of each experience: a cut-out picture (drawn by
// scripts/drawExperienceFigures.mjs), how it sits in its slot, and what the experience lets its
// user do.
import type { ExperienceMode } from "../editions/experience";

export type ExperienceFigure = {
  readonly image: string;
  readonly imageScale: number;
  readonly imageShiftY: string;
  readonly shortLine: string;
  readonly description: string;
  readonly capabilities: readonly [string, string, string];
};

export const experienceFigures: Readonly<Record<ExperienceMode, ExperienceFigure>> = {
  starter: {
    image: "/assets/starter-cutout-x3o9Wv6n.png",
    imageScale: 1.03,
    imageShiftY: "1.88%",
    shortLine: "Clear, calm, ready to chat.",
    description: "A focused space for asking, thinking, writing, and getting useful answers without setup or developer machinery.",
    capabilities: ["Start chatting immediately", "Choose from reviewed AI models", "Keep conversations simple and private"],
  },
  developer: {
    image: "/assets/developer-cutout-0BKkVTrH.png",
    imageScale: 1.07,
    imageShiftY: "4.19%",
    shortLine: "The whole machine, within reach.",
    description: "A native agent workspace with project context and the local tools needed to build, inspect, and run real work.",
    capabilities: ["Open a working folder", "Use terminal and project tools", "Run the built-in Veyra Agent or an enrolled ACP agent"],
  },
  doctor: {
    image: "/assets/doctor-cutout-CuzCw5s9.png",
    imageScale: 1,
    imageShiftY: "0%",
    shortLine: "Clinical work, deliberately protected.",
    description: "A clinical experience shaped around the clinic, patient context, managed inference, and clinical safeguards.",
    capabilities: [
      "Work from a clinic identity",
      "Organise clinical conversations and records",
      "Use four reviewed clinical models through the clinic-managed Eden connection",
    ],
  },
};
