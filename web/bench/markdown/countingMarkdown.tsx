// Stands in for react-markdown in the bench build and counts block renders.
import Markdown from "react-markdown-original";
import type { ComponentProps } from "react";

export * from "react-markdown-original";

export const markdownRenders = { count: 0 };

export default function CountingMarkdown(props: ComponentProps<typeof Markdown>) {
  markdownRenders.count += 1;
  return <Markdown {...props} />;
}
