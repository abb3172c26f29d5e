/*
 * Sorts the groups of one DXF record into handle, owner, extension dictionary, reactors, common
 * entity data, class data and extended data. split first scans for subclass markers, then files
 * each group by the area it stands in, and last moves stray common groups out of the class data.
 * The lookups by code or marker search the class data only and take the first match. Handle,
 * owner, dictionary and reactors are pointers into the record, which must outlive their use.
 */
#include "kit/dxf/OdDxfFields.h"

#include "kit/dxf/OdDxfRecord.h"

namespace {

// Codes of the common entity data (AcDbEntity) of release 12 entities, which carry no subclass
// markers to tell them from the entity's own groups.
bool IsCommonEntityCode(int code)
{
    // The graphics codes 92, 160 and 310 are not listed, so they reach the common data only from a
    // marked AcDbEntity part.
    switch (code) {
    case 6:
    case 8:
    case 48:
    case 60:
    case 62:
    case 67:
    case 284:
    case 347:
    case 348:
    case 370:
    case 390:
    case 420:
    case 430:
    case 440:
        return true;
    default:
        return false;
    }
}

// Leading blanks are skipped. A closing brace gives false.
bool OpensApplicationGroup(const OdDxfGroup& g)
{
    if (g.code != 102 || !g.isString()) {
        return false;
    }
    std::string_view t = g.text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
        t.remove_prefix(1);
    }
    return !t.empty() && t.front() == '{';
}

} // namespace

void OdDxfFields::split(const OdDxfRecord& record, bool entity, ClassCode classCode)
{
    // Everything is reset first, so one object can serve record after record.
    m_name = &record.name();
    m_position = record.position();
    m_handle = nullptr;
    m_owner = nullptr;
    m_xdict = nullptr;
    m_reactors.clear();
    m_common.clear();
    m_data.clear();
    m_xdata.clear();
    m_markers = false;

    const std::size_t n = record.size();
    bool entityMarker = false;
    // The sorting below must know in advance whether an AcDbEntity marker comes later.
    for (std::size_t i = 0; i < n; ++i) {
        if (record[i].code == 100) {
            m_markers = true;
            entityMarker = entityMarker || record[i].is(100, "AcDbEntity");
        }
    }
    // In a DIMSTYLE record code 5 is not the handle and falls through to the class data.
    const int handleCode = record.name() == "DIMSTYLE" ? 105 : 5;

    enum class Area { kHeader, kEntity, kClass };
    Area area = Area::kHeader;
    for (std::size_t i = 0; i < n; ++i) {
        const OdDxfGroup& g = record[i];
        // Extended data runs to the end of the record; stopping here keeps its codes from being
        // taken for anything else.
        if (g.code == 1001) {
            m_xdata.assign(record.groups().begin() + static_cast<std::ptrdiff_t>(i), record.groups().end());
            break;
        }
        if (g.code == handleCode && m_handle == nullptr) {
            m_handle = &g;
            continue;
        }
        if (g.code == 100) {
            // This marker is dropped, while other markers stay in the class data for markerIndex
            // to find.
            if (g.is(100, "AcDbEntity") && entity) {
                area = Area::kEntity;
                continue;
            }
            area = Area::kClass;
            m_data.push_back(g);
            continue;
        }
        if (area == Area::kHeader) {
            if (OpensApplicationGroup(g)) {
                const bool reactors = g.is(102, "{ACAD_REACTORS");
                const bool xdict = g.is(102, "{ACAD_XDICTIONARY");
                // The group ends at its closing brace; a group left open ends before the next
                // subclass marker or extended data.
                for (; i + 1 < n; ++i) {
                    // Looks one group ahead, so that a marker or extended data ending an open
                    // group is left for the outer loop.
                    const OdDxfGroup& item = record[i + 1];
                    if (item.code == 100 || item.code == 1001) {
                        break;
                    }
                    if (item.code == 102) {
                        ++i;
                        break;
                    }
                    if (reactors && item.code == 330) {
                        m_reactors.push_back(&item);
                    } else if (xdict && item.code == 360 && m_xdict == nullptr) {
                        m_xdict = &item;
                    }
                }
                continue;
            }
            // Reactor references were consumed above, so the first 330 left in the header is the
            // owner.
            if (g.code == 330 && m_owner == nullptr) {
                m_owner = &g;
                continue;
            }
        }
        // Inside the AcDbEntity part every group is common. Elsewhere only listed codes are, and
        // in class data only if the record has no such marker: an unmarked LINE sends 8 to the
        // common data and 10 to the class data.
        if (entity
            && (area == Area::kEntity || ((area == Area::kHeader || !entityMarker) && IsCommonEntityCode(g.code)))) {
            m_common.push_back(g);
            continue;
        }
        m_data.push_back(g);
    }
    if (entity && entityMarker) {
        takeCommonFromClassData(classCode);
    }
}

void OdDxfFields::takeCommonFromClassData(ClassCode classCode)
{
    const auto hasCommon = [this](int code) {
        for (const OdDxfGroup& g : m_common) {
            if (g.code == code) {
                return true;
            }
        }
        return false;
    };
    // Writers that follow the format put the layer into the AcDbEntity part of every entity.
    if (hasCommon(8)) {
        return;
    }
    std::size_t kept = 0;
    bool embedded = false;
    for (std::size_t i = 0; i < m_data.size(); ++i) {
        const OdDxfGroup& g = m_data[i];
        // An embedded object (the multiline text of an attribute) has data of its own.
        embedded = embedded || g.code == 101;
        // hasCommon also sees groups moved in this loop, so only the first of a code moves.
        if (!embedded && IsCommonEntityCode(g.code) && (classCode == nullptr || !classCode(*m_name, g.code))
            && !hasCommon(g.code)) {
            m_common.push_back(g);
            continue;
        }
        // Closes the gaps in place: codes 100, 8, 10 become 100, 10 once 8 has moved.
        if (kept != i) {
            m_data[kept] = g;
        }
        ++kept;
    }
    m_data.resize(kept);
}

const OdDxfGroup* OdDxfFields::find(int code) const
{
    for (const OdDxfGroup& g : m_data) {
        if (g.code == code) {
            return &g;
        }
    }
    return nullptr;
}

std::size_t OdDxfFields::markerIndex(std::string_view className) const
{
    for (std::size_t i = 0; i < m_data.size(); ++i) {
        if (m_data[i].is(100, className)) {
            return i;
        }
    }
    // The size means not found, so a loop starting there does nothing.
    return m_data.size();
}

std::int64_t OdDxfFields::integer(int code, std::int64_t fallback) const
{
    const OdDxfGroup* g = find(code);
    return g != nullptr ? g->integer : fallback;
}

// Leaves i on the last group used: codes 10, 20, 30 advance it by two. Z is taken only after Y, so
// for 10, 30 both stay 0 and 30 is left to the caller.
OdGePoint3d OdDxfFields::point3d(const std::vector<OdDxfGroup>& groups, std::size_t& i)
{
    const int code = groups[i].code;
    OdGePoint3d p(groups[i].real, 0.0, 0.0);
    if (i + 1 < groups.size() && groups[i + 1].code == code + 10) {
        p.y = groups[++i].real;
        if (i + 1 < groups.size() && groups[i + 1].code == code + 20) {
            p.z = groups[++i].real;
        }
    }
    return p;
}

OdGePoint2d OdDxfFields::point2d(const std::vector<OdDxfGroup>& groups, std::size_t& i)
{
    // Goes through point3d so that a Z group, if present, is consumed too.
    const OdGePoint3d p = point3d(groups, i);
    return OdGePoint2d(p.x, p.y);
}

OdGeVector3d OdDxfFields::vector3d(const std::vector<OdDxfGroup>& groups, std::size_t& i)
{
    const OdGePoint3d p = point3d(groups, i);
    return OdGeVector3d(p.x, p.y, p.z);
}
