#pragma once

#include "kit/dxf/OdDxfFields.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"

#include <cstddef>

// The coordinate system a view, a viewport record or a viewport entity saves with it (groups 110,
// 111 and 112: origin, X axis and Y axis), set on the record only when the file gives one.
struct OdDxfUcsGroups {
    OdGePoint3d origin;
    OdGeVector3d xAxis = OdGeVector3d::kXAxis;
    OdGeVector3d yAxis = OdGeVector3d::kYAxis;
    bool given = false;

    // Takes the group at i when it is one of the three, moving i past its coordinates.
    bool take(const OdDxfFields& f, std::size_t& i)
    {
        switch (f.data()[i].code) {
        case 110:
            origin = f.point3d(i);
            break;
        case 111:
            xAxis = f.vector3d(i);
            break;
        case 112:
            yAxis = f.vector3d(i);
            break;
        default:
            return false;
        }
        given = true;
        return true;
    }

    template <class Record> void applyTo(Record* record) const
    {
        if (given) {
            record->setUcs(origin, xAxis, yAxis);
        }
    }
};
