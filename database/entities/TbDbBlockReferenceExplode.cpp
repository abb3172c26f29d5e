// Exploding block references: copies of the block's entities placed by the block transform, texts
// for the visible attributes, the pieces added to the reference's owner, and intersections with
// the exploded curves.
#include "database/core/KvExtensionDictionaryCopy.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/curves/TbDbMline.h"
#include "database/curves/TbDbPolyline.h"
#include "database/dimensions/TbDbDimension.h"
#include "database/entities/KvFilter.h"
#include "database/entities/TbDbAttribute.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCurve.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "database/entities/TbDbText.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using SourceMap = std::map<const TbDbEntity*, TbDbObjectId>;

// The block records whose exploded curves are being intersected on the current call path: a
// nested reference piece of one of them inserts its own block, and its intersection ends there.
std::vector<TbDbObjectId>& intersecting()
{
    // One list serves every reference, created on first use, so a nested intersectWith sees the
    // records pushed by the calls above it.
    static std::vector<TbDbObjectId> records;
    return records;
}

// Keeps a record on the list for as long as the scope lives. The destructor pops on each way out
// of intersectWith, so an early return cannot leave a record behind. A copied scope would pop
// twice, hence the deleted copy operations. Scopes must end in reverse order of creation, because
// the destructor removes whatever is last.
class IntersectingScope {
public:
    explicit IntersectingScope(TbDbObjectId record) { intersecting().push_back(record); }
    ~IntersectingScope() { intersecting().pop_back(); }
    IntersectingScope(const IntersectingScope&) = delete;
    IntersectingScope& operator=(const IntersectingScope&) = delete;
};

// For pieces that have not been added to a database and so have no other owner. The array is
// emptied as well, which leaves no dangling pointers with the caller.
void deletePieces(TbArray<void*>& pieces)
{
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<TbDbEntity*>(pieces[i]);
    pieces.setLogicalLength(0);
}

// The colour rule of exploded copies: a by-block source, and a by-layer source on layer "0", take
// the reference's colour.
void applyColourRule(const TbDbEntity& source, TbDbEntity& copy, const TbCmColor& colour, TbDbObjectId zeroLayer)
{
    // Index 0 is by-block and 256 is by-layer. A by-layer line on layer "0" in a red reference
    // turns red, while the same line on another layer stays by-layer, and a line with index 3
    // keeps 3.
    const unsigned short index = source.colorIndex();
    if (index == 0 || (index == 256 && source.layerId() == zeroLayer))
        copy.setColor(colour, true);
}

// A new text with the attribute's properties, in the owner's coordinates.
TbDbText* textOf(const TbDbAttribute& attribute)
{
    // The colour is taken as the attribute has it, without the rule for block entities. The new
    // text belongs to the caller.
    auto* text = new TbDbText();
    text->setLayer(attribute.layerId());
    text->setColor(attribute.color());
    text->setLinetype(attribute.linetypeId());
    text->setLinetypeScale(attribute.linetypeScale());
    text->setVisibility(attribute.visibility());
    text->setLineWeight(attribute.lineWeight());
    text->setTextStyle(attribute.textStyle());
    text->setNormal(attribute.normal());
    text->setPosition(attribute.position());
    text->setAlignmentPoint(attribute.alignmentPoint());
    text->setOblique(attribute.oblique());
    text->setRotation(attribute.rotation());
    text->setHeight(attribute.height());
    text->setWidthFactor(attribute.widthFactor());
    text->setTextString(attribute.textStringConst());
    text->setHorizontalMode(attribute.horizontalMode());
    text->setVerticalMode(attribute.verticalMode());
    text->mirrorInX(attribute.isMirroredInX());
    text->mirrorInY(attribute.isMirroredInY());
    return text;
}

} // namespace

// Explodes one level, with no record of which source each piece came from. Pieces are appended to
// what the array already holds and belong to the caller.
Kcad::ErrorStatus TbDbBlockReference::explode(TbArray<void*>& pieces) const
{
    assertReadEnabled();
    return explodeImp(pieces, nullptr, nullptr, false);
}

// The common worker of explode, addExplode and intersectWith. It fills refMap with the source of
// each copied nested reference and entMap with the source of each copy that goes through the
// common step; either may be null. The keys are the addresses of the copies, so the maps are of
// use only while those copies live. With curvesOnly, just curves and nested references are copied
// and the attributes are left out. A block record that cannot be opened adds no pieces and is not
// reported as an error.
Kcad::ErrorStatus TbDbBlockReference::explodeImp(
    TbArray<void*>& pieces, SourceMap* refMap, SourceMap* entMap, bool curvesOnly) const
{
    const TbGeMatrix3d transform = blockTransform(false);
    const TbGeScale3d scale = scaleFactors();
    const TbCmColor colour = color();
    const TbDbObjectId zeroLayer = database() != nullptr ? database()->zeroLayerId() : TbDbObjectId::kNull;
    // Only one negative factor of the two mirrors in the plane: (-1, 1) gives -1 and mirrors,
    // while (-1, -1) gives 1 and is a half turn.
    const bool mirrored = scale.sx * scale.sy < 0.0;

    // Every copy but a multiline's pieces: the source's draw order, bulges negated under a
    // mirroring transform, the colour rule; then it joins the output.
    auto common = [&](const TbDbEntity& source, TbDbEntity* copy) {
        Kv::SetEnityDrawOrder(copy, Kv::GetEnityDrawOrder(&source));
        // The sign of a bulge tells which way its arc turns, and a mirror image turns the other
        // way: a counterclockwise half circle with bulge 1 needs -1 to stay on the right side of
        // its chord.
        if (mirrored && copy->isKindOf(TbDbPolyline::desc())) {
            auto* polyline = static_cast<TbDbPolyline*>(copy);
            for (unsigned i = 0; i < polyline->numVerts(); ++i) {
                double bulge = 0.0;
                if (polyline->getBulgeAt(i, bulge) == Kcad::eOk)
                    polyline->setBulgeAt(i, -bulge);
            }
        }
        applyColourRule(source, *copy, colour, zeroLayer);
        pieces.append(copy);
        if (entMap != nullptr)
            (*entMap)[copy] = source.objectId();
    };

    TbDbObjectPointer<TbDbBlockTableRecord> record(m_blockRecord, TbDb::kForRead);
    TbDbBlockTableRecordIterator* raw = nullptr;
    if (record.object() != nullptr && record->newIterator(raw, true, true) == Kcad::eOk) {
        // The raw iterator is taken over at once, so it is freed however the loop ends.
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        for (; it != nullptr && !it->done(); it->step(true, true)) {
            TbDbObjectId id;
            if (it->getEntityId(id) != Kcad::eOk)
                continue;
            TbDbObjectPointer<TbDbEntity> source(id, TbDb::kForRead);
            if (source.object() == nullptr)
                continue;
            // isA gives the exact class, unlike isKindOf. An object of a class derived from the
            // block reference therefore does not take the nested reference branch below, but is
            // cloned like an ordinary entity, or skipped under curvesOnly unless it is a curve.
            const TbRxClass* kind = source->isA();
            if (curvesOnly && kind != TbDbBlockReference::desc() && !source->isKindOf(TbDbCurve::desc()))
                continue;
            // An attribute definition is only the pattern for attributes; the values to show come
            // from the reference's own attributes, turned into texts after this loop.
            if (kind == TbDbAttributeDefinition::desc() || source->visibility() == TbDb::kInvisible)
                continue;
            // The source is still in block coordinates, so the clip test is given the block
            // transform along with it.
            if (m_pFilter != nullptr && !m_pFilter->IsOverlap(source.object(), transform, false))
                continue;

            if (kind == TbDbBlockReference::desc()) {
                const auto* nested = static_cast<const TbDbBlockReference*>(source.object());
                // A nested reference stays a reference, so only one level is taken apart: a block
                // with one line and one nested reference gives two pieces.
                auto* copy = static_cast<TbDbBlockReference*>(nested->clone());
                if (copy == nullptr)
                    continue;
                nested->copyAtrributeImp(copy);
                // addExplode looks the copy up here to find the source whose clip it must carry
                // over.
                if (refMap != nullptr)
                    (*refMap)[copy] = id;
                copy->transformByexplode(transform, scale);
                common(*source, copy);
            } else if (kind == TbDbMline::desc()) {
                // A multiline is replaced by the parts of its own explosion, each transformed
                // separately. They get the colour rule but no entMap entry, so addExplode copies
                // no extension dictionary to them.
                TbArray<void*> parts;
                source->explode(parts);
                for (int i = 0; i < parts.length(); ++i) {
                    auto* part = static_cast<TbDbEntity*>(parts[i]);
                    if (part->transformBy(transform) != Kcad::eOk) {
                        // Nothing else refers to the part yet, so it has to be freed here.
                        delete part;
                        continue;
                    }
                    applyColourRule(*source, *part, colour, zeroLayer);
                    pieces.append(part);
                }
            } else {
                TbRxObject* made = source->clone();
                if (made == nullptr)
                    continue;
                // clone returns a general object, and the cast below is valid only for an entity.
                if (!made->isKindOf(TbDbEntity::desc())) {
                    delete made;
                    continue;
                }
                auto* copy = static_cast<TbDbEntity*>(made);
                if (copy->isKindOf(TbDbDimension::desc())) {
                    auto* dimension = static_cast<TbDbDimension*>(copy);
                    // The copy is pointed at the source's dimension block before it is
                    // transformed; SetUpDimBlock further down relies on that block.
                    dimension->setDimBlockId(static_cast<const TbDbDimension*>(source.object())->dimBlockId());
                    dimension->transformByExplode(transform);
                    // The overall scale grows with the X factor: 2 under a factor of 3 becomes 6.
                    // A value of 1e-9 or less counts as unset and is not scaled.
                    if (dimension->dimscale() > 1e-9)
                        dimension->setDimscale(scale.sx * dimension->dimscale());
                } else {
                    if (kind == TbDbPolyline::desc())
                        static_cast<TbDbPolyline*>(copy)->sclaeWidth(scale.sx);
                    // A copy that cannot be transformed is dropped before the common step, so
                    // neither the output nor a map holds its address when it is deleted.
                    if (copy->transformBy(transform) != Kcad::eOk) {
                        delete copy;
                        continue;
                    }
                }
                common(*source, copy);
                // A dimension's copy draws the block it was copied with: the changes made to it
                // here leave that block current.
                if (copy->isKindOf(TbDbDimension::desc()))
                    static_cast<TbDbDimension*>(copy)->SetUpDimBlock(false);
            }
        }
    }
    record.close();

    if (!curvesOnly) {
        // The texts follow the block's pieces in the output and have no entry in either map.
        if (std::unique_ptr<TbDbObjectIterator> it { attributeIterator() }) {
            for (; !it->done(); it->step()) {
                TbDbObjectPointer<TbDbAttribute> attribute(it->objectId(), TbDb::kForRead);
                if (attribute.object() != nullptr && !attribute->isInvisible())
                    pieces.append(textOf(*attribute));
            }
        }
    }
    return Kcad::eOk;
}

// Explodes into the block that owns this reference and appends the ids of the added entities to
// ids. The reference itself is not erased here.
Kcad::ErrorStatus TbDbBlockReference::addExplode(TbArray<TbDbObjectId>& ids) const
{
    TbArray<void*> pieces;
    SourceMap refMap;
    SourceMap entMap;
    explodeImp(pieces, &refMap, &entMap, false);
    if (pieces.isEmpty())
        return Kcad::eOk;
    TbDbObjectPointer<TbDbBlockTableRecord> owner(ownerId(), TbDb::kForWrite);
    if (owner.object() == nullptr) {
        // The pieces belong to no one else: nothing is left behind.
        deletePieces(pieces);
        return Kcad::eInvalidInput;
    }
    TbDbObjectPointer<TbDbSpatialFilter> clip(getSpatialFilter(), TbDb::kForRead);
    // Only the id is needed from here on, so the filter is closed before the loop copies it to
    // pieces.
    const TbDbObjectId clipId = clip.object() != nullptr ? clip->objectId() : TbDbObjectId::kNull;
    clip.close();
    const TbGeMatrix3d block = blockTransform(false);

    for (int i = 0; i < pieces.length(); ++i) {
        auto* piece = static_cast<TbDbEntity*>(pieces[i]);
        TbDbObjectId id;
        // Once appended, the piece belongs to the database and must not be deleted. One that is
        // refused is still ours, so it is freed and the rest go on.
        if (owner->appendAcDbEntity(id, piece) != Kcad::eOk) {
            delete piece;
            continue;
        }
        ids.append(id);
        const bool isReference = piece->isA() == TbDbBlockReference::desc();
        auto* reference = isReference ? static_cast<TbDbBlockReference*>(piece) : nullptr;
        if (auto found = refMap.find(piece); reference != nullptr && found != refMap.end()) {
            // The nested reference's own clip comes first: the test further down gives this
            // reference's clip only to pieces that still have none.
            TbDbObjectPointer<TbDbBlockReference> nested(found->second, TbDb::kForRead);
            if (nested.object() != nullptr)
                reference->copySpatialFilter(nested->getSpatialFilter());
        }
        if (auto found = entMap.find(piece); found != entMap.end()) {
            TbDbObjectPointer<TbDbEntity> source(found->second, TbDb::kForRead);
            if (source.object() != nullptr)
                Kv::copyExtensionDictionary(source.object(), piece);
        }
        // A reference piece crossing this reference's clip is clipped by it in its own coordinates.
        if (clipId.isValid() && m_pFilter != nullptr && reference != nullptr
            && !m_pFilter->IsOverlap(piece, TbGeMatrix3d::kIdentity, true) && !reference->getSpatialFilter().isValid()
            && reference->copySpatialFilter(clipId)) {
            // The copied boundary is still in this block's coordinates. The product takes it to
            // the owner with block, then back into the piece's block with the inverse. If this
            // block is shifted by 10 along X and the piece by 12, a corner at 5 goes to 15 and
            // ends at 3.
            TbDbObjectPointer<TbDbSpatialFilter> copied(reference->getSpatialFilter(), TbDb::kForWrite);
            if (copied.object() != nullptr)
                copied->transformBy(reference->blockTransform(false).inverse() * block);
        }
        // Closed last, since the steps above still change the piece.
        piece->close();
    }
    return Kcad::eOk;
}

// Intersects the exploded curves one by one and gathers their points. The result replaces what
// points held, and finding no intersection is reported as eInvalidInput, not as success with an
// empty array.
Kcad::ErrorStatus TbDbBlockReference::intersectWith(const TbDbEntity* other, TbDb::Intersect type,
    TbArray<TbGePoint3d>& points, int thisMarker, int otherMarker, int flags) const
{
    assertReadEnabled();
    if (other == nullptr || other->isKindOf(TbDbBlockReference::desc()))
        return Kcad::eInvalidInput;
    points.setLogicalLength(0);
    // Stops endless recursion: if block A holds B and B holds A, the second A is found on the list
    // and returns here, and the caller's loop passes over that status.
    if (std::find(intersecting().begin(), intersecting().end(), m_blockRecord) != intersecting().end())
        return Kcad::eInvalidInput;
    // Must come after the search above, which would otherwise find this very call's record.
    IntersectingScope scope(m_blockRecord);
    TbArray<void*> pieces;
    explodeImp(pieces, nullptr, nullptr, true);
    // A reference cannot be extended as a whole, and extending its single curves would give points
    // off the drawn block. The request to extend this side is dropped and the one for the other
    // entity is kept.
    if (type == TbDb::kExtendThis)
        type = TbDb::kOnBothOperands;
    else if (type == TbDb::kExtendBoth)
        type = TbDb::kExtendArg;
    for (int i = 0; i < pieces.length(); ++i) {
        // A separate array for each piece, because a nested reference empties the array it is
        // given; passing points directly would lose the earlier results.
        TbArray<TbGePoint3d> found;
        if (static_cast<TbDbEntity*>(pieces[i])->intersectWith(other, type, found, thisMarker, otherMarker, flags)
            == Kcad::eOk)
            points.append(found);
    }
    deletePieces(pieces);
    return points.isEmpty() ? Kcad::eInvalidInput : Kcad::eOk;
}
