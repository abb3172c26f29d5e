#pragma once

#include "database/core/TbCmColor.h"
#include "kit/db/OdDbMTextFragment.h"

class OdDbMText;
class OdGiWorldDraw;
struct TbDbMTextFragment;

// The engine's multiline text layout, installed in the kit (OdDbMText::setLayoutHook) while the bridge
// runs: a kit text is copied into an engine text outside any database, laid out in the kit drawing's
// code page with the fonts of the kit text's style, and its fragments are handed to the kit.
class KvMTextLayout {
public:
    // The layout hook: eOk after handing the fragments to emit in order, stopping when it answers 0 (a
    // text whose contents give no fragment emits none).
    static OdResult Layout(const OdDbMText& text, OdGiWorldDraw* context, OdDbMTextEnum emit, void* param);
    // Receives the records of LayOutRecords. Layout makes of each record the kit fragment at the
    // record's location with its height, width factor, obliquing angle, colour (KitColour),
    // underline, overline, bold and italic flags (no stack flags) and line points, and the record's
    // text and names widened from the drawing's code page; a record handed to the sink has its text
    // and names already in the bridge's code page (KvOdStringCodePage::s_cp), as KvOdString
    // narrows that kit fragment's.
    using RecordSink = void (*)(TbDbMTextFragment&& record, void* param);
    // Lays the text out as Layout does and hands sink each fragment in order, as it is laid out,
    // without making kit text of it. An exception of the layout leaves the records handed so far.
    // asciiContents (when given) are the text's contents, all ASCII (the same bytes in every code
    // page), as the caller narrowed them already.
    static void LayOutRecords(const OdDbMText& text, RecordSink sink, void* param, const char* asciiContents = nullptr);
    // The kit colour Layout gives a fragment of the record colour.
    static OdCmEntityColor KitColour(const TbCmColor& colour);
    // Whether Layout is the kit's installed layout.
    static bool Installed();
    static void Install();
    static void Remove();
};
