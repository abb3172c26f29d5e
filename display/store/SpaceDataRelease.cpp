/*
 * Releases what a graph unit's property record owns, where the record's layout depends on the kind
 * held in the unit's flags. FreePropData is the dispatcher: it gives up the sub-entity ids, reads
 * the kind, then frees the arrays, chains or nested records before the record that points to them.
 * FreePropDataEx serves callers that hold a record and flags but no unit. Records and arrays go
 * back through std::free, so they must come from the malloc family, and no destructor runs.
 */
#include "display/store/SpaceData.h"

#include "display/store/KvSubEntityIdArray.h"
#include "display/vertex/KvGraphUnitBaseHelp.h"
#include "display/vertex/KvVBOObject.h"
#include "display/view/KvDisplay.h"

#include <cstdlib>

namespace {

// Frees a chain of integer runs: each run's two arrays, then the run.
template <class Run> void freeRuns(Run* run)
{
    // The link is read before the run is freed, as run->pNext is gone afterwards. A null chain
    // skips the loop; a chain must end in null and share no run with another.
    while (run != nullptr) {
        Run* next = run->pNext;
        std::free(run->pX);
        std::free(run->pY);
        std::free(run);
        run = next;
    }
}

// Frees a record whose pPoints is a chain of integer runs, with the chain.
template <class Record> void freeRecordWithRuns(void* record)
{
    // The null check guards the read of pPoints; std::free accepts null by itself.
    if (record != nullptr)
        freeRuns(static_cast<Record*>(record)->pPoints);
    std::free(record);
}

} // namespace

void SpaceData::FreeUnitDoubleArray(stuUnitDoubleArray* chain)
{
    freeRuns(chain);
}

void SpaceData::FreePropDataDisperseArc(stuDisperseArcPropery* record)
{
    if (record == nullptr)
        return;
    freeRuns(record->pPoints);
    std::free(record);
}

void SpaceData::FreePropDataDisperseEllipse(stuDisperseEllipsePropery* record)
{
    if (record == nullptr)
        return;
    freeRuns(record->pPoints);
    std::free(record);
}

void SpaceData::FreeQuarteredDisperseCircle(stuQuarteredDisperseCirclePropery* record)
{
    if (record == nullptr)
        return;
    std::free(record->pDX);
    std::free(record->pDY);
    std::free(record);
}

void SpaceData::FreePropDataDashedLine(stuDashedLinePropery* record)
{
    if (record == nullptr)
        return;
    freeRuns(record->pDashes);
    freeRuns(record->pLines);
    std::free(record);
}

void SpaceData::FreePropPlArcFill(stuPlArcFillPropery* record)
{
    if (record == nullptr)
        return;
    std::free(record->pX);
    std::free(record->pY);
    // pArcData is a full record with its own point chain, so it goes through its own release
    // function, which also accepts null.
    FreePropDataDisperseArc(record->pArcData);
    std::free(record);
}

void SpaceData::FreePlDashedLineFill(stuPlDashedLineFillPropery* record)
{
    if (record == nullptr)
        return;
    freeRuns(record->pDashedOutlines);
    freeRuns(record->pLines);
    std::free(record);
}

void SpaceData::FreePropPlLineFill(stuPlLineFillPropery* record)
{
    if (record == nullptr)
        return;
    std::free(record->pX);
    std::free(record->pY);
    std::free(record);
}

void SpaceData::FreePropSolidFill(stuSolidFillPropery* record)
{
    if (record == nullptr)
        return;
    freeRuns(record->pOutlines);
    std::free(record);
}

void SpaceData::FreePropData(stuGraphUnit* unit)
{
    // Done before the kind test, so untyped units and lines give up their ids too.
    Kv::KvSubEntityIdArray::Release(unit->pSubEntityIds);
    unit->pSubEntityIds = nullptr;
    unit->pClipPoints = nullptr;
    // The mask covers bits 8 to 15 except bit 9, so kinds 0 and 2 leave here: 0x0200 gives 0,
    // while kind 3, 0x0300, gives 0x0100 and goes on to the switch.
    if ((unit->uiFlag & 0xFD00) == 0)
        return; // untyped, or a line whose property is the line property itself
    void* record = unit->pProperty;
    // Undoes the shift by 8 made when the unit was typed. The kind alone picks the cast, so it
    // must match the record's real type. pProperty keeps its old value afterwards, so a unit must
    // not come through here twice.
    switch ((unit->uiFlag & kFlagKindMask) >> 8) {
    case kShxText:
        freeRecordWithRuns<stuShxTextPropery>(record);
        break;
    case kShxTextEx:
        freeRecordWithRuns<stuShxTextProperyEx>(record);
        break;
    case kDisperseCircle:
        freeRecordWithRuns<stuDisperseCirclePropery>(record);
        break;
    case kPatternFill:
        if (record != nullptr)
            FreeUnitDoubleArray(static_cast<stuPatternFillPropery*>(record)->pLines);
        std::free(record);
        break;
    case kDisperseArc:
        FreePropDataDisperseArc(static_cast<stuDisperseArcPropery*>(record));
        break;
    case kDisperseEllipse:
        FreePropDataDisperseEllipse(static_cast<stuDisperseEllipsePropery*>(record));
        break;
    case kQuarteredDisperseCircle:
        FreeQuarteredDisperseCircle(static_cast<stuQuarteredDisperseCirclePropery*>(record));
        break;
    case kQuarteredDisperseEllipse:
        if (auto* ellipse = static_cast<stuQuarteredDisperseEllipsePropery*>(record)) {
            std::free(ellipse->pDX);
            std::free(ellipse->pDY);
        }
        std::free(record);
        break;
    case kDashedLine:
        FreePropDataDashedLine(static_cast<stuDashedLinePropery*>(record));
        break;
    case kPlArcFill:
        FreePropPlArcFill(static_cast<stuPlArcFillPropery*>(record));
        break;
    case kPlDashedLineFill:
        FreePlDashedLineFill(static_cast<stuPlDashedLineFillPropery*>(record));
        break;
    case kPlDashedArcFill:
        if (record != nullptr)
            freeRuns(static_cast<stuPlDashedArcFillPropery*>(record)->pDashedOutlines);
        std::free(record);
        break;
    case kPlLineFill:
        FreePropPlLineFill(static_cast<stuPlLineFillPropery*>(record));
        break;
    case kSolidFill:
        FreePropSolidFill(static_cast<stuSolidFillPropery*>(record));
        break;
    case kLines:
        freeRecordWithRuns<stuLinesPropery>(record);
        break;
    case kTempDrawLines:
        freeRecordWithRuns<stuTempDrawLinesPropery>(record);
        break;
    case kThickLines:
        freeRecordWithRuns<stuThickLinesPropery>(record);
        break;
    case kTrueTypeFill:
        if (auto* trueType = static_cast<stuTrueTypePropery*>(record)) {
            std::free(trueType->pBuffer);
            // These contours own a third array, pExtra, which freeRuns would not release, hence a
            // loop of their own.
            for (stuTrueTypeLoopData* contour = trueType->pContours; contour != nullptr;) {
                stuTrueTypeLoopData* next = contour->pNext;
                std::free(contour->pX);
                std::free(contour->pY);
                std::free(contour->pExtra);
                std::free(contour);
                contour = next;
            }
        }
        std::free(record);
        break;
    case kImage:
        if (auto* image = static_cast<stuImagePropery*>(record); image != nullptr && image->pImageData != nullptr) {
            std::free(image->pImageData);
            std::free(image->pImageData2);
        }
        std::free(record);
        break;
    case kViewPort: {
        auto* viewPort = static_cast<stuViewPortPropery*>(record);
        if (viewPort != nullptr) {
            if (viewPort->uiNum != 0) {
                std::free(viewPort->pX);
                std::free(viewPort->pY);
            }
            if (viewPort->pDisplay != nullptr)
                KvDisplay::Release(viewPort->pDisplay);
        }
        std::free(record);
        break;
    }
    case kOpenGLObject:
        // Clear is given the unit, whose pProperty still points at the record, so it has to run
        // before the record is freed.
        KvGraphUnitBaseHelp::Clear(unit);
        std::free(record);
        break;
    // Kinds such as kCircle, kArc and kOle end here. A new kind whose record owns arrays needs its
    // own case, or those arrays leak.
    default:
        // Records that own nothing besides themselves (the owner-draw record included).
        std::free(record);
        break;
    }
}

void SpaceData::FreePropDataEx(void* record, uint32_t flags)
{
    // A temporary unit carries the record to the dispatcher. The flags must hold the kind in its
    // shifted place: kind 5 is passed as 0x0500, since a bare 5 masks to 0 and the record would
    // not be freed.
    stuGraphUnit unit {};
    unit.pProperty = record;
    unit.uiFlag = flags;
    FreePropData(&unit);
}
