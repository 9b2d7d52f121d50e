// Test helpers: stored boards of any shape, as an older page, another program or a damaged
// profile could have left them. Every value passes through JSON text, as a backup file does.
import fc from "fast-check";

const builtInMemberNames = ["__proto__", "constructor", "hasOwnProperty", "valueOf", "toString"];

const itemFieldNames = [
  "id", "type", "workspaceId", "name", "title", "content", "description", "tags", "status", "priority", "assignedTo",
  "createdAt", "color", "attachment", "turnId", "sequence", "parentTurnId", "lifecycle", "generation", "actorId",
  "authorRole", "blocks", "requestedModelId", "servedModel", "isTemplate", "templateKind", "isIdle", "widgetKind",
  "moodLog", "thoughts", "thoughtsChecked", "stackParentId", ...builtInMemberNames,
];

const workspaceFieldNames = [
  "id", "name", "description", "color", "kind", "ephemeral", "library", "patientContext", "participants", ...builtInMemberNames,
];

const participantFieldNames = ["id", "workspaceId", "canonicalName", "nickname", "role", "safeIdentifier", ...builtInMemberNames];

const anyJson = fc.jsonValue({ maxDepth: 3 });

function recordOf(names: readonly string[], value: fc.Arbitrary<unknown> = anyJson): fc.Arbitrary<Record<string, unknown>> {
  return fc.dictionary(fc.oneof(fc.constantFrom(...names), fc.string({ maxLength: 8 })), value, { maxKeys: 8 });
}

// Values shaped almost like the real ones, so the readers' inner paths are reached too.
const nearBlocks = fc.array(
  fc.record(
    {
      id: fc.oneof(fc.string({ maxLength: 6 }), anyJson),
      type: fc.oneof(fc.constantFrom("text", "mention", "media", "evidence", "inquiry", "inquiry-answer", "tombstone"), anyJson),
      text: anyJson,
      participantId: anyJson,
      media: fc.oneof(recordOf(["id", "type", "url", "name", "detail", "origin", "kind"]), anyJson),
      inquiry: anyJson,
      answer: anyJson,
    },
    { requiredKeys: [] },
  ),
  { maxLength: 4 },
);

const nearGeneration = fc.record(
  {
    status: fc.oneof(fc.constantFrom("pending", "streaming", "complete", "failed", "refused", "stopped"), anyJson),
    startedAt: anyJson,
    completedAt: anyJson,
    reason: anyJson,
    faultCode: fc.oneof(fc.constantFrom("key-needed", "service-unreachable"), anyJson),
  },
  { requiredKeys: [] },
);

const storedItem = fc
  .tuple(
    fc.record(
      {
        id: fc.oneof({ weight: 4, arbitrary: fc.string({ minLength: 1, maxLength: 10 }) }, anyJson),
        type: fc.oneof(fc.constantFrom("text", "image", "video", "link", "file", "widget"), anyJson),
        // Mostly in the conversation the view opens on, so that the view draws them.
        workspaceId: fc.oneof({ weight: 3, arbitrary: fc.constant("ws-prattlewick") }, fc.constantFrom("ws-default", "chat-incognito"), anyJson),
        generation: fc.oneof({ weight: 3, arbitrary: nearGeneration }, anyJson),
        blocks: fc.oneof({ weight: 3, arbitrary: nearBlocks }, anyJson),
        attachment: fc.oneof(recordOf(["id", "type", "url", "name", "detail", "origin", "kind"]), anyJson),
      },
      { requiredKeys: ["id", "workspaceId"] },
    ),
    recordOf(itemFieldNames),
  )
  .map(([base, fields]) => ({ ...base, ...fields }));

const storedParticipant = recordOf(participantFieldNames);

const storedWorkspace = fc
  .tuple(recordOf(workspaceFieldNames), fc.option(fc.array(fc.oneof(storedParticipant, anyJson), { maxLength: 3 })))
  .map(([fields, participants]) => (participants === null ? fields : { ...fields, participants }));

function listOf<T>(entry: fc.Arbitrary<T>): fc.Arbitrary<unknown> {
  return fc.oneof(
    { weight: 4, arbitrary: fc.array(fc.oneof({ weight: 4, arbitrary: entry }, anyJson), { maxLength: 6 }) },
    fc.dictionary(fc.string({ maxLength: 6 }), entry, { maxKeys: 3 }),
    anyJson,
  );
}

const asJson = (value: unknown): unknown => JSON.parse(JSON.stringify(value) ?? "null");

/** The record under "active-board", any shape. */
export const storedSnapshot: fc.Arbitrary<unknown> = fc
  .record(
    {
      items: listOf(storedItem),
      workspaces: listOf(storedWorkspace),
      activeWorkspaceId: fc.oneof(fc.constantFrom("ws-prattlewick", "chat-incognito"), anyJson),
      groupingMode: anyJson,
      version: anyJson,
    },
    { requiredKeys: [] },
  )
  .map(asJson);

/** The text of a backup file whose entries are objects with any fields. */
export const backupFileText: fc.Arbitrary<string> = fc
  .record(
    {
      version: anyJson,
      exportedAt: anyJson,
      items: fc.oneof(fc.array(storedItem, { maxLength: 6 }), anyJson),
      workspaces: fc.oneof(fc.array(storedWorkspace, { maxLength: 4 }), anyJson),
      activeWorkspaceId: anyJson,
      groupingMode: anyJson,
    },
    { requiredKeys: [] },
  )
  .map((file) => JSON.stringify(file));
