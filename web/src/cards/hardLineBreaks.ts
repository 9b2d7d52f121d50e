import type { Break, Nodes, Parent, Root, RootContent, Text } from "mdast";

function isParent(node: Nodes): node is Parent & Nodes {
  return Array.isArray((node as Partial<Parent>).children);
}

function splitText(node: Text): RootContent[] {
  const pieces = node.value.split("\n");
  const out: RootContent[] = [];
  pieces.forEach((piece, index) => {
    if (index > 0) out.push({ type: "break" } satisfies Break);
    const value = index < pieces.length - 1 ? piece.replace(/\s+$/, "") : piece;
    if (value !== "") out.push({ type: "text", value } satisfies Text);
  });
  return out;
}

function visit(node: Nodes): void {
  if (!isParent(node)) return;
  const children: RootContent[] = [];
  for (const child of node.children as RootContent[]) {
    if (child.type === "text" && child.value.includes("\n")) children.push(...splitText(child));
    else {
      visit(child);
      children.push(child);
    }
  }
  (node as Parent).children = children as Parent["children"];
}

/** Every line ending inside a paragraph renders as a hard line break. Code is not text and is left alone. */
export function hardLineBreaks() {
  return (tree: Root): void => {
    visit(tree);
  };
}
