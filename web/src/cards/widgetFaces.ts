// The widget faces come in a chunk of their own: widgets sit on the library's boards, which the
// first screen does not show. A widget card drawn before the chunk is in keeps its frame and shows
// its face once the chunk arrives.
import { onDemandModule } from "../lib/onDemandModule";

export const widgetFaces = onDemandModule(() => import("../widgets/WidgetCard"));
