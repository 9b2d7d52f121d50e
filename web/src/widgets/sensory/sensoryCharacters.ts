// The six text characters of the sensory widget, each a list of rows for a level and a tick.
import { sensoryEyes, sensoryMouth } from "./sensoryBands";

export interface SensoryCharacter { name: string; rows: (level: number, tick: number) => string[] }

const waveCrests = ["╭╮", "┌╮", "╭┐", "╭╮"];

export const sensoryCharacters: readonly SensoryCharacter[] = [
  {
    name: "cat",
    rows: (level) => {
      const [e, m] = [sensoryEyes(level), sensoryMouth(level)];
      return [" /\\_/\\ ", `( ${e} ${e} )`, ` > ${m} < `];
    },
  },
  {
    name: "ghost",
    rows: (level) => {
      const [e, m] = [sensoryEyes(level), sensoryMouth(level)];
      return ["  .-.  ", ` (${e}${m}${e}) `, " \\___/ "];
    },
  },
  {
    name: "robot",
    rows: (level) => {
      const [e, m] = [sensoryEyes(level), sensoryMouth(level)];
      return [" ┌───┐ ", ` │${e} ${e}│ `, ` │ ${m} │ `, " └─┬─┘ "];
    },
  },
  {
    name: "moon",
    rows: (level, tick) => {
      const star = level < 30 ? "·" : level < 60 ? "*" : "✦";
      const twinkle = tick % 2 === 0 ? " " : star;
      return [`  ${star}  . `, "   ☾   ", ` .  ${twinkle}  `];
    },
  },
  {
    name: "plant",
    rows: (level) => [` \\${level < 70 ? "|" : "▼"}/ `, "  |  ", "  |  ", "__|__"],
  },
  {
    name: "wave",
    rows: (level, tick) => {
      const trough = level < 30 ? "╰╯" : level < 70 ? "╰┘" : "└╯";
      return [" ♪ . ♫ ", `  ${waveCrests[tick % 4]}   `, `  ${trough}   `];
    },
  },
];
