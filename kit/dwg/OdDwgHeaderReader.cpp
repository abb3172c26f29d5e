/*
 * Decodes the header variables section of a DWG file and carries its values into a database in two
 * stages. read walks one table of fields in file order, because a value can be found only by
 * having read those before it, and sorts the results into values to set and references kept for
 * lookup by name. apply runs later, putting defaults in place and then passing each kept value to
 * the database under its variable name. Between them, readTemplate supplies the measurement that
 * picks those defaults, so it has to run before apply.
 */
#include "kit/dwg/OdDwgHeaderReader.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDatabaseImpl.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/dwg/OdDwgSectionFrame.h"
#include "kit/dwg/OdDwgSentinels.h"
#include "kit/dwg/OdDwgStreams.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <cstring>
#include <string>
#include <unordered_set>

namespace {


// The names of the variables the database keeps.
const std::unordered_set<std::string>& KnownVariables()
{
    // Built on the first call and reused afterwards; the names are converted to UTF-8 so that they
    // compare directly with the names of the field table.
    static const std::unordered_set<std::string> names = [] {
        std::unordered_set<std::string> out;
        for (const OdString& name : OdDbDatabase::sysVarNames()) {
            out.insert(OdDwgReadContext::utf8(name));
        }
        return out;
    }();
    return names;
}

// The Julian date of a day number and milliseconds into the day.
double JulianDate(OdInt32 days, OdInt32 milliseconds)
{
    // A day has 86400000 milliseconds: 2451545 days and 43200000 ms give 2451545.5.
    return static_cast<double>(days) + static_cast<double>(milliseconds) / 86400000.0;
}

} // namespace

// Each row of the included list becomes one entry through the macro. The order of the rows is the
// order of the file, so moving, adding or dropping one shifts every field after it, in reading and
// writing.
const OdDwgHeaderField kOdDwgHeaderFields[] = {
#define KV_DWG_HV(FROM, TO, KIND, NAME) { OdDb::FROM, OdDb::TO, KIND, NAME },
#include "kit/dwg/OdDwgHeaderVars.h"
#undef KV_DWG_HV
};
// Counted here because the header declares the array without a size, so sizeof works only where
// the rows are visible.
const std::size_t kOdDwgHeaderFieldCount = sizeof(kOdDwgHeaderFields) / sizeof(kOdDwgHeaderFields[0]);

int odDwgLineWeight(unsigned index)
{
    // In hundredths of a millimetre: index 7 gives 25, a line of 0.25 mm.
    static const int kWeights[24]
        = { 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211 };
    if (index < 24) {
        return kWeights[index];
    }
    switch (index) {
    case 29:
        return -1;
    case 30:
        return -2;
    case 31:
        return -3;
    default:
        return -1;
    }
}

void OdDwgHeaderReader::read(const OdDwgSlice& section, OdDwgReadContext& ctx)
{
    const OdDb::DwgVersion version = ctx.version();
    const OdDwgSlice body = odDwgSectionData(section, OdDwgSentinels::kHeaderStart, "header section", ctx);
    OdDwgStreams in(ctx, version);
    in.data = OdDwgBitReader(body.data, body.size, version);
    m_values.clear();
    m_handles.clear();
    // Remembers CEPSNTYPE for the plot style reference, whose presence depends on it; the
    // CEPSNTYPE row must therefore come first in the table.
    OdInt64 plotStyleType = 0;
    try {
        if (version >= OdDb::vAC21) {
            // Files of 2007 and later: the size in bits of the data and texts, counted from the
            // start of the data; the references follow them.
            const std::uint64_t bits = static_cast<OdUInt32>(in.data.rl());
            // The size includes its own 32 bits: with 1000 bits of data and texts it is 1032, and
            // the references start at bit 1032.
            if (bits > in.data.endBit()) {
                in.data.fail("the size in bits leaves the section");
            }
            // A copy of the reader, so that data and references advance independently over the
            // same bytes.
            in.handles = in.data;
            in.handles.seek(bits);
            in.setSeparateHandles(true);
            in.locateStrings(bits);
        }
        for (std::size_t i = 0; i < kOdDwgHeaderFieldCount; ++i) {
            const OdDwgHeaderField& f = kOdDwgHeaderFields[i];
            // A field outside its version range takes no bits from the file, so it is skipped
            // before anything is read.
            if (version < f.from || version > f.to) {
                continue;
            }
            Value v;
            v.kind = f.kind;
            v.name = f.name;
            switch (f.kind) {
            case kB:
                v.integer = in.data.b() ? 1 : 0;
                break;
            case kBS:
                v.integer = in.data.bs();
                break;
            case kBL:
                v.integer = in.data.bl();
                break;
            case kBLL:
                v.integer = static_cast<OdInt64>(in.data.bll());
                break;
            case kBD:
                v.real = in.data.bd();
                break;
            case kRC:
                v.integer = in.data.rc();
                break;
            case kRS:
                v.integer = in.data.rs();
                break;
            case kRL:
                v.integer = in.data.rl();
                break;
            case kTV:
                // Read through in, not in.data, because from 2007 on the texts lie apart from the
                // data; the same holds for refs() below.
                v.text = OdDwgReadContext::utf8(in.tv());
                break;
            case kH:
                v.ref = in.refs().h().handle;
                break;
            case kHANDSEED:
                // Among the data even where the references have a stream of their own.
                v.ref = in.data.h().handle;
                break;
            case kHPLOTSTYLE:
                // The file holds no reference here unless the type is 3; reading one anyway would
                // shift all the references that follow.
                if (plotStyleType != 3) {
                    continue;
                }
                v.kind = kH;
                v.ref = in.refs().h().handle;
                break;
            case kCMC:
                v.color = in.cmc();
                break;
            case kBD3: {
                const OdGePoint3d p = in.data.bd3();
                v.x = p.x;
                v.y = p.y;
                v.z = p.z;
                break;
            }
            case kRD2: {
                const OdGePoint2d p = in.data.rd2();
                v.x = p.x;
                v.y = p.y;
                break;
            }
            case kDATE: {
                // Two separate statements fix the order, days first; as arguments of one call they
                // could be evaluated in either order.
                const OdInt32 days = in.data.bl();
                const OdInt32 ms = in.data.bl();
                v.real = JulianDate(days, ms);
                break;
            }
            case kFLAGS:
                v.integer = in.data.bl();
                break;
            }
            if (v.name == "CEPSNTYPE") {
                plotStyleType = v.integer;
            }
            // Goes to the database at once instead of waiting for apply; a zero seed leaves the
            // database's own in place.
            if (f.kind == kHANDSEED) {
                if (v.ref != 0) {
                    ctx.db().setHandseed(OdDbHandle(v.ref));
                }
                continue;
            }
            // An unnamed field is read just to move past its bits.
            if (v.name.empty()) {
                continue;
            }
            // The star is dropped from the key: "*BLOCK_CONTROL" is stored, and must be looked up,
            // as "BLOCK_CONTROL".
            if (v.name[0] == '*') {
                m_handles[v.name.substr(1)] = v.ref;
                continue;
            }
            m_values.push_back(std::move(v));
        }
    } catch (const OdDwgDamage& e) {
        // Fields decoded before the damage stay in m_values and m_handles; nothing here clears
        // them.
        OdDwgReadContext::structure("header section at byte offset %zu: %s", section.fileOffset, e.text.c_str());
    }
}

OdUInt64 OdDwgHeaderReader::handle(const std::string& name) const
{
    const auto it = m_handles.find(name);
    // A stored null reference also gives 0, so callers can't tell it from a missing name.
    return it == m_handles.end() ? 0 : it->second;
}

void OdDwgHeaderReader::readTemplate(const OdDwgSlice& section, OdDb::DwgVersion version)
{
    // A description (its length in characters, then its 8-bit or, from 2007 on, UTF-16
    // characters), then MEASUREMENT.
    if (section.size < 4) {
        // Four bytes are the least possible: two for the length and two for MEASUREMENT. Every
        // early return leaves m_measurement as it was, 0 at the start.
        return;
    }
    // Low byte first, then doubled for UTF-16: bytes 05 00 mean 5 characters, so 10 bytes from
    // 2007 on, with MEASUREMENT at offsets 12 and 13.
    const std::size_t length = (section.data[0] | (section.data[1] << 8)) * (version >= OdDb::vAC21 ? 2u : 1u);
    // The size is at least 4 here, so the subtraction can't wrap around.
    if (length > section.size - 4) {
        return;
    }
    const int value = section.data[2 + length] | (section.data[3 + length] << 8);
    if (value == 0 || value == 1) {
        m_measurement = value;
    }
}

void OdDwgHeaderReader::apply(OdDwgReadContext& ctx) const
{
    OdDbDatabase& db = ctx.db();
    // Comes before the loop so that variables the file's version lacks keep a default and the
    // others are overwritten.
    odDbSetHeaderDefaults(db.impl().header, m_measurement == 1 ? OdDb::kMetric : OdDb::kEnglish);
    db.setDWGCODEPAGE(ctx.codePage());
    db.setMEASUREMENT(static_cast<OdDb::MeasurementValue>(m_measurement));
    for (const Value& v : m_values) {
        // One field can set several variables: the flags set eight, and a creation or update time
        // sets two.
        std::vector<std::pair<std::string, OdResBufPtr>> sets;
        OdResBufPtr rb;
        switch (v.kind) {
        case kB:
            // The group code gives the buffer its value type, following DXF: 290 a flag, 70 and 90
            // integers, 40 a real, 1 a text, 340 a handle.
            rb = OdResBuf::newRb(290);
            rb->setInt64(v.integer);
            break;
        case kBS:
        case kRC:
        case kRS:
            rb = OdResBuf::newRb(70);
            rb->setInt64(v.integer);
            break;
        case kBL:
        case kRL:
        case kBLL:
            rb = OdResBuf::newRb(90);
            rb->setInt64(v.integer);
            break;
        case kBD:
        case kDATE:
            rb = OdResBuf::newRb(40);
            rb->setDouble(v.real);
            break;
        case kTV:
            rb = OdResBuf::newRb(1);
            rb->setString(OdString(v.text.c_str(), CP_UTF_8));
            break;
        case kH:
        case kHPLOTSTYLE: {
            rb = OdResBuf::newRb(340);
            const OdDbObjectId id = ctx.idOf(v.ref);
            // A reference that resolves to no object is passed on as a null handle rather than
            // skipped.
            rb->setHandle(id.isNull() ? OdDbHandle() : id.getHandle());
            break;
        }
        case kCMC: {
            const OdCmColor color = OdDwgObjectIn::kitColor(v.color);
            // A true colour travels as 24 bits under code 420, so 0xC2FF8000 becomes 0xFF8000;
            // other colours go as an index under code 62.
            if (color.isByColor()) {
                rb = OdResBuf::newRb(420);
                rb->setInt64(static_cast<OdInt64>(v.color.rgb & 0xFFFFFF));
            } else {
                rb = OdResBuf::newRb(62);
                rb->setInt64(color.colorIndex());
            }
            break;
        }
        case kBD3:
            rb = OdResBuf::newRb(10);
            rb->setPoint3d(OdGePoint3d(v.x, v.y, v.z));
            break;
        case kRD2:
            rb = OdResBuf::newRb(10);
            rb->setPoint3d(OdGePoint3d(v.x, v.y, 0));
            break;
        case kFLAGS: {
            const OdInt64 f = v.integer;
            struct Part {
                const char* name;
                int code;
                OdInt64 value;
            };
            // Unpacks the bits as the header writer packs them; LWDISPLAY and XEDIT are stored
            // inverted. For 0x223D the low five bits are 29, so CELWEIGHT is -1; ENDCAPS is 1,
            // JOINSTYLE 0, LWDISPLAY 0, XEDIT 1, EXTNAMES 0, PSTYLEMODE 1 and OLESTARTUP 0.
            const Part parts[] = {
                { "CELWEIGHT", 370, odDwgLineWeight(static_cast<unsigned>(f & 0x1F)) },
                { "ENDCAPS", 280, (f & 0x60) >> 5 },
                { "JOINSTYLE", 280, (f & 0x180) >> 7 },
                { "LWDISPLAY", 290, (f & 0x200) == 0 ? 1 : 0 },
                { "XEDIT", 290, (f & 0x400) == 0 ? 1 : 0 },
                { "EXTNAMES", 290, (f & 0x800) != 0 ? 1 : 0 },
                { "PSTYLEMODE", 290, (f & 0x2000) != 0 ? 1 : 0 },
                { "OLESTARTUP", 290, (f & 0x4000) != 0 ? 1 : 0 },
            };
            for (const Part& part : parts) {
                OdResBufPtr p = OdResBuf::newRb(part.code);
                p->setInt64(part.value);
                sets.emplace_back(part.name, p);
            }
            break;
        }
        // Not reached with values from read, which handles the seed itself and doesn't store it.
        case kHANDSEED:
            break;
        }
        // Null for the flags, which have filled sets under the names of their parts.
        if (!rb.isNull()) {
            sets.emplace_back(v.name, rb);
            // The file keeps the creation and update times in universal time; the local ones are
            // not stored and take the same values.
            if (v.name == "TDCREATE") {
                sets.emplace_back("TDUCREATE", rb);
            } else if (v.name == "TDUPDATE") {
                sets.emplace_back("TDUUPDATE", rb);
            }
        }
        for (const auto& s : sets) {
            // Names the database doesn't keep are passed over without a warning; each part of the
            // flags is checked on its own.
            if (KnownVariables().count(s.first) == 0) {
                continue;
            }
            const OdString name(s.first.c_str(), CP_ASCII);
            // Caught for each variable, so a refused value costs that variable alone and the rest
            // are still set.
            try {
                db.setSysVar(name, s.second.get());
            } catch (const OdError& e) {
                ctx.warn(KvLoss::kValuesDropped, "header variable %s: value not taken (%s)", s.first.c_str(),
                    OdDwgReadContext::utf8(e.description()).c_str());
            }
        }
    }
}
