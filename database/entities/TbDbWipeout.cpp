/*
 * Uses the vertices held by the raster image implementation as a polygon, handing them to the
 * geometry as a masking area and computing their bounding box.
 */
#include "database/entities/TbDbWipeout.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/entities/TbDbExtents.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"

TB_DEFINE_MEMBERS(TbDbWipeout)

namespace {

// A wipeout without vertices has no extents.
constexpr auto kNoVertices = static_cast<Kcad::ErrorStatus>(335);

} // namespace

TbRxObject* makeTbDbWipeout()
{
    return new TbDbWipeout();
}

TbDbWipeout::TbDbWipeout()
    : TbDbRasterImage(nullptr)
{
}

TbDbWipeout::~TbDbWipeout() = default;

bool TbDbWipeout::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    TbGiWorldGeometry* geometry = draw != nullptr ? draw->geometry() : nullptr;
    if (geometry == nullptr || !geometry->buildsGraphUnits())
        return false;
    // Stays 0, meaning no frame, when the entity has no database or the database has no variables;
    // any other value turns the frame on.
    int frame = 0;
    if (TbDbDatabase* db = database()) {
        if (const KvDabebaseSystemVariable* variables = db->GetInteriorData()->SysVar())
            variables->GetSysVar(KvDabebaseSystemVariable::kWIPEOUTFRAME, frame);
    }
    geometry->Wiepout(imageImp()->m_vertices, frame != 0);
    return true;
}

Kcad::ErrorStatus TbDbWipeout::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    const TbArray<TbGePoint3d>& vertices = imageImp()->m_vertices;
    if (vertices.length() == 0)
        return kNoVertices;
    // Starting from the first vertex rather than the origin keeps (0, 0) out of the box. A single
    // vertex gives a box of zero size.
    box.set(vertices[0], vertices[0]);
    for (int i = 1; i < vertices.length(); ++i)
        box.addPoint(vertices[i]);
    return Kcad::eOk;
}
