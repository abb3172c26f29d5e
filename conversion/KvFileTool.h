#pragma once

#include "kit/ge/OdCmColor.h"
#include "kit/runtime/OdResBuf.h"

class TbCmColor;
struct resbuf;

// Static conversions between the two sides of a conversion.
//
// Result-buffer chains: on reading every node that refers to a kit object becomes a text naming the
// kind of reference, the group code and the handle, since kit ids mean nothing in the engine
// database; other nodes keep their code and value by the value kind of the code. On writing values
// are restored by the kind of the code; references cross as null ids. Every text crosses in
// KvOdStringCodePage::s_cp.
class Tool {
public:
    Tool() = default;

    // A new engine chain of the kit chain (the caller releases it with Kv::tbutRelRb); null for a
    // null argument or when no node converts.
    static resbuf* OdResBuf2TbResBuf(OdResBuf* chain);
    // A new kit chain of the engine chain; null for a null argument.
    static OdResBufPtr TbResBuf2OdResBuf(resbuf* chain);
    // The same for at most count nodes from the cursor (at least one), which is left on the first
    // node not converted, or null at the end of the chain. Colours (5011) carry their index.
    static OdResBufPtr TbResBuf2OdResBufEx(resbuf*& cursor, int count);

    // The kit colour of an engine colour: by layer, by block, an explicit colour as its palette
    // index when it has one exactly, else as its channels; foreground and none.
    static OdCmColor AcCmColor2OdCmColor(const TbCmColor& colour);
};
