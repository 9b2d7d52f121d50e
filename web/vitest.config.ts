import { defineConfig } from "vitest/config";

export default defineConfig({
  define: {
    __VEYRA_SERVICE_ORIGIN__: JSON.stringify("https://127.0.0.1:8443"),
  },
  test: {
    include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
    environment: "node",
  },
});
