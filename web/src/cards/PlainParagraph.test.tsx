// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { Profiler } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { growingTextWriter } from "../lib/growingText";
import { PlainParagraph, type ParagraphText } from "./PlainParagraph";

// A stand-in for the browser's line breaking: words never split, a line holds `lineLength`
// characters, and each text node begins a line, as the text after a block does.
const layout = { lineLength: 30 };
const lineHeight = 20;

function lineStarts(text: string): number[] {
  const starts = [0];
  for (const word of text.matchAll(/\S+ */g)) {
    const lineStart = starts[starts.length - 1];
    if (word.index > lineStart && word.index + word[0].trimEnd().length - lineStart > layout.lineLength) starts.push(word.index);
  }
  return starts;
}

function linesOf(text: string): string[] {
  const starts = lineStarts(text);
  return starts.map((start, index) => text.slice(start, starts[index + 1]));
}

const lineOf = (text: string, offset: number) => lineStarts(text).filter((start) => start <= offset).length - 1;

// The browser reports a laid out paragraph's size to its observers; here each render is followed
// by one such report.
const observers = new Set<{ callback: ResizeObserverCallback; target: Element | null }>();

function laidOut(): void {
  act(() => {
    for (const observer of observers) {
      if (observer.target) observer.callback([{ contentRect: { width: layout.lineLength * 8 } } as ResizeObserverEntry], {} as ResizeObserver);
    }
  });
}

beforeEach(() => {
  layout.lineLength = 30;
  vi.stubGlobal(
    "ResizeObserver",
    class {
      entry: { callback: ResizeObserverCallback; target: Element | null };
      constructor(callback: ResizeObserverCallback) {
        this.entry = { callback, target: null };
        observers.add(this.entry);
      }
      observe(target: Element) {
        this.entry.target = target;
      }
      disconnect() {
        observers.delete(this.entry);
      }
    },
  );
  Range.prototype.getClientRects = function (this: Range) {
    const text = this.startContainer.textContent ?? "";
    return lineStarts(text).map((_, index) => ({ top: index * lineHeight, height: lineHeight })) as unknown as DOMRectList;
  };
  Range.prototype.getBoundingClientRect = function (this: Range) {
    return { top: lineOf(this.startContainer.textContent ?? "", this.startOffset) * lineHeight, height: lineHeight } as DOMRect;
  };
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  delete (Range.prototype as Partial<Range>).getClientRects;
  delete (Range.prototype as Partial<Range>).getBoundingClientRect;
});

const words = Array.from({ length: 400 }, (_, index) => `w${(index * 7919) % 100_000}`);

// The lines the paragraph shows: each settled block's lines, then the growing text's.
function shownLines(paragraph: HTMLElement): string[] {
  return [...paragraph.childNodes].flatMap((node) => linesOf(node.textContent ?? ""));
}

// The frames of a paragraph as a string each, or read from a growing text after a heading, its
// last three characters a tail.
function paragraphFrames(growing: boolean): (text: string) => ParagraphText {
  if (!growing) return (text) => text;
  const writer = growingTextWriter();
  const heading = "# Plan\n\n";
  let settled = 0;
  writer.append(heading);
  return (text) => {
    const cut = Math.max(settled, text.length - 3);
    writer.append(text.slice(settled, cut));
    settled = cut;
    return { text: writer.frame(text.slice(cut)), start: heading.length };
  };
}

describe("PlainParagraph", () => {
  it.each([
    ["a string", false],
    ["a growing text", true],
  ])("sets settled lines apart as words arrive, keeping the text, the lines and the settled blocks, from %s", (_name, growing) => {
    const frameOf = paragraphFrames(growing);
    const { container, rerender } = render(<PlainParagraph text={frameOf("")} growing />);
    const paragraph = container.querySelector("p") as HTMLElement;
    let firstBlock: Element | null = null;
    for (let count = 5; count <= words.length; count += 7) {
      const text = words.slice(0, count).join(" ");
      rerender(<PlainParagraph text={frameOf(text)} growing />);
      laidOut();
      expect(paragraph.textContent).toBe(text);
      expect(shownLines(paragraph)).toEqual(linesOf(text));
      // Lines read after a frame are set apart in the next one: the growing text holds the rule's
      // twelve lines at most, and what one step added.
      expect(linesOf(paragraph.lastChild?.textContent ?? "").length).toBeLessThanOrEqual(14);
      firstBlock ??= paragraph.querySelector("span");
      if (firstBlock) expect(paragraph.firstChild).toBe(firstBlock);
    }
    expect(firstBlock).not.toBeNull();
  });

  it("joins the lines again when the width changes, then sets them apart at the new width", () => {
    const text = words.slice(0, 200).join(" ");
    const { container, rerender } = render(<PlainParagraph text={text} growing />);
    laidOut();
    rerender(<PlainParagraph text={text} growing />);
    const paragraph = container.querySelector("p") as HTMLElement;
    expect(paragraph.querySelectorAll("span").length).toBeGreaterThan(0);
    layout.lineLength = 45;
    laidOut();
    expect(paragraph.querySelectorAll("span")).toHaveLength(0);
    const longer = words.slice(0, 210).join(" ");
    rerender(<PlainParagraph text={longer} growing />);
    laidOut();
    rerender(<PlainParagraph text={longer} growing />);
    expect(paragraph.textContent).toBe(longer);
    expect(shownLines(paragraph)).toEqual(linesOf(longer));
    expect(paragraph.querySelectorAll("span").length).toBeGreaterThan(0);
  });

  it("joins the lines it set apart once the text stops growing, so a copy of it gains no line break", () => {
    const { container, rerender } = render(<PlainParagraph text={words.slice(0, 200).join(" ")} growing />);
    laidOut();
    rerender(<PlainParagraph text={words.slice(0, 200).join(" ")} growing />);
    const paragraph = container.querySelector("p") as HTMLElement;
    expect(paragraph.querySelectorAll("span").length).toBeGreaterThan(0);
    const whole = words.join(" ");
    rerender(<PlainParagraph text={whole} growing={false} />);
    expect(paragraph.querySelectorAll("span")).toHaveLength(0);
    expect(paragraph.childNodes).toHaveLength(1);
    expect(paragraph.textContent).toBe(whole);
    laidOut();
    layout.lineLength = 45;
    laidOut();
    expect(paragraph.querySelectorAll("span")).toHaveLength(0);
    expect(paragraph.textContent).toBe(whole);
  });

  it("watches no paragraph that was whole when first drawn", () => {
    const { container } = render(<PlainParagraph text={words.join(" ")} growing={false} />);
    laidOut();
    expect(observers.size).toBe(0);
    expect(container.querySelector("p")?.childNodes).toHaveLength(1);
  });

  it("draws a text that no longer starts with the settled lines whole", () => {
    const { container, rerender } = render(<PlainParagraph text={words.slice(0, 200).join(" ")} growing />);
    laidOut();
    rerender(<PlainParagraph text={words.slice(0, 200).join(" ")} growing />);
    const paragraph = container.querySelector("p") as HTMLElement;
    expect(paragraph.querySelectorAll("span").length).toBeGreaterThan(0);
    const changed = ["changed", ...words.slice(1, 150)].join(" ");
    rerender(<PlainParagraph text={changed} growing />);
    expect(paragraph.textContent).toBe(changed);
    expect(paragraph.querySelectorAll("span")).toHaveLength(0);
    laidOut();
    rerender(<PlainParagraph text={changed} growing />);
    expect(paragraph.textContent).toBe(changed);
    expect(shownLines(paragraph)).toEqual(linesOf(changed));
    expect(paragraph.querySelectorAll("span").length).toBeGreaterThan(0);
  });

  it("sets lines apart in the next render of the growing text, never in a render of its own", () => {
    const commits: string[] = [];
    const onRender = (_id: string, phase: string) => commits.push(phase);
    const text = words.slice(0, 200).join(" ");
    const { container, rerender } = render(
      <Profiler id="paragraph" onRender={onRender}>
        <PlainParagraph text={text} growing />
      </Profiler>,
    );
    laidOut();
    const paragraph = container.querySelector("p") as HTMLElement;
    expect(commits).toEqual(["mount"]);
    expect(paragraph.querySelectorAll("span")).toHaveLength(0);
    const longer = words.slice(0, 205).join(" ");
    rerender(
      <Profiler id="paragraph" onRender={onRender}>
        <PlainParagraph text={longer} growing />
      </Profiler>,
    );
    expect(commits).toEqual(["mount", "update"]);
    expect(paragraph.querySelectorAll("span").length).toBeGreaterThan(0);
    expect(paragraph.textContent).toBe(longer);
    expect(shownLines(paragraph)).toEqual(linesOf(longer));
  });
});
