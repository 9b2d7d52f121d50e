// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { recordedUpdates, widgetItem } from "../testSupport";
import { defaultQuote, QuoteWidget } from "./QuoteWidget";

afterEach(cleanup);

describe("QuoteWidget", () => {
  it("shows the default text dimmed for an emptied quote, not a blank card", () => {
    const { container } = render(<QuoteWidget item={widgetItem("quote", { quoteText: "" })} onUpdate={() => undefined} />);
    const text = container.querySelector<HTMLElement>("[data-quote-text]");
    expect(text?.textContent).toBe(defaultQuote);
    expect(text?.dataset.dimmed).toBe("true");
  });

  it("stores the text as typed on leaving it, and the attribution on leaving that", () => {
    const updates = recordedUpdates();
    const { container } = render(<QuoteWidget item={widgetItem("quote", { quoteText: "Breathe." })} onUpdate={updates.onUpdate} />);
    fireEvent.doubleClick(container.querySelector("[data-quote-text]") as Element);
    fireEvent.change(screen.getByRole("textbox", { name: "quote" }), { target: { value: "" } });
    fireEvent.blur(screen.getByRole("textbox", { name: "quote" }));
    fireEvent.change(screen.getByRole("textbox", { name: "attribution" }), { target: { value: "— me" } });
    fireEvent.blur(screen.getByRole("textbox", { name: "attribution" }));
    expect(updates.patches).toEqual([{ quoteText: "" }, { quoteAttribution: "— me" }]);
  });
});
