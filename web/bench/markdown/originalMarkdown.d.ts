// The real react-markdown, reached under another name by the bench build's alias.
declare module "react-markdown-original" {
  export * from "react-markdown";
  export { default } from "react-markdown";
}
