// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { dateKeyOf, daysBefore } from "../widgetDates";
import { widgetItem } from "../testSupport";
import { AppointmentBack } from "./AppointmentBack";
import { MoodBack } from "./MoodBack";
import { SinceBack } from "./SinceBack";
import { SpoonsBack } from "./SpoonsBack";

afterEach(cleanup);

const today = new Date();
const dated = (n: number, value: number) => ({ date: dateKeyOf(daysBefore(today, n)), value });
const marked = (container: HTMLElement) => container.querySelector("[data-sample-mark]") !== null;

describe("the back faces", () => {
  it("marks generated mood as sample data and the patient's own three entries not", () => {
    expect(marked(render(<MoodBack item={widgetItem("mood", { moodHistory: [dated(1, 40), dated(0, 50)] })} />).container)).toBe(true);
    cleanup();
    const own = render(<MoodBack item={widgetItem("mood", { moodHistory: [dated(2, 40), dated(1, 50), dated(0, 60)] })} />).container;
    expect(marked(own)).toBe(false);
    expect(own.querySelectorAll("[data-cell='filled']")).toHaveLength(3);
    expect([...own.querySelectorAll("[data-band-count]")].reduce((sum, cell) => sum + Number(cell.textContent), 0)).toBe(3);
  });

  it("shows the days-logged note for one spoons entry", () => {
    const { container } = render(<SpoonsBack item={widgetItem("spoons", { spoonsHistory: [{ date: dated(0, 0).date, total: 8, used: 3 }] })} />);
    expect(container.querySelector("[data-days-logged]")?.textContent).toContain("1 day logged · keep going");
  });

  it("marks a since row's generated cadence and fills its cells 10 and 22 days ago", () => {
    const { container } = render(<SinceBack item={widgetItem("since", { sinceItems: [{ label: "went outside", lastDate: daysBefore(today, 10).toISOString() }] })} />);
    expect(marked(container)).toBe(true);
    expect([...container.querySelectorAll("[data-day]")].map((cell) => cell.getAttribute("data-day"))).toEqual(["22", "10"]);
  });

  it("marks the derived sessions, and shows only the header without an appointment", () => {
    const { container } = render(<AppointmentBack item={widgetItem("appointment", { appointmentAt: new Date(2026, 4, 31, 11).toISOString(), appointmentWith: "Dr. Vasko" })} />);
    expect(marked(container)).toBe(true);
    expect(container.textContent).toContain("Dr. Vasko");
    expect(container.querySelectorAll("[data-earlier-session]")).toHaveLength(3);
    cleanup();
    expect(render(<AppointmentBack item={widgetItem("appointment")} />).container.querySelector("[data-session-strip]")).toBeNull();
  });
});
