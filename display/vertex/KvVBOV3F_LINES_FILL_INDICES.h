#pragma once

#include "display/vertex/KvVBOV3F_LINES_INDICES.h"

// Line strips of a filled primitive (the centre arcs of wide polylines, solid-fill outlines): x, y,
// z vertices joined by an own list of index pairs (layout 4).
class KvVBOV3F_LINES_FILL_INDICES : public KvVBOV3F_LINES_INDICES { };
