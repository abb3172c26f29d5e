#pragma once

#include "display/vertex/KvVBOV3F_LINES.h"

// Line segments that only the line list draws: every other draw kind leaves them out.
class KvVBOV3F_LINES_NoVirtualDraw : public KvVBOV3F_LINES {
public:
    void drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id) override;
};
