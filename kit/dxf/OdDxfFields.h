#pragma once

#include "kit/dxf/OdDxfGroup.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

#include <cstddef>
#include <string>
#include <vector>

class OdDxfRecord;

// One record of a DXF file split into what every object carries and what its class reads:
//   - the handle (code 5; 105 for dimension styles, whose code 5 is an arrow block name);
//   - before the first subclass marker: the owner (330), the persistent reactors and the extension
//     dictionary (the {ACAD_REACTORS and {ACAD_XDICTIONARY groups of code 102); other
//     application groups there are passed over;
//   - for entities, the common entity groups (layer, colour, linetype ...): those after the
//     AcDbEntity marker, or, in records without that marker (release 12), those of the common codes.
//     Some writers leave the AcDbEntity part without a layer and put the common groups after the
//     entity's own subclass marker: then a group of a common code in the class data (before an
//     embedded object) is common too, unless the class's data uses that code or the common groups
//     have one of that code already;
//   - the extended data, from the first 1001 group to the end;
//   - everything else, in file order with its subclass markers: the class data.
class OdDxfFields {
public:
    // Whether the class data of the records of that name uses a code of the common entity groups
    // for a value of its own.
    typedef bool (*ClassCode)(const std::string& recordName, int code);

    void split(const OdDxfRecord& record, bool entity, ClassCode classCode = nullptr);

    const std::string& name() const { return *m_name; }
    std::size_t position() const { return m_position; }

    // The handle group, or null.
    const OdDxfGroup* handle() const { return m_handle; }
    const OdDxfGroup* owner() const { return m_owner; }
    const std::vector<const OdDxfGroup*>& reactors() const { return m_reactors; }
    const OdDxfGroup* extensionDictionary() const { return m_xdict; }
    bool hasSubclassMarkers() const { return m_markers; }

    const std::vector<OdDxfGroup>& common() const { return m_common; }
    const std::vector<OdDxfGroup>& data() const { return m_data; }
    const std::vector<OdDxfGroup>& xdata() const { return m_xdata; }

    // The first class-data group of the code, or null.
    const OdDxfGroup* find(int code) const;
    // The integer of the first class-data group of the code, or the fallback.
    std::int64_t integer(int code, std::int64_t fallback = 0) const;

    // Coordinates: the x value is the group at index i; y and z are taken from the groups right
    // after it when their codes are those of the x group plus 10 and 20. i is left on the last
    // group used.
    static OdGePoint3d point3d(const std::vector<OdDxfGroup>& groups, std::size_t& i);
    static OdGePoint2d point2d(const std::vector<OdDxfGroup>& groups, std::size_t& i);
    static OdGeVector3d vector3d(const std::vector<OdDxfGroup>& groups, std::size_t& i);
    OdGePoint3d point3d(std::size_t& i) const { return point3d(m_data, i); }
    OdGePoint2d point2d(std::size_t& i) const { return point2d(m_data, i); }
    OdGeVector3d vector3d(std::size_t& i) const { return vector3d(m_data, i); }

    // The index of the subclass marker of that name in the class data; the size of the data when it
    // has none.
    std::size_t markerIndex(std::string_view className) const;
    // Angles: files give most in degrees.
    static double radians(double degrees) { return degrees * 0.017453292519943295; }

    // True when the group is the subclass marker of that name.
    static bool isMarker(const OdDxfGroup& group, std::string_view className) { return group.is(100, className); }

private:
    void takeCommonFromClassData(ClassCode classCode);

    const std::string* m_name = nullptr;
    std::size_t m_position = 0;
    const OdDxfGroup* m_handle = nullptr;
    const OdDxfGroup* m_owner = nullptr;
    const OdDxfGroup* m_xdict = nullptr;
    std::vector<const OdDxfGroup*> m_reactors;
    std::vector<OdDxfGroup> m_common;
    std::vector<OdDxfGroup> m_data;
    std::vector<OdDxfGroup> m_xdata;
    bool m_markers = false;
};
