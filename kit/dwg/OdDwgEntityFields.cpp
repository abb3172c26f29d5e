// The table of the entity types a DWG file holds: for each, how the kit object is made and which
// record reads its own fields (each family's description lives in its OdDwg*Records file). Every
// reader starts after the common entity data and its common references (see OdDwgObjectReader).
#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDb3dSolid.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbArcAlignedText.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbBody.h"
#include "kit/db/OdDbCamera.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDgnReference.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbDwfReference.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbExtrudedSurface.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLight.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbLoftedSurface.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbMLeader.h"
#include "kit/db/OdDbMPolygon.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbNurbSurface.h"
#include "kit/db/OdDbOle2Frame.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbPdfReference.h"
#include "kit/db/OdDbPlaneSurface.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbRadialDimension.h"
#include "kit/db/OdDbRadialDimensionLarge.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbRay.h"
#include "kit/db/OdDbRegion.h"
#include "kit/db/OdDbRevolvedSurface.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/db/OdDbSection.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbSurface.h"
#include "kit/db/OdDbSweptSurface.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/db/OdDbXline.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgBlockRecords.h"
#include "kit/dwg/OdDwgCurveRecords.h"
#include "kit/dwg/OdDwgLeaderRecords.h"
#include "kit/dwg/OdDwgPolylineRecords.h"
#include "kit/dwg/OdDwgSplineRecords.h"
#include "kit/dwg/OdDwgDimensionRecords.h"
#include "kit/dwg/OdDwgHatchRecords.h"
#include "kit/dwg/OdDwgImageRecords.h"
#include "kit/dwg/OdDwgTextRecords.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/dwg/OdDwgTableEntityRecords.h"
#include "kit/dwg/OdDwgViewportRecords.h"

namespace {

// Serves as the creation function in each row of kTypes: every instantiation is a separate
// function with the same signature, so one template covers all the classes. The stream parameter
// is unnamed because no bit is read here; the object comes back as createObject made it, and the
// row's reader fills in its fields afterwards. T must be a complete class with a static
// createObject, which is why the table needs the header of each class it names. OdDbBlockReference
// has no include line of its own and comes in through one of the other headers.
template <class T> OdDbObjectPtr Make(OdDwgObjectIn&)
{
    // createObject returns a smart pointer to T, while the table wants one signature for all
    // types, so the raw pointer is taken out and wrapped again as an OdDbObjectPtr. The temporary
    // pointer lives until the end of the full expression, so the object is still held while the
    // new pointer is built from it. Splitting this into a stored raw pointer and a later wrap
    // would let the temporary release the object first.
    return OdDbObjectPtr(T::createObject().get());
}

} // namespace

// A row holds the type number, the type name, a flag that is true throughout, the creation
// function and the field reader. Number 0 marks types known by class name alone, as DWG numbers
// those per file; LWPOLYLINE and HATCH have both kinds of row, with the same class and reader.
// Where types share a reader, as SOLID and TRACE share readQuad, only the class made tells them
// apart. A nullptr reader, as for 3DSOLID, must be tested for before calling. OLE2FRAME appears
// under 0x4A and 0, so names are not unique, though the nonzero numbers are.
const OdDwgObjectType OdDwgEntityFields::kTypes[] = {
    { 1, "TEXT", true, &Make<OdDbText>, &OdDwgTextRecords::readText },
    { 2, "ATTRIB", true, &Make<OdDbAttribute>, &OdDwgTextRecords::readAttribute },
    { 3, "ATTDEF", true, &Make<OdDbAttributeDefinition>, &OdDwgTextRecords::readAttributeDefinition },
    { 4, "BLOCK", true, &Make<OdDbBlockBegin>, &OdDwgBlockRecords::readBlockBegin },
    { 5, "ENDBLK", true, &Make<OdDbBlockEnd>, &OdDwgBlockRecords::readNothing },
    { 6, "SEQEND", true, &Make<OdDbSequenceEnd>, &OdDwgBlockRecords::readNothing },
    { 7, "INSERT", true, &Make<OdDbBlockReference>, &OdDwgBlockRecords::readInsert },
    { 8, "MINSERT", true, &Make<OdDbMInsertBlock>, &OdDwgBlockRecords::readMInsert },
    { 10, "VERTEX_2D", true, &Make<OdDb2dVertex>, &OdDwgPolylineRecords::readVertex2d },
    { 11, "VERTEX_3D", true, &Make<OdDb3dPolylineVertex>, &OdDwgPolylineRecords::readVertex3d },
    { 12, "VERTEX_MESH", true, &Make<OdDbPolygonMeshVertex>, &OdDwgPolylineRecords::readVertex3d },
    { 13, "VERTEX_PFACE", true, &Make<OdDbPolyFaceMeshVertex>, &OdDwgPolylineRecords::readVertex3d },
    { 14, "VERTEX_PFACE_FACE", true, &Make<OdDbFaceRecord>, &OdDwgPolylineRecords::readFaceRecord },
    { 15, "POLYLINE_2D", true, &Make<OdDb2dPolyline>, &OdDwgPolylineRecords::readPolyline2d },
    { 16, "POLYLINE_3D", true, &Make<OdDb3dPolyline>, &OdDwgPolylineRecords::readPolyline3d },
    { 17, "ARC", true, &Make<OdDbArc>, &OdDwgCurveRecords::readArc },
    { 18, "CIRCLE", true, &Make<OdDbCircle>, &OdDwgCurveRecords::readCircle },
    { 19, "LINE", true, &Make<OdDbLine>, &OdDwgCurveRecords::readLine },
    { 20, "DIMENSION_ORDINATE", true, &Make<OdDbOrdinateDimension>, &OdDwgDimensionRecords::readOrdinate },
    { 21, "DIMENSION_LINEAR", true, &Make<OdDbRotatedDimension>, &OdDwgDimensionRecords::readLinear },
    { 22, "DIMENSION_ALIGNED", true, &Make<OdDbAlignedDimension>, &OdDwgDimensionRecords::readAligned },
    { 23, "DIMENSION_ANG_3PT", true, &Make<OdDb3PointAngularDimension>, &OdDwgDimensionRecords::readAngular3Pt },
    { 24, "DIMENSION_ANG_2LN", true, &Make<OdDb2LineAngularDimension>, &OdDwgDimensionRecords::readAngular2Line },
    { 25, "DIMENSION_RADIUS", true, &Make<OdDbRadialDimension>, &OdDwgDimensionRecords::readRadial },
    { 26, "DIMENSION_DIAMETER", true, &Make<OdDbDiametricDimension>, &OdDwgDimensionRecords::readDiametric },
    { 27, "POINT", true, &Make<OdDbPoint>, &OdDwgCurveRecords::readPoint },
    { 28, "3DFACE", true, &Make<OdDbFace>, &OdDwgCurveRecords::readFace },
    { 29, "POLYLINE_PFACE", true, &Make<OdDbPolyFaceMesh>, &OdDwgPolylineRecords::readPolyFaceMesh },
    { 30, "POLYLINE_MESH", true, &Make<OdDbPolygonMesh>, &OdDwgPolylineRecords::readPolygonMesh },
    { 31, "SOLID", true, &Make<OdDbSolid>, &OdDwgCurveRecords::readQuad },
    { 32, "TRACE", true, &Make<OdDbTrace>, &OdDwgCurveRecords::readQuad },
    { 33, "SHAPE", true, &Make<OdDbShape>, &OdDwgCurveRecords::readShape },
    { 34, "VIEWPORT", true, &Make<OdDbViewport>, &OdDwgViewportRecords::readViewport },
    { 35, "ELLIPSE", true, &Make<OdDbEllipse>, &OdDwgCurveRecords::readEllipse },
    { 36, "SPLINE", true, &Make<OdDbSpline>, &OdDwgSplineRecords::readSpline },
    { 37, "REGION", true, &Make<OdDbRegion>, nullptr },
    { 38, "3DSOLID", true, &Make<OdDb3dSolid>, nullptr },
    { 39, "BODY", true, &Make<OdDbBody>, nullptr },
    { 40, "RAY", true, &Make<OdDbRay>, &OdDwgCurveRecords::readRay },
    { 41, "XLINE", true, &Make<OdDbXline>, &OdDwgCurveRecords::readRay },
    { 44, "MTEXT", true, &Make<OdDbMText>, &OdDwgTextRecords::readMText },
    { 45, "LEADER", true, &Make<OdDbLeader>, &OdDwgLeaderRecords::readLeader },
    { 46, "TOLERANCE", true, &Make<OdDbFcf>, &OdDwgTextRecords::readTolerance },
    { 47, "MLINE", true, &Make<OdDbMline>, &OdDwgPolylineRecords::readMline },
    { 0x4A, "OLE2FRAME", true, &Make<OdDbOle2Frame>, nullptr },
    { 0x4D, "LWPOLYLINE_FIXED", true, &Make<OdDbPolyline>, &OdDwgPolylineRecords::readLwPolyline },
    { 0x4E, "HATCH_FIXED", true, &Make<OdDbHatch>, &OdDwgHatchRecords::readHatch },
    { 0, "LWPOLYLINE", true, &Make<OdDbPolyline>, &OdDwgPolylineRecords::readLwPolyline },
    { 0, "HATCH", true, &Make<OdDbHatch>, &OdDwgHatchRecords::readHatch },
    { 0, "IMAGE", true, &Make<OdDbRasterImage>, &OdDwgImageRecords::readImage },
    { 0, "WIPEOUT", true, &Make<OdDbWipeout>, &OdDwgImageRecords::readImage },
    { 0, "ARC_DIMENSION", true, &Make<OdDbArcDimension>, &OdDwgDimensionRecords::readArcDimension },
    { 0, "LARGE_RADIAL_DIMENSION", true, &Make<OdDbRadialDimensionLarge>, &OdDwgDimensionRecords::readLargeRadial },
    { 0, "HELIX", true, &Make<OdDbHelix>, &OdDwgSplineRecords::readHelix },
    { 0, "ACAD_TABLE", true, &Make<OdDbTable>, &OdDwgTableEntityRecords::readTable },
    // Entities of classes the kit keeps as read, under the class the DXF reader gives them too.
    { 0, "MULTILEADER", true, &Make<OdDbMLeader>, nullptr },
    { 0, "OLE2FRAME", true, &Make<OdDbOle2Frame>, nullptr },
    { 0, "MPOLYGON", true, &Make<OdDbMPolygon>, nullptr },
    { 0, "LIGHT", true, &Make<OdDbLight>, nullptr },
    { 0, "SECTIONOBJECT", true, &Make<OdDbSection>, nullptr },
    { 0, "CAMERA", true, &Make<OdDbCamera>, nullptr },
    { 0, "ARCALIGNEDTEXT", true, &Make<OdDbArcAlignedText>, nullptr },
    { 0, "DGNUNDERLAY", true, &Make<OdDbDgnReference>, nullptr },
    { 0, "DWFUNDERLAY", true, &Make<OdDbDwfReference>, nullptr },
    { 0, "PDFUNDERLAY", true, &Make<OdDbPdfReference>, nullptr },
    { 0, "SURFACE", true, &Make<OdDbSurface>, nullptr },
    { 0, "EXTRUDEDSURFACE", true, &Make<OdDbExtrudedSurface>, nullptr },
    { 0, "LOFTEDSURFACE", true, &Make<OdDbLoftedSurface>, nullptr },
    { 0, "NURBSURFACE", true, &Make<OdDbNurbSurface>, nullptr },
    { 0, "PLANESURFACE", true, &Make<OdDbPlaneSurface>, nullptr },
    { 0, "REVOLVEDSURFACE", true, &Make<OdDbRevolvedSurface>, nullptr },
    { 0, "SWEPTSURFACE", true, &Make<OdDbSweptSurface>, nullptr },
};
// The array takes its length from its initializer, so the count has to be computed here, after the
// definition, and not where only an array of unknown bound is visible. Dividing the size of the
// whole by the size of one row gives the number of rows, 72 with the rows above, and it follows by
// itself when a row is added or removed. Both sizes are compile-time constants, so the value is
// already set when other files' dynamic initializers run.
const std::size_t OdDwgEntityFields::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);
