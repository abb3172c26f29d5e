#include "kit/db/OdDbFcf.h"

#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbFcf, OdDbEntity, L"AcDbFcf", L"TOLERANCE", 0, 0, 0)

namespace {

// The group code of DIMCLRT in dimension-style overrides.
constexpr int kDimclrtCode = 178;

// The DIMCLRT override of the "DSTYLE" list in "ACAD" extended data: pairs of a 1070 code and its
// value between "{" and "}".
bool findOverride(const OdResBuf* item, OdUInt16& colorIndex)
{
    bool inStyle = false;
    for (; item != nullptr; item = item->next().get()) {
        if (item->restype() == 1000 && item->getString() == OdString(L"DSTYLE"))
            inStyle = true;
        else if (inStyle && item->restype() == 1070 && item->getInt16() == kDimclrtCode) {
            const OdResBufPtr value = item->next();
            if (value.isNull())
                return false;
            colorIndex = static_cast<OdUInt16>(value->getInt16());
            return true;
        } else if (inStyle && item->restype() == 1002 && item->getString() == OdString(L"}"))
            inStyle = false;
    }
    return false;
}

} // namespace

void OdDbFcf::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}

OdCmColor OdDbFcf::dimclrt() const
{
    OdCmColor color(OdCmEntityColor::kByBlock);
    const OdResBufPtr xdata = xData(L"ACAD");
    OdUInt16 index = 0;
    if (findOverride(xdata.get(), index)) {
        color.setColorIndex(index);
        return color;
    }
    const OdDbObjectId styleId(m_style);
    if (styleId.isValid()) {
        OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(styleId.openObject().get());
        if (!style.isNull())
            return style->dimclrt();
    }
    return color;
}
