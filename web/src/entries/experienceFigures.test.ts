import { readFileSync } from "node:fs";
import { inflateSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { experienceModes } from "../editions/experience";
import { experienceFigures } from "./experienceFigures";

// The pictures are drawn into public/, which the build copies as it stands.
function readPicture(address: string) {
  const bytes = readFileSync(new URL(`../../public${address}`, import.meta.url));
  expect(bytes.subarray(0, 8)).toEqual(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  const [depth, colourType] = [bytes[24], bytes[25]];
  const data: Buffer[] = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    if (bytes.toString("latin1", at + 4, at + 8) === "IDAT") data.push(bytes.subarray(at + 8, at + 8 + length));
    at += length + 12;
  }
  const rows = inflateSync(Buffer.concat(data));
  const stride = width * 4 + 1;
  // The drawing script writes every row unfiltered.
  const alpha = (x: number, y: number) => {
    expect(rows[y * stride]).toBe(0);
    return rows[y * stride + 1 + x * 4 + 3];
  };
  return { width, height, depth, colourType, alpha };
}

describe("the chooser's figures", () => {
  it.each(experienceModes)("%s is a transparent cut-out standing on the bottom edge", (mode) => {
    const picture = readPicture(experienceFigures[mode].image);
    expect([picture.depth, picture.colourType]).toEqual([8, 6]);
    const { width, height, alpha } = picture;
    expect([alpha(0, 0), alpha(width - 1, 0), alpha(0, height - 1), alpha(width - 1, height - 1)]).toEqual([0, 0, 0, 0]);
    expect(alpha(width / 2, height - 1)).toBe(255);
    expect(alpha(width / 2, 0)).toBe(0);
  });
});
