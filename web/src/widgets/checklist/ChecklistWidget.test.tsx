// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { ProblemsWidget } from "../problems/ProblemsWidget";
import { recordedUpdates, widgetItem } from "../testSupport";
import { ThinkingWidget } from "../thinking/ThinkingWidget";

afterEach(cleanup);

describe("the twin checklists", () => {
  it("adds a problem and opens its field holding new problem", () => {
    const { patches, onUpdate } = recordedUpdates();
    const item = widgetItem("problems", { problems: ["a"], problemsChecked: [false], problemsCreatedAt: ["t0"] });
    const view = render(<ProblemsWidget item={item} onUpdate={onUpdate} />);
    fireEvent.click(screen.getByRole("button", { name: "add problem" }));
    view.rerender(<ProblemsWidget item={{ ...item, ...patches[0] }} onUpdate={onUpdate} />);
    expect(patches[0].problems).toEqual(["a", "new problem"]);
    expect((screen.getByRole("textbox", { name: "edit row" }) as HTMLInputElement).value).toBe("new problem");
  });

  it("names a new thought as a thought", () => {
    const { patches, onUpdate } = recordedUpdates();
    render(<ThinkingWidget item={widgetItem("thinking", { thoughts: [] })} onUpdate={onUpdate} />);
    fireEvent.click(screen.getByRole("button", { name: "add" }));
    expect(patches[0].thoughts).toEqual(["new thought"]);
  });

  it("toggling the first sample thought stores all three samples with only the first done", () => {
    const { patches, onUpdate } = recordedUpdates();
    render(<ThinkingWidget item={widgetItem("thinking")} onUpdate={onUpdate} />);
    fireEvent.click(screen.getAllByRole("button", { name: "mark done" })[0]);
    expect(patches[0].thoughts).toEqual(["ship the masonry widgets", "ask dr about sleep window", "water (seriously)"]);
    expect(patches[0].thoughtsChecked).toEqual([true, false, false]);
    expect(patches[0].thoughtsCreatedAt).toHaveLength(3);
  });

  it("removes a row edited to nothing from all three lists, once, though the field also blurs", () => {
    const { patches, onUpdate } = recordedUpdates();
    render(<ProblemsWidget item={widgetItem("problems", { problems: ["a", "b"], problemsChecked: [true, false], problemsCreatedAt: ["t0", "t1"] })} onUpdate={onUpdate} />);
    fireEvent.click(screen.getByRole("button", { name: "a" }));
    const field = screen.getByRole("textbox", { name: "edit row" });
    fireEvent.change(field, { target: { value: "  " } });
    fireEvent.keyDown(field, { key: "Enter" });
    fireEvent.blur(field);
    expect(patches).toEqual([{ problems: ["b"], problemsChecked: [false], problemsCreatedAt: ["t1"] }]);
  });

  it("labels the check boxes by the kind's words", () => {
    render(<ProblemsWidget item={widgetItem("problems", { problems: ["a", "b"], problemsChecked: [true] })} onUpdate={() => undefined} />);
    expect(screen.getAllByRole("button", { name: /mark/ }).map((button) => button.getAttribute("aria-label"))).toEqual(["mark unresolved", "mark resolved"]);
    expect(screen.getByText("1/2")).toBeTruthy();
  });
});
