// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { AtmosphereOrb, DotMatrixProgress, LoadingLines, ParticleField } from "./Atmosphere";

afterEach(cleanup);

describe("atmosphere components", () => {
  it.each([
    { value: 62.5, now: "63", text: "63%" },
    { value: -5, now: "0", text: "0%" },
    { value: 140, now: "100", text: "100%" },
    { value: 0 / 0, now: "0", text: "0%" },
  ])("a progress of $value reads $text", ({ value, now, text }) => {
    render(<DotMatrixProgress label="Saving conversation" detail="preparing a local export" value={value} />);
    const bar = screen.getByRole("progressbar", { name: "Saving conversation" });
    expect(bar.getAttribute("aria-valuenow")).toBe(now);
    expect(bar.textContent).toContain(text);
    expect((bar.querySelector(".atmosphere-progress__fill") as HTMLElement).style.width).toBe(text);
  });

  it.each([
    ["sparse", 18],
    ["regular", 32],
    ["dense", 48],
  ] as const)("a %s particle field draws %i particles", (density, count) => {
    const { container } = render(<ParticleField density={density} />);
    const field = container.firstElementChild as HTMLElement;
    expect(field.children).toHaveLength(count);
    expect(field.getAttribute("aria-hidden")).toBe("true");
    expect((field.children[1] as HTMLElement).style.getPropertyValue("--particle-left")).toBe("58%");
  });

  it("names an orb with a label as a picture and hides one without", () => {
    render(
      <>
        <AtmosphereOrb label="Quiet presence" tone="inquiry" />
        <AtmosphereOrb data-testid="plain" />
      </>,
    );
    expect(screen.getByRole("img", { name: "Quiet presence" }).className).toContain("atmosphere-orb--inquiry");
    expect(screen.getByTestId("plain").getAttribute("aria-hidden")).toBe("true");
    expect(screen.queryAllByRole("img")).toHaveLength(1);
  });

  it("gives loading lines their label for screen readers and numbered bars", () => {
    const { container } = render(<LoadingLines label="Loading conversation summary" lines={4} />);
    expect(screen.getByRole("status").getAttribute("aria-busy")).toBe("true");
    expect(screen.getByText("Loading conversation summary").className).toBe("sr-only");
    expect([...container.querySelectorAll(".atmosphere-loading__bar")].map((bar) => bar.className.split("--")[1])).toEqual(["1", "2", "3", "4"]);
  });
});
