#pragma once

#include "database/gi/KvTDashedLine.h"
#include "database/gi/stuComplexLineTypeUnit.h"
#include "display/store/SpaceData.h"

#include <vector>

class GraphUnitOpt;
class TbGeMatrix2d;

// The dash calculators of complex linetypes (the simple ones are in KvTDashedLine.h, whose rules
// they follow): their dashes and gaps become pieces as there; they also place the texts and shapes of
// their units through the builder's linetype text (within the linetype-text budget of the
// regeneration) and chain the strokes behind tail (head is set when still null). The matrix, when
// given, carries segment coordinates into the frame the texts are placed in; it does not touch the
// pieces.
namespace KvT {

bool CalcComplexDashedLine(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, GraphUnitOpt& builder, std::vector<Kv::stuLineSeg>& out,
    SpaceData::stuShxTextProperyUnit*& tail, SpaceData::stuShxTextProperyUnit*& head, bool keepEnds,
    const TbGeMatrix2d* matrix, double scale);
bool CalcComplexDashedLine_WebNew(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, GraphUnitOpt& builder, std::vector<Kv::stuLineSeg>& out,
    SpaceData::stuUnitDoubleArray*& tail, SpaceData::stuUnitDoubleArray*& head, bool keepEnds,
    const TbGeMatrix2d* matrix, double scale);
// mapTextToLogic first maps a text's insertion point through the view's document-to-logic matrix,
// axis by axis. requireNextFits places a text only where the step of the unit after it still fits
// on the segment.
bool CalcComplexDashedLine2(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, GraphUnitOpt& builder, std::vector<Kv::stuLineSeg>& out,
    SpaceData::stuShxTextProperyUnit*& tail, SpaceData::stuShxTextProperyUnit*& head, int& index, double& consumed,
    bool lastSegment, const TbGeMatrix2d* matrix, bool mapTextToLogic, bool requireNextFits, double scale);
// As above; mapTextToLogic is not read.
bool CalcComplexDashedLine2_WebNew(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, GraphUnitOpt& builder, std::vector<Kv::stuLineSeg>& out,
    SpaceData::stuUnitDoubleArray*& tail, SpaceData::stuUnitDoubleArray*& head, int& index, double& consumed,
    bool lastSegment, const TbGeMatrix2d* matrix, bool mapTextToLogic, bool requireNextFits, double scale);

} // namespace KvT
