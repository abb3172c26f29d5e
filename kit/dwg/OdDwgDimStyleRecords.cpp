// A dimension style record is its common start, then the rows of kOdDwgDimFields, each a dimension
// variable stored under a code. The variables are found by name in one table made from the kit's
// list of dimension variables; how a value of each kind is stored under each code is described
// once, for reading and writing alike.
#include "kit/dwg/OdDwgDimStyleRecords.h"

#include "kit/db/OdDbArrowBlocks.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/dwg/OdDwgDimStyleFields.h"
#include "kit/dwg/OdDwgFieldIn.h"
#include "kit/dwg/OdDwgFieldOut.h"
#include "kit/dwg/OdDwgRecordStart.h"
#include "kit/runtime/OdError.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace {

// A value of the kit's type T under a field's code: 'B' bit, 'S' bit short, 'C' raw char, 'D' bit
// double, 'T' text, 'M' colour (CMC), 'W' line weight (bit short), 'H' reference.
template <class Io, class T> void DimValue(Io& io, T& value, char code)
{
    if constexpr (std::is_same_v<T, OdDbObjectId>) {
        io.ref(kDwgHardPointer, value);
    } else if constexpr (std::is_same_v<T, OdString>) {
        io.tv(value);
    } else if constexpr (std::is_same_v<T, OdCmColor>) {
        if (code == 'M') {
            io.cmc(value);
        } else {
            io.bsColor(value);
        }
    } else if constexpr (std::is_same_v<T, double>) {
        io.bd(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        io.b(value);
    } else if constexpr (std::is_same_v<T, OdChar>) {
        OdInt16 s = static_cast<OdInt16>(value);
        io.bs(s);
        value = static_cast<OdChar>(s);
    } else if constexpr (std::is_same_v<T, OdDb::LineWeight>) {
        OdInt16 weight = static_cast<OdInt16>(value);
        io.bs(weight);
        // Only a weight's number becomes a weight; the record keeps its default otherwise.
        if (Io::kReading && !odDbIsValidLineWeight(weight)) {
            throw OdError(eOutOfRange);
        }
        value = static_cast<T>(weight);
    } else {
        switch (code) {
        case 'B': {
            bool b = value != 0;
            io.b(b);
            value = static_cast<T>(b ? 1 : 0);
            break;
        }
        case 'C': {
            OdUInt8 c = static_cast<OdUInt8>(value);
            io.rc(c);
            value = static_cast<T>(c);
            break;
        }
        default: {
            OdInt16 s = static_cast<OdInt16>(value);
            io.bs(s);
            value = static_cast<T>(s);
            break;
        }
        }
    }
}

// A field the record does not keep: read and dropped, written as its empty value.
template <class Io> void DimUnkept(Io& io, char code)
{
    switch (code) {
    case 'B': {
        bool b = false;
        io.b(b);
        break;
    }
    case 'C': {
        OdUInt8 c = 0;
        io.rc(c);
        break;
    }
    case 'S':
    case 'W': {
        OdInt16 s = 0;
        io.bs(s);
        break;
    }
    case 'D': {
        double d = 0.0;
        io.bd(d);
        break;
    }
    case 'T': {
        OdString t;
        io.tv(t);
        break;
    }
    case 'M': {
        OdCmColor c;
        io.cmc(c);
        break;
    }
    default: {
        OdUInt64 h = 0;
        io.h(kDwgHardPointer, h);
        break;
    }
    }
}

// The dimension variables of a style record by name: how each is read into the record and taken
// from it.
struct DimVariable {
    void (*read)(OdDwgFieldIn& io, OdDbDimStyleTableRecord* style, char code);
    void (*write)(OdDwgFieldOut& io, const OdDbDimStyleTableRecord* style, char code);
};

const std::unordered_map<std::string, DimVariable>& DimVariables()
{
    static const std::unordered_map<std::string, DimVariable> map = {
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    { #NAME,                                                                                                           \
        { [](OdDwgFieldIn& io, OdDbDimStyleTableRecord* style, char code) {                                            \
             KvHvT_##KIND value {};                                                                                    \
             DimValue(io, value, code);                                                                                \
             style->SETTER(value);                                                                                     \
         },                                                                                                            \
            [](OdDwgFieldOut& io, const OdDbDimStyleTableRecord* style, char code) {                                   \
                KvHvT_##KIND value = style->GETTER();                                                                  \
                DimValue(io, value, code);                                                                             \
            } } },
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
    };
    return map;
}

// Files of release 14 and older name the arrow blocks; the blocks are read later, and a built-in
// arrow named without its block gets one.
void DeferArrowBlock(OdDwgObjectIn& in, const std::string& variable, const OdString& name)
{
    const OdDbObjectId styleId = in.ctx().db().getOdDbObjectId(OdDbHandle(in.handle), false);
    OdDwgReadContext* ctx = &in.ctx();
    ctx->defer([ctx, styleId, name, variable] {
        OdDbDimStyleTableRecordPtr s = OdDbDimStyleTableRecord::cast(styleId.openObject(OdDb::kForWrite).get());
        if (s.isNull() || name.isEmpty()) {
            return;
        }
        const OdDbObjectId block = odDbResolveArrowBlock(ctx->db(), name);
        if (variable == "DIMBLK") {
            s->setDimblk(block);
        } else if (variable == "DIMBLK1") {
            s->setDimblk1(block);
        } else {
            s->setDimblk2(block);
        }
    });
}

// The variables of a style record after its start, in the file's order for the version.
template <class Io, class Style> void DimFields(Io& io, Style* style)
{
    const auto& variables = DimVariables();
    for (const OdDwgDimField& f : kOdDwgDimFields) {
        if (io.version() < f.from || io.version() > f.to) {
            continue;
        }
        if constexpr (Io::kReading) { // an arrow block by name is looked up once the blocks are read
            if (f.code == 'T' && std::strncmp(f.name, "DIMBLK", 6) == 0) {
                OdString name;
                io.tv(name);
                DeferArrowBlock(io.in, f.name, name);
                continue;
            }
        }
        const auto it = f.name[0] != '\0' ? variables.find(f.name) : variables.end();
        if (it == variables.end()) {
            DimUnkept(io, f.code);
            continue;
        }
        if constexpr (Io::kReading) {
            try {
                it->second.read(io, style, f.code);
            } catch (const OdError&) {
                // A value the record refuses keeps its default; reading goes on with the next field.
            }
        } else {
            it->second.write(io, style, f.code);
        }
    }
}

} // namespace

namespace OdDwgDimStyleRecords {

void readDimStyle(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbDimStyleTableRecord* style = static_cast<OdDbDimStyleTableRecord*>(object);
    OdDwgFieldIn io(in);
    OdDwgRecordStart start;
    odDwgRecordStartFields(io, start);
    start.applyTo(style);
    DimFields(io, style);
}

void writeDimStyle(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbDimStyleTableRecord* style = static_cast<const OdDbDimStyleTableRecord*>(object);
    OdDwgFieldOut io(out);
    OdDwgRecordStart start = OdDwgRecordStart::of(style);
    odDwgRecordStartFields(io, start);
    DimFields(io, style);
}

} // namespace OdDwgDimStyleRecords
