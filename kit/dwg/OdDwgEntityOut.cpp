// The table of the kit classes written as DWG entities: for each, its DWG type and which record
// writes its own fields (each family's description lives in its OdDwg*Records file, read and
// written alike). Every writer starts after the common entity data and its common references (see
// OdDwgObjectWriter).
#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbOrdinateDimension.h"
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
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/db/OdDbXline.h"
#include "kit/dwg/OdDwgBlockRecords.h"
#include "kit/dwg/OdDwgCurveRecords.h"
#include "kit/dwg/OdDwgLeaderRecords.h"
#include "kit/dwg/OdDwgPolylineRecords.h"
#include "kit/dwg/OdDwgSplineRecords.h"
#include "kit/dwg/OdDwgDimensionRecords.h"
#include "kit/dwg/OdDwgHatchRecords.h"
#include "kit/dwg/OdDwgImageRecords.h"
#include "kit/dwg/OdDwgTextRecords.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"
#include "kit/dwg/OdDwgTableEntityRecords.h"
#include "kit/dwg/OdDwgViewportRecords.h"

// A row ties a kit class, through the address of its desc, to a type name and a field writer. Each
// name also stands in OdDwgEntityFields::kTypes with the reader of the same record, so a change to
// one table usually needs the other. Classes whose rows there have no reader, such as OdDb3dSolid,
// have no row here. OdDbPolyline and OdDbHatch appear once, under their fixed types, whichever row
// they were read through. Base classes stand before derived ones, as OdDbText before
// OdDbAttribute, so a search must compare the exact class: a first match by kind would write an
// attribute as TEXT.
const OdDwgWriterType OdDwgEntityOut::kTypes[] = {
    { &OdDbText::desc, "TEXT", &OdDwgTextRecords::writeText },
    { &OdDbAttribute::desc, "ATTRIB", &OdDwgTextRecords::writeAttribute },
    { &OdDbAttributeDefinition::desc, "ATTDEF", &OdDwgTextRecords::writeAttributeDefinition },
    { &OdDbBlockBegin::desc, "BLOCK", &OdDwgBlockRecords::writeBlockBegin },
    { &OdDbBlockEnd::desc, "ENDBLK", &OdDwgBlockRecords::writeNothing },
    { &OdDbSequenceEnd::desc, "SEQEND", &OdDwgBlockRecords::writeNothing },
    { &OdDbBlockReference::desc, "INSERT", &OdDwgBlockRecords::writeInsert },
    { &OdDbMInsertBlock::desc, "MINSERT", &OdDwgBlockRecords::writeMInsert },
    { &OdDb2dVertex::desc, "VERTEX_2D", &OdDwgPolylineRecords::writeVertex2d },
    { &OdDb3dPolylineVertex::desc, "VERTEX_3D", &OdDwgPolylineRecords::writeVertex3d },
    { &OdDbPolygonMeshVertex::desc, "VERTEX_MESH", &OdDwgPolylineRecords::writeVertex3d },
    { &OdDbPolyFaceMeshVertex::desc, "VERTEX_PFACE", &OdDwgPolylineRecords::writeVertex3d },
    { &OdDbFaceRecord::desc, "VERTEX_PFACE_FACE", &OdDwgPolylineRecords::writeFaceRecord },
    { &OdDb2dPolyline::desc, "POLYLINE_2D", &OdDwgPolylineRecords::writePolyline2d },
    { &OdDb3dPolyline::desc, "POLYLINE_3D", &OdDwgPolylineRecords::writePolyline3d },
    { &OdDbArc::desc, "ARC", &OdDwgCurveRecords::writeArc },
    { &OdDbCircle::desc, "CIRCLE", &OdDwgCurveRecords::writeCircle },
    { &OdDbLine::desc, "LINE", &OdDwgCurveRecords::writeLine },
    { &OdDbOrdinateDimension::desc, "DIMENSION_ORDINATE", &OdDwgDimensionRecords::writeOrdinate },
    { &OdDbRotatedDimension::desc, "DIMENSION_LINEAR", &OdDwgDimensionRecords::writeLinear },
    { &OdDbAlignedDimension::desc, "DIMENSION_ALIGNED", &OdDwgDimensionRecords::writeAligned },
    { &OdDb3PointAngularDimension::desc, "DIMENSION_ANG_3PT", &OdDwgDimensionRecords::writeAngular3Pt },
    { &OdDb2LineAngularDimension::desc, "DIMENSION_ANG_2LN", &OdDwgDimensionRecords::writeAngular2Line },
    { &OdDbRadialDimension::desc, "DIMENSION_RADIUS", &OdDwgDimensionRecords::writeRadial },
    { &OdDbDiametricDimension::desc, "DIMENSION_DIAMETER", &OdDwgDimensionRecords::writeDiametric },
    { &OdDbPoint::desc, "POINT", &OdDwgCurveRecords::writePoint },
    { &OdDbFace::desc, "3DFACE", &OdDwgCurveRecords::writeFace },
    { &OdDbPolyFaceMesh::desc, "POLYLINE_PFACE", &OdDwgPolylineRecords::writePolyFaceMesh },
    { &OdDbPolygonMesh::desc, "POLYLINE_MESH", &OdDwgPolylineRecords::writePolygonMesh },
    { &OdDbSolid::desc, "SOLID", &OdDwgCurveRecords::writeQuad },
    { &OdDbTrace::desc, "TRACE", &OdDwgCurveRecords::writeQuad },
    { &OdDbShape::desc, "SHAPE", &OdDwgCurveRecords::writeShape },
    { &OdDbViewport::desc, "VIEWPORT", &OdDwgViewportRecords::writeViewport },
    { &OdDbEllipse::desc, "ELLIPSE", &OdDwgCurveRecords::writeEllipse },
    { &OdDbSpline::desc, "SPLINE", &OdDwgSplineRecords::writeSpline },
    { &OdDbRay::desc, "RAY", &OdDwgCurveRecords::writeRay },
    { &OdDbXline::desc, "XLINE", &OdDwgCurveRecords::writeRay },
    { &OdDbMText::desc, "MTEXT", &OdDwgTextRecords::writeMText },
    { &OdDbLeader::desc, "LEADER", &OdDwgLeaderRecords::writeLeader },
    { &OdDbFcf::desc, "TOLERANCE", &OdDwgTextRecords::writeTolerance },
    { &OdDbMline::desc, "MLINE", &OdDwgPolylineRecords::writeMline },
    { &OdDbPolyline::desc, "LWPOLYLINE_FIXED", &OdDwgPolylineRecords::writeLwPolyline },
    { &OdDbHatch::desc, "HATCH_FIXED", &OdDwgHatchRecords::writeHatch },
    { &OdDbRasterImage::desc, "IMAGE", &OdDwgImageRecords::writeImage },
    { &OdDbWipeout::desc, "WIPEOUT", &OdDwgImageRecords::writeImage },
    { &OdDbArcDimension::desc, "ARC_DIMENSION", &OdDwgDimensionRecords::writeArcDimension },
    { &OdDbRadialDimensionLarge::desc, "LARGE_RADIAL_DIMENSION", &OdDwgDimensionRecords::writeLargeRadial },
    { &OdDbHelix::desc, "HELIX", &OdDwgSplineRecords::writeHelix },
    { &OdDbTable::desc, "ACAD_TABLE", &OdDwgTableEntityRecords::writeTable },
};
// The number of rows, 49 with the table as it stands, derived from the array so that it cannot
// drift from it. It must follow the definition of kTypes, because the array's length is known only
// once its initializer has been seen. The table has no closing sentinel row, so a loop over it
// needs this count as its bound.
const std::size_t OdDwgEntityOut::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);
