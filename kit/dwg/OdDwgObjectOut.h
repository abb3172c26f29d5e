#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/dwg/OdDwgBitWriter.h"
#include "kit/dwg/OdDwgWriteContext.h"
#include "kit/ge/OdCmColor.h"
#include "kit/runtime/OdString.h"

#include <string>

class OdDbObject;

// Reference codes of the handles objects store: what the reference means to the object holding it.
enum OdDwgRefCode : unsigned {
    kDwgSoftOwner = 2,
    kDwgHardOwner = 3,
    kDwgSoftPointer = 4,
    kDwgHardPointer = 5,
};

// One object being written, the mirror of OdDwgObjectIn: its streams (data, texts, references) and
// the helpers the field writers of each type share. Texts go into the data (files before 2007) or
// the string stream; references go into the reference stream with their codes, as the handles the
// file gives the objects they name (null for objects the file does not hold).
//
// A value the format cannot hold (a text longer than its length field, a count beyond its field)
// fails the write through OdDwgWriteContext::refuse, naming the object.
class OdDwgObjectOut {
public:
    OdDwgObjectOut(OdDwgWriteContext& ctx, OdUInt64 handle);

    OdDwgWriteContext& ctx() const { return m_ctx; }
    // Empties the streams for the next object (they keep their storage).
    void reset(OdUInt64 ownHandle)
    {
        data.clear();
        strings.clear();
        handles.clear();
        handle = ownHandle;
    }
    OdDb::DwgVersion version() const { return m_ctx.version(); }

    OdDwgBitWriter data;
    OdDwgBitWriter strings;
    OdDwgBitWriter handles;
    OdUInt64 handle = 0;

    // A text (T, TV, TU) in the version's form.
    void tv(const OdString& text);
    // A colour (CMC): the index before 2004, then the index, the colour value and its names (a
    // colour book's colour objects have them).
    void cmc(const OdCmColor& color, const OdString& colorName = OdString(), const OdString& bookName = OdString());
    // A colour of the two forms hatch gradients and header variables keep (BS index alone).
    void colorIndex(const OdCmColor& color);

    // A reference to an object (null when the file does not hold it), and to a handle as it stands.
    void ref(unsigned code, const OdDbObjectId& id) { handles.h(code, m_ctx.handleOf(id)); }
    void refHandle(unsigned code, OdUInt64 value) { handles.h(code, value); }

    // The data followed, in files of 2007 and later, by the texts with their size and the flag
    // that says whether there are any (the reader finds them from the end backwards), and the
    // number of bits that makes.
    std::uint64_t dataAndStringsBits() const;
    void appendDataAndStrings(OdDwgBitWriter& to) const;

    // A count of a field that holds at most `limit`; more fails the write.
    OdUInt32 count(std::size_t value, std::size_t limit, const char* what) const;
    [[noreturn]] void refuse(const std::string& what) const { m_ctx.refuse(handle, what); }

    // The longest text a BS length holds.
    static constexpr std::size_t kMaxText = 0x7FFF;

private:
    OdDwgWriteContext& m_ctx;
};

// The line weight index a DWG file stores for a line weight (entities, layers, the header), the
// mirror of odDwgLineWeight: ByLayer 29, ByBlock 30, the default weight 31.
unsigned odDwgLineWeightIndex(int lineWeight);
