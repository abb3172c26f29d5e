#pragma once

#include "kit/gi/OdGiDrawable.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/runtime/OdTypes.h"

class OdGiDrawableMemo;
class OdGiTextStyle;

// The database of a drawing, as the graphics interfaces see it (an OdDbDatabase for drawings of the
// kit's database).
typedef OdRxObject OdDbBaseDatabase;

// What a drawing session offers the drawables it draws: the database they come from, a way to open
// drawables by id and, optionally, the measuring of texts.
class OdGiContext : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdGiContext)

public:
    // The database of the drawing, or null.
    virtual OdDbBaseDatabase* database() const { return nullptr; }
    // The drawable with the id, or null when the context does not open drawables (the default).
    virtual OdGiDrawablePtr openDrawable(OdDbStub* drawableId);
    // Measures length characters of text (all up to the first zero when length is negative) drawn
    // with the style at its text size, width factor and obliquing angle, in the text's own frame:
    // x along the baseline from the start point, y up from the baseline. The box runs along the
    // baseline from the start point to where the ink of the last character ends (blanks after it
    // left out; the advance for a text without ink), and across it from the depth of the font's
    // descenders to the text height. endPosition (when given) receives where the next character
    // would start. raw: the text holds no control codes. Answers false when the context does not
    // measure texts (the default); the drawables then keep the positions and width factors they
    // store.
    virtual bool textExtentsBox(const OdGiTextStyle& style, const OdChar* text, int length, bool raw,
        OdGePoint3d& min, OdGePoint3d& max, OdGePoint3d* endPosition = nullptr) const;
    // The memo of the session's drawings (see OdGiDrawableMemo), or null when the session keeps
    // none (the default): each drawing then works everything out afresh.
    virtual OdGiDrawableMemo* drawableMemo() const { return nullptr; }

protected:
    OdGiContext() = default;
};

typedef OdSmartPtr<OdGiContext> OdGiContextPtr;
