#include "kit/dwg/OdDwgHeaderWriter.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgHeaderReader.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgSentinels.h"
#include "kit/runtime/OdResBuf.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The values the fields the database does not keep take: zero and the empty text, except the
// constants the section opens with (four reals and a text).
constexpr double kLeadingReals[] = { 412148564080.0, 1.0, 1.0, 1.0 };
constexpr const char* kLeadingText = "m";

// The colour variables of the header (the database keeps true colours for them).
OdCmColor HeaderColor(const OdDbDatabase& db, const std::string& name)
{
    if (name == "CECOLOR") {
        return db.getCECOLOR();
    }
    if (name == "DIMCLRD") {
        return db.dimclrd();
    }
    if (name == "DIMCLRE") {
        return db.dimclre();
    }
    if (name == "DIMCLRT") {
        return db.dimclrt();
    }
    if (name == "DIMTFILLCLR") {
        return db.dimtfillclr();
    }
    if (name == "INTERFERECOLOR") {
        return db.getINTERFERECOLOR();
    }
    return OdCmColor();
}

// The handle of a variable the database keeps as an object (0 for none or one the file does not
// hold).
OdUInt64 HandleOf(const OdDwgWriteContext& ctx, const OdResBuf* value)
{
    if (value == nullptr) {
        return 0;
    }
    return ctx.handleOf(ctx.db().getOdDbObjectId(value->getHandle()));
}

// An entry of the named-objects dictionary.
OdUInt64 NamedObject(const OdDwgWriteContext& ctx, const wchar_t* name)
{
    OdDbDictionaryPtr root = OdDbDictionary::cast(ctx.db().getNamedObjectsDictionaryId().openObject().get());
    return root.isNull() ? 0 : ctx.handleOf(root->getAt(name));
}

// The objects the file names in its header by place: tables, dictionaries, spaces and linetypes.
OdUInt64 KnownHandle(const OdDwgWriteContext& ctx, const std::string& name, OdUInt64 vxControl)
{
    OdDbDatabase& db = ctx.db();
    struct Known {
        const char* name;
        OdDbObjectId id;
    };
    const Known known[] = {
        { "BLOCK_CONTROL", db.getBlockTableId() },
        { "LAYER_CONTROL", db.getLayerTableId() },
        { "STYLE_CONTROL", db.getTextStyleTableId() },
        { "LTYPE_CONTROL", db.getLinetypeTableId() },
        { "VIEW_CONTROL", db.getViewTableId() },
        { "UCS_CONTROL", db.getUCSTableId() },
        { "VPORT_CONTROL", db.getViewportTableId() },
        { "APPID_CONTROL", db.getRegAppTableId() },
        { "DIMSTYLE_CONTROL", db.getDimStyleTableId() },
        { "NAMED_OBJECTS", db.getNamedObjectsDictionaryId() },
        { "PAPER_SPACE", db.getPaperSpaceId() },
        { "MODEL_SPACE", db.getModelSpaceId() },
        { "BYLAYER", db.getLinetypeByLayerId() },
        { "BYBLOCK", db.getLinetypeByBlockId() },
        { "CONTINUOUS", db.getLinetypeContinuousId() },
    };
    for (const Known& k : known) {
        if (name == k.name) {
            return ctx.handleOf(k.id);
        }
    }
    if (name == "VX_CONTROL") {
        return vxControl;
    }
    // Dictionaries of the named-objects dictionary.
    if (name.compare(0, 5, "ACAD_") == 0) {
        const std::wstring wide(name.begin(), name.end());
        return NamedObject(ctx, wide.c_str());
    }
    return 0;
}

// The reference code the header gives an object: the tables and the named-objects dictionary
// are its own, other objects it points to.
unsigned HeaderRefCode(const std::string& name)
{
    if (name == "NAMED_OBJECTS" || name.find("_CONTROL") != std::string::npos) {
        return kDwgHardOwner;
    }
    return kDwgHardPointer;
}

void Date(OdDwgBitWriter& data, double julian)
{
    const double days = std::floor(julian);
    double ms = std::round((julian - days) * 86400000.0);
    OdInt32 day = static_cast<OdInt32>(days);
    if (ms >= 86400000.0) {
        ms -= 86400000.0;
        ++day;
    }
    data.bl(day);
    data.bl(static_cast<OdInt32>(ms));
}

OdInt64 IntegerOf(const OdResBuf* value)
{
    return value == nullptr ? 0 : value->getInt64();
}

// The data of a section as the version keeps it: the data alone before 2007; from 2007 on the size
// in bits of the data and texts (counted from the start of the section's data), the data, the
// texts, and the references when the section has them.
OdDwgBitWriter WithStreams(OdDwgObjectOut& out, bool references)
{
    if (out.version() < OdDb::vAC21) {
        return std::move(out.data);
    }
    OdDwgBitWriter body(out.version());
    const std::uint64_t bits = 32 + out.dataAndStringsBits();
    if (bits > 0xFFFFFFFF) {
        out.refuse("the section is larger than its size field holds");
    }
    body.rl(static_cast<OdInt32>(static_cast<OdUInt32>(bits)));
    out.appendDataAndStrings(body);
    if (references) {
        body.appendBits(out.handles);
    }
    return body;
}

} // namespace

std::vector<std::uint8_t> odDwgFrameSection(
    const OdDwgBitWriter& data, const std::uint8_t (&start)[16], const std::uint8_t (&end)[16], bool highSize)
{
    // The start sentinel, the size of the data (with a high word where the version has one), the
    // data, the check value of size and data, and the end sentinel.
    std::vector<std::uint8_t> out(start, start + 16);
    const std::size_t size = data.byteSize();
    const std::size_t sizeBytes = highSize ? 8 : 4;
    for (std::size_t i = 0; i < sizeBytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(i < 4 ? size >> (8 * i) : 0));
    }
    out.insert(out.end(), data.bytes().begin(), data.bytes().begin() + static_cast<std::ptrdiff_t>(size));
    const std::uint16_t crc = odDwgCrc16(out.data() + 16, size + sizeBytes, 0xC0C1);
    out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    out.push_back(static_cast<std::uint8_t>(crc >> 8));
    out.insert(out.end(), end, end + 16);
    return out;
}

OdDwgBitWriter odDwgWriteHeaderVariables(OdDwgWriteContext& ctx, OdUInt64 vxControl)
{
    const OdDb::DwgVersion version = ctx.version();
    OdDbDatabase& db = ctx.db();
    OdDwgObjectOut out(ctx, 0);
    OdDwgBitWriter& data = out.data;
    // Files of 2007 and later keep the references in a stream of their own.
    OdDwgBitWriter& refs = version >= OdDb::vAC21 ? out.handles : out.data;
    unsigned leadingReals = 0;
    bool leadingText = true;
    const OdInt64 plotStyleType = db.getCEPSNTYPE();
    for (std::size_t i = 0; i < kOdDwgHeaderFieldCount; ++i) {
        const OdDwgHeaderField& f = kOdDwgHeaderFields[i];
        if (version < f.from || version > f.to) {
            continue;
        }
        const std::string name = f.name;
        // The creation and update times the file keeps are universal times.
        std::string variable = name;
        if (name == "TDCREATE") {
            variable = "TDUCREATE";
        } else if (name == "TDUPDATE") {
            variable = "TDUUPDATE";
        }
        OdResBufPtr value;
        if (!name.empty() && name[0] != '*' && f.kind != kFLAGS) {
            value = db.getSysVar(OdString(variable.c_str(), CP_ASCII));
        }
        const OdResBuf* rb = value.get();
        switch (f.kind) {
        case kB:
            data.b(IntegerOf(rb) != 0);
            break;
        case kBS:
            data.bs(static_cast<OdInt16>(IntegerOf(rb)));
            break;
        case kBL:
            data.bl(static_cast<OdInt32>(IntegerOf(rb)));
            break;
        case kBLL:
            data.bll(static_cast<OdUInt64>(IntegerOf(rb)));
            break;
        case kBD:
            if (name.empty() && leadingReals < 4) {
                data.bd(kLeadingReals[leadingReals++]);
            } else {
                data.bd(rb == nullptr ? 0.0 : rb->getDouble());
            }
            break;
        case kRC:
            data.rc(static_cast<OdUInt8>(IntegerOf(rb)));
            break;
        case kRS:
            data.rs(static_cast<OdInt16>(IntegerOf(rb)));
            break;
        case kRL:
            data.rl(static_cast<OdInt32>(IntegerOf(rb)));
            break;
        case kTV:
            if (name.empty() && leadingText) {
                out.tv(OdString(kLeadingText, CP_ASCII));
            } else {
                out.tv(rb == nullptr ? OdString() : rb->getString());
            }
            leadingText = false;
            break;
        case kH:
            if (!name.empty() && name[0] == '*') {
                refs.h(HeaderRefCode(name.substr(1)), KnownHandle(ctx, name.substr(1), vxControl));
            } else {
                refs.h(kDwgHardPointer, HandleOf(ctx, rb));
            }
            break;
        case kHANDSEED:
            data.h(0, ctx.plan().nextHandle());
            break;
        case kHPLOTSTYLE:
            if (plotStyleType == 3) {
                refs.h(kDwgHardPointer, HandleOf(ctx, rb));
            }
            break;
        case kCMC:
            out.cmc(HeaderColor(db, name));
            break;
        case kBD3:
            data.bd3(rb == nullptr ? OdGePoint3d() : rb->getPoint3d());
            break;
        case kRD2: {
            const OdGePoint3d p = rb == nullptr ? OdGePoint3d() : rb->getPoint3d();
            data.rd2(OdGePoint2d(p.x, p.y));
            break;
        }
        case kDATE:
            Date(data, rb == nullptr ? 0.0 : rb->getDouble());
            break;
        case kFLAGS: {
            const OdInt32 flags = static_cast<OdInt32>(odDwgLineWeightIndex(db.getCELWEIGHT()))
                | ((db.getENDCAPS() & 3) << 5) | ((db.getJOINSTYLE() & 3) << 7) | (db.getLWDISPLAY() ? 0 : 0x200)
                | (db.getXEDIT() ? 0 : 0x400) | (db.getEXTNAMES() ? 0x800 : 0) | (db.getPSTYLEMODE() ? 0x2000 : 0)
                | (db.getOLESTARTUP() ? 0x4000 : 0);
            data.bl(flags);
            break;
        }
        }
    }
    return WithStreams(out, true);
}

OdDwgBitWriter odDwgWriteClasses(OdDwgWriteContext& ctx)
{
    const OdDb::DwgVersion version = ctx.version();
    OdDwgObjectOut out(ctx, 0);
    std::vector<OdDbWritePlan::ClassEntry> classes = ctx.plan().classes();
    if (version >= OdDb::vAC18) {
        // A list of 2004 and later holds a class at least (other readers refuse an empty one): the
        // dictionary with a default, which the authoring program's files list first, without
        // objects.
        if (classes.empty()) {
            classes.push_back(
                { L"ACDBDICTIONARYWDFLT", L"AcDbDictionaryWithDefault", L"ObjectDBX Classes", 0, false, 0 });
        }
        out.data.bs(static_cast<OdInt16>(499 + classes.size()));
        out.data.rc(0);
        out.data.rc(0);
        out.data.b(true);
    }
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const OdDbWritePlan::ClassEntry& c = classes[i];
        out.data.bs(static_cast<OdInt16>(500 + i));
        out.data.bs(static_cast<OdInt16>(c.proxyFlags));
        out.tv(c.appName);
        out.tv(c.className);
        out.tv(c.dxfName);
        out.data.b(false);
        out.data.bs(static_cast<OdInt16>(c.entity ? 0x1F2 : 0x1F3));
        if (version >= OdDb::vAC18) {
            out.data.bl(c.count);
            out.data.bl(static_cast<OdInt32>(version));
            out.data.bl(0);
            out.data.bl(0);
            out.data.bl(0);
        }
    }
    return WithStreams(out, false);
}
