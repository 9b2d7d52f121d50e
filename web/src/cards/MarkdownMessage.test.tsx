// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

const markdownCalls = vi.hoisted(() => ({ sources: [] as string[] }));

vi.mock("react-markdown", async (importOriginal) => {
  const original = await importOriginal<typeof import("react-markdown")>();
  const Counted = (props: Parameters<typeof original.default>[0]) => {
    markdownCalls.sources.push(String(props.children));
    return original.default(props);
  };
  return { ...original, default: Counted };
});

import { longReply } from "../../bench/markdown/longReply";
import { MarkdownBlock } from "./MarkdownBlock";
import { MarkdownMessage } from "./MarkdownMessage";
import { markdownRendererLoaded } from "./markdownRenderer";
import { growingTextWriter } from "../lib/growingText";
import { drawnBlocks, continueSplit } from "./markdownBlocks";

// The markup inside the message root, without the line endings the parser puts between blocks
// and with adjacent text nodes joined.
function drawnMarkup(root: Element): string {
  const copy = root.cloneNode(true) as Element;
  for (const node of [...copy.childNodes]) if (node.nodeType === 3 && (node.textContent ?? "").trim() === "") node.remove();
  copy.normalize();
  return copy.innerHTML;
}

function wholeMarkup(source: string): string {
  const { container, unmount } = render(
    <div>
      <MarkdownBlock source={source} inertImages />
    </div>,
  );
  const markup = drawnMarkup(container.firstElementChild as Element);
  unmount();
  return markup;
}

function messageMarkup(source: string, streaming = false): string {
  const { container, unmount } = render(<MarkdownMessage source={source} streaming={streaming} />);
  const root = container.firstElementChild as Element;
  root.querySelector(".pw-md-status")?.remove();
  const markup = drawnMarkup(root);
  unmount();
  return markup;
}

beforeAll(() => markdownRendererLoaded);

afterEach(() => {
  cleanup();
  markdownCalls.sources.length = 0;
  vi.useRealTimers();
});

describe("MarkdownMessage", () => {
  it("shows raw HTML as text", () => {
    const { container } = render(<MarkdownMessage source={"<b>x</b> and <script>alert(1)</script>"} />);
    expect(container.querySelector("b")).toBeNull();
    expect(container.querySelector("script")).toBeNull();
    expect(container.textContent).toContain("<b>x</b>");
  });

  it.each([
    ["javascript:alert(1)", null],
    ["data:text/html,hi", null],
    ["https://example.org/a", "https://example.org/a"],
    ["mailto:a@example.org", "mailto:a@example.org"],
    ["/relative", "/relative"],
  ])("link %s gets href %s", (address, expected) => {
    const { container } = render(<MarkdownMessage source={`[go](${address})`} />);
    const anchor = container.querySelector("a");
    expect(anchor?.getAttribute("href")).toBe(expected);
    expect(anchor?.getAttribute("target")).toBe("_blank");
    expect(anchor?.getAttribute("rel")).toBe("noopener noreferrer");
  });

  it.each([
    ["inert" as const, "![an x-ray](/x.png)", "span", "an x-ray"],
    ["inert" as const, "![](/x.png)", null, ""],
    ["allow" as const, "![an x-ray](/x.png)", "img", ""],
  ])("image with policy %s", (imagePolicy, source, element, text) => {
    const { container } = render(<MarkdownMessage source={source} imagePolicy={imagePolicy} />);
    expect(container.querySelector("img") !== null).toBe(element === "img");
    expect(container.querySelector("p")?.textContent ?? "").toBe(text);
  });

  it.each([
    ["a plain line ending", "first line\nsecond line", "first line<br>\nsecond line"],
    ["trailing space before it is dropped", "first *line* \nsecond", "first <em>line</em><br>\nsecond"],
    ["three lines", "a\nb\nc", "a<br>\nb<br>\nc"],
  ])("renders %s inside a paragraph as a hard break", (_name, source, html) => {
    const { container } = render(<MarkdownMessage source={source} />);
    expect(container.querySelector("p")?.innerHTML).toBe(html);
  });

  it("leaves line endings in code alone", () => {
    const { container } = render(<MarkdownMessage source={"```\na\nb\n```"} />);
    expect(container.querySelector("pre br")).toBeNull();
    expect(container.querySelector("pre")?.textContent).toBe("a\nb\n");
  });

  it("wraps tables and code in their labelled scrollers", () => {
    const { container } = render(<MarkdownMessage source={"| a | b |\n|---|---|\n| 1 | 2 |\n\n```js\nx\n```"} />);
    const table = container.querySelector("section.pw-md-table");
    expect(table?.getAttribute("aria-label")).toBe("Scrollable data table");
    expect(table?.querySelector("table td")?.textContent).toBe("1");
    const code = container.querySelector(".pw-md-code section");
    expect(code?.getAttribute("aria-label")).toBe("Scrollable code block");
    expect(code?.querySelector("pre code")?.className).toContain("language-js");
  });

  it("marks a streaming reply and shows the repaired last block", () => {
    const { container, rerender } = render(<MarkdownMessage source={"intro\n\n| a | b"} streaming />);
    const root = container.firstElementChild;
    expect(root?.className).toBe("pw-md pw-md--streaming");
    expect(screen.getByRole("status").textContent).toBe("Still writing the reply");
    expect(container.querySelectorAll("th")).toHaveLength(2);

    rerender(<MarkdownMessage source={"intro\n\n| a | b"} />);
    expect(root?.className).toBe("pw-md");
    expect(screen.queryByRole("status")).toBeNull();
    expect(container.querySelector("table")).toBeNull();
  });

  it("parses again only the block that changed", () => {
    const first = "# Title\n\nA settled paragraph.";
    const { rerender } = render(<MarkdownMessage source={`${first}\n\nstream *a*`} streaming />);
    markdownCalls.sources.length = 0;
    rerender(<MarkdownMessage source={`${first}\n\nstreaming *more*`} streaming />);
    expect(markdownCalls.sources).toEqual(["streaming *more*"]);
    markdownCalls.sources.length = 0;
    rerender(<MarkdownMessage source={`${first}\n\nstreaming *more*\n\n*next*`} streaming />);
    expect(markdownCalls.sources).toEqual(["*next*"]);
    markdownCalls.sources.length = 0;
    // A growing paragraph without any Markdown is drawn without the parser.
    rerender(<MarkdownMessage source={`${first}\n\nstreaming *more*\n\n*next*\n\nplain words`} streaming />);
    expect(markdownCalls.sources).toEqual([]);
  });
});

describe("drawing a message block by block", () => {
  it.each([
    ["the long reply of the Markdown bench", longReply(1_500)],
    ["paragraphs and a heading", "# Plan\nfirst line\nsecond line\n\nnext paragraph"],
    ["a fence with blank lines and a fence right after a paragraph", "text\n```js\na\n\nb\n```\nafter\n\n~~~\nx\n~~~"],
    ["an unclosed fence", "intro\n\n```\ncode\n\nmore"],
    ["lists loose and tight, numbered on", "- a\n\n- b\n\n1. one\n\n   more of one\n\n2. two\n\nafter"],
    ["quotes with blank lines", "> a\n\n> b\n\nplain"],
    ["tables beside text", "| a | b |\n|---|:-:|\n| 1 | **2** |\n\ntext\n| c |\n|---|\n| 3 |"],
    ["indented code after a paragraph", "para\n\n    code line\n\n    more code\n\nend"],
    ["link reference definitions", "see [the note][n] and [other]\n\nmore text\n\n[n]: https://example.org/n\n[other]: https://example.org/o"],
    ["footnotes", "a claim[^1] and another[^two]\n\nmiddle\n\n[^1]: the source\n[^two]: a second one"],
    ["setext headings and breaks", "Title\n===\n\n---\n\nSub\n---"],
  ])("draws %s as the whole text draws", (_name, source) => {
    expect(messageMarkup(source)).toBe(wholeMarkup(source));
  });

  const numbers = Array.from({ length: 400 }, (_, index) => String(1_000_000 + index * 7)).join(" ");

  it.each([
    // Past one run of blocks.
    ["a long reply", longReply(2_500), 1_499],
    ["a long plain last line, Markdown at its end", `# Plan\n\n${numbers} and **done**`, 701],
  ])("draws %s streamed as a growing text as its whole text draws, in every frame and once it ends", (_name, reply, step) => {
    const writer = growingTextWriter();
    const { container, rerender } = render(<MarkdownMessage source={writer.frame("")} streaming />);
    const shown = () => {
      const root = container.firstElementChild!.cloneNode(true) as Element;
      root.querySelector(".pw-md-status")?.remove();
      return drawnMarkup(root);
    };
    let settled = 0;
    for (let end = 0; end <= reply.length; end += step) {
      const cut = Math.max(settled, end - 5);
      writer.append(reply.slice(settled, cut));
      settled = cut;
      rerender(<MarkdownMessage source={writer.frame(reply.slice(cut, end))} streaming />);
      expect(shown()).toBe(messageMarkup(reply.slice(0, end), true));
    }
    rerender(<MarkdownMessage source={reply} />);
    expect(shown()).toBe(messageMarkup(reply));
  }, 20_000);

  it("draws a streaming reply as its repaired blocks draw, a long plain paragraph included", () => {
    for (const source of [`intro **bold\n\n${numbers} `, `# Plan\n\n${numbers}`, `${numbers}\n\n- item **open`, "a [link](https://ex"]) {
      const blocks = drawnBlocks(continueSplit(null, source), true);
      expect(messageMarkup(source, true)).toBe(blocks.map(wholeMarkup).join(""));
    }
  });
});

describe("MarkdownCodeBlock copy", () => {
  let writeText: ReturnType<typeof vi.fn>;

  beforeEach(() => {
    writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
  });

  it("writes the code with one trailing line ending removed and resets after 1.4 s", async () => {
    vi.useFakeTimers();
    render(<MarkdownMessage source={"```\nline\n\n```"} />);
    const button = screen.getByRole("button", { name: "Copy code to clipboard" });
    expect(button.getAttribute("title")).toBe("Copy");
    await act(async () => {
      fireEvent.click(button);
    });
    expect(writeText).toHaveBeenCalledWith("line\n");
    expect(button.getAttribute("title")).toBe("Copied");
    expect(screen.getByRole("status").textContent).toBe("Code copied to clipboard.");
    act(() => {
      vi.advanceTimersByTime(1399);
    });
    expect(button.getAttribute("title")).toBe("Copied");
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(button.getAttribute("title")).toBe("Copy");
    expect(screen.getByRole("status").textContent).toBe("");
  });

  it("shows nothing when the clipboard refuses", async () => {
    writeText.mockImplementation(() => Promise.reject(new Error("denied")));
    render(<MarkdownMessage source={"```\nx\n```"} />);
    const button = screen.getByRole("button", { name: "Copy code to clipboard" });
    await act(async () => {
      fireEvent.click(button);
    });
    expect(writeText).toHaveBeenCalledWith("x");
    expect(button.getAttribute("title")).toBe("Copy");
  });

  it("keeps clicks on the button from reaching the card", async () => {
    const onCardClick = vi.fn();
    render(
      <div onClick={onCardClick}>
        <MarkdownMessage source={"```\nx\n```"} />
      </div>,
    );
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Copy code to clipboard" }));
    });
    expect(onCardClick).not.toHaveBeenCalled();
  });
});
