#include "kit/db/OdDb3dTypedVertex.h"

#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/runtime/OdRxClass.h"

void OdDb3dTypedVertex::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbVertex::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbVertex");
    // AcDb3dPolylineVertex or AcDbPolygonMeshVertex, as the class is named.
    filer->wrSubclassMarker(isA()->name());
    filer->wrPoint3d(10, m_position);
    const OdInt16 flags = static_cast<OdInt16>(
        (isKindOf(OdDbPolygonMeshVertex::desc()) ? 64 : 32) | OdDb::vertex3dFlagsOfType(vertexType()));
    filer->wrInt16(70, flags);
}
