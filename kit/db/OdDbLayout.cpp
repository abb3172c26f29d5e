/*
 * Checks layout names, finds the overall viewport, carries layout data through DXF and tells
 * whether a space has anything to draw. A layout and its block refer to each other by id:
 * overallVportId goes from the layout to the block and walks its entities, while
 * odDbSpaceHoldsDrawing goes from the block to the layout and uses that result to pass over the
 * sheet viewport. Reading and writing share one field table, after the page setup of the base
 * class.
 */
#include "kit/db/OdDbLayout.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbLoading.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbViewport.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <cwchar>

KV_DB_DEFINE_MEMBERS(OdDbLayout, OdDbPlotSettings, L"AcDbLayout", L"LAYOUT", 0, 0, 0)

void OdDbLayout::setLayoutName(const OdString& name)
{
    // During loading the name is stored as it comes, even one the rules below refuse.
    const bool loading = odDbIsLoading(this);
    if (!loading) {
        bool valid = !name.isEmpty() && name.getLength() <= 255;
        for (int i = 0; valid && i < name.getLength(); ++i) {
            const OdChar c = name.getAt(i);
            // Control characters (below 0x20, and 0x7F) are refused along with the listed ones,
            // and the first bad character ends the loop.
            valid = c >= 0x20 && c != 0x7F && std::wcschr(L"<>/\\\":;?*|,=`", c) == nullptr;
        }
        if (!valid)
            throw OdError(eInvalidLayoutName);
    }
    m_layoutName = name;
}

OdDbObjectId OdDbLayout::overallVportId() const
{
    OdRxClass* viewportClass = odrxGetClass(L"AcDbViewport");
    // The class is looked up by name at run time; if it is not registered, no viewport can be
    // recognised and the answer is null.
    if (viewportClass == nullptr)
        return OdDbObjectId();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(getBlockTableRecordId().openObject().get());
    if (block.isNull())
        return OdDbObjectId();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        // The type is tested through the id's class, so the loop itself opens no entity. The
        // result depends on the order of the block: the first viewport wins.
        OdRxClass* cls = it->objectId().objectClass();
        if (cls != nullptr && cls->isDerivedFrom(viewportClass))
            return it->objectId();
    }
    return OdDbObjectId();
}

void OdDbLayout::getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const
{
    origin = m_ucsOrigin;
    xAxis = m_ucsX;
    yAxis = m_ucsY;
}

void OdDbLayout::setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis)
{
    // The axes are stored as given, without being normalised or tested for a right angle.
    m_ucsOrigin = origin;
    m_ucsX = xAxis;
    m_ucsY = yAxis;
}

void OdDbLayout::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbPlotSettings::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbLayout");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbLayout>> OdDbLayout::dxfFields()
{
    using Field = OdDbDxfField<OdDbLayout>;
    static const Field fields[] = {
        KV_DXF_FIELD(1, kText, o.m_layoutName),
        // PSLTSCALE (1) and LIMCHECK (2).
        KV_DXF_FIELD(70, kInt16, o.m_layoutFlags).range(0, 3, OdDbDxf::OutOfRange::kMask),
        KV_DXF_FIELD(71, kInt16, o.m_tabOrder),
        KV_DXF_FIELD(10, kPoint2d, o.m_limMin),
        KV_DXF_FIELD(11, kPoint2d, o.m_limMax),
        KV_DXF_FIELD(12, kPoint3d, o.m_insBase),
        KV_DXF_FIELD(14, kPoint3d, o.m_extMin),
        KV_DXF_FIELD(15, kPoint3d, o.m_extMax),
        KV_DXF_FIELD(146, kReal, o.m_elevation),
        KV_DXF_FIELD(13, kPoint3d, o.m_ucsOrigin),
        KV_DXF_FIELD(16, kVector3d, o.m_ucsX),
        KV_DXF_FIELD(17, kVector3d, o.m_ucsY),
        KV_DXF_FIELD(76, kInt16, o.m_orthoView),
        KV_DXF_FIELD(330, kReference, o.m_block).unlessDefault(),
        KV_DXF_FIELD(331, kReference, o.m_lastActiveViewport).unlessDefault(),
        KV_DXF_FIELD(345, kReference, o.m_ucsName).unlessDefault(),
        KV_DXF_FIELD(346, kReference, o.m_baseUcs).unlessDefault(),
    };
    return fields;
}

OdResult OdDbLayout::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbPlotSettings::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbLayout"))
        return eBadDxfSequence;
    OdDbDxf::inFields(filer, *this, dxfFields());
    return eOk;
}

bool odDbIsOverallViewport(const OdDbViewport& viewport, const OdDbObjectId& overallId)
{
    // Either sign is enough: number 1 counts even when the id is null or names another viewport.
    return (!overallId.isNull() && viewport.objectId() == overallId) || viewport.number() == 1;
}

bool odDbSpaceHoldsDrawing(const OdDbObjectId& spaceId)
{
    const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(spaceId.openObject().get());
    if (block.isNull())
        return false;
    const OdDbLayoutPtr layout = OdDbLayout::cast(block->getLayoutId().openObject().get());
    // Model space, or a block whose layout cannot be opened, is not treated as paper, so there the
    // first entity found settles the answer.
    const bool paper
        = !layout.isNull() && block->database() != nullptr && spaceId != block->database()->getModelSpaceId();
    // Looked up once before the loop, because the search walks the block itself.
    const OdDbObjectId overallId = paper ? layout->overallVportId() : OdDbObjectId();
    for (OdDbObjectIteratorPtr it = block->newIterator(true, true); !it->done(); it->step()) {
        if (paper) {
            // An entity that is not a viewport gives null here and falls through to count as
            // something to draw.
            const OdDbViewportPtr viewport = OdDbViewport::cast(it->objectId().openObject().get());
            if (!viewport.isNull() && odDbIsOverallViewport(*viewport, overallId))
                continue;
        }
        return true;
    }
    return false;
}
