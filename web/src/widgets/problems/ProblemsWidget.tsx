// "problems to solve": the problems checklist.
import type { BoardItem } from "../../records/boardItem";
import { ChecklistWidget, type ChecklistKind } from "../checklist/ChecklistWidget";

const problems: ChecklistKind = {
  accent: "#fb7185",
  label: "problems to solve",
  addLabel: "add problem",
  newRowText: "new problem",
  doneLabels: { done: "mark unresolved", notDone: "mark resolved" },
  focusRing: "ring-rose-300",
  samples: ["sensory overload at the grocery store", "meds making mornings foggy", "can’t fall asleep"],
  read: (item) => ({ texts: item.problems, checked: item.problemsChecked, createdAt: item.problemsCreatedAt }),
  write: ({ texts, checked, createdAt }) => ({ problems: texts, problemsChecked: checked, problemsCreatedAt: createdAt }),
};

export const ProblemsWidget = (props: { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void }) => <ChecklistWidget {...props} kind={problems} />;
