import { describe, expect, it } from "vitest";
import { readThemePreference, setThemePreference, systemTheme } from "./themePreference";
import { defaultConversationView, readConversationView } from "./conversationView";

describe("outside a browser window", () => {
  it("reads the defaults and ignores a theme change", () => {
    expect(readThemePreference()).toBe("system");
    expect(systemTheme()).toBe("light");
    expect(() => setThemePreference("dark")).not.toThrow();
    expect(readConversationView()).toEqual(defaultConversationView);
  });
});
