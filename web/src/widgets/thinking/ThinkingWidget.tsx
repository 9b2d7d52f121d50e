// "working on": the thoughts checklist.
import type { BoardItem } from "../../records/boardItem";
import { ChecklistWidget, type ChecklistKind } from "../checklist/ChecklistWidget";

const thinking: ChecklistKind = {
  accent: "#818cf8",
  label: "working on",
  addLabel: "add",
  newRowText: "new thought",
  doneLabels: { done: "mark undone", notDone: "mark done" },
  focusRing: "ring-indigo-300",
  samples: ["ship the masonry widgets", "ask dr about sleep window", "water (seriously)"],
  read: (item) => ({ texts: item.thoughts, checked: item.thoughtsChecked, createdAt: item.thoughtsCreatedAt }),
  write: ({ texts, checked, createdAt }) => ({ thoughts: texts, thoughtsChecked: checked, thoughtsCreatedAt: createdAt }),
};

export const ThinkingWidget = (props: { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void }) => <ChecklistWidget {...props} kind={thinking} />;
