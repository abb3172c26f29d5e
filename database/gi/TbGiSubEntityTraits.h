#pragma once

#include "database/core/TbCmColor.h"
#include "database/core/TbDb.h"
#include "database/core/TbDbObjectId.h"
#include "database/gi/TbGiClassMembers.h"
#include "database/gi/TbGiScope.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <memory>
#include <vector>

class KvBlockDrawScope;
class TbDbBlockReference;
class TbDbDatabase;
class TbDbEntity;
class TbGiWorldDraw;

// The drawing properties of the next primitives: colour, layer, linetype, lineweight, visibility,
// and the view and database values the primitives need.
class TbGiSubEntityTraits : public TbRxObject {
    TB_GI_DECLARE_MEMBERS(TbGiSubEntityTraits)

public:
    ~TbGiSubEntityTraits() override;

    virtual void setColor(unsigned short colorIndex) = 0;
    virtual void setTrueColor(const TbCmColor& color) = 0;
    virtual void setLayer(TbDbObjectId layerId) = 0;
    virtual void setLineType(TbDbObjectId linetypeId) = 0;
    virtual void setLineWeight(TbDb::LineWeight lineWeight) = 0;
    virtual void setLineTypeScale(double scale) = 0;
    virtual void setVisibility(TbDb::Visibility visibility) = 0;
    virtual unsigned short color() const = 0;
    virtual TbCmColor trueColor() const = 0;
    virtual TbDbObjectId layerId() const = 0;
    virtual TbDbObjectId lineTypeId() const = 0;
    virtual TbDb::LineWeight lineWeight() const = 0;
    virtual double lineTypeScale() const = 0;
    virtual TbDb::Visibility visibility() const = 0;
    virtual void setupForEntity(TbDbEntity* entity, TbDbObjectId id) = 0;
    virtual void updateLinetype() = 0;
    virtual double getPointSize() const = 0;
    virtual TbGeMatrix3d getDocToLogicMatrix() const = 0;
    virtual TbGeMatrix3d getDocToSmallCoordinates() const = 0;
    // The point display mode.
    virtual int PointMode() const = 0;
    // The clip-frame display setting.
    virtual int XCLIPFRAME() const = 0;
    // Replaces the dash data by a pattern in drawing units.
    virtual void setLinetypeData(const std::vector<double>& pattern) = 0;
    virtual void setDrawOrderPoroc(int mode) = 0;
    virtual TbDbDatabase* getDatabase() const = 0;
    // The code page of texts.
    virtual int getCodePage() const = 0;

    // What only the display's traits carry; the forms here change nothing and answer as traits
    // without display parameters do.

    // Whether the traits are the display's, which resolve the properties into display parameters;
    // false here.
    virtual bool buildsGraphUnits() const;
    // The database's fill mode (0: fills are not drawn); 1 here.
    virtual int fillMode() const;
    // The name of the layer record the traits hold; null here.
    virtual void layerName(const char*& name) const;
    virtual void SetPointMode(int mode);
    // The draw depth of an entity of that draw order.
    virtual void setDrawOrder(long long order);
    // Draws every following primitive in a copy of the colour; null drops it.
    virtual void setReplaceColor(TbCmColor* color);
    // Ignores setLayer and setLineType for the life of the scope; no scope here.
    virtual std::unique_ptr<TbGiScope> ignoreLayerAndLinetype();
    // What a block reference changes in the drawing state while its block draws through the world
    // draw with the block transform; dragging for the drawing of a drag. Here: the world draw's
    // mapping and the reference's clip filter only.
    virtual std::unique_ptr<KvBlockDrawScope> beginBlockReference(
        TbGiWorldDraw* draw, TbDbBlockReference& reference, const TbGeMatrix3d& transform, bool dragging);
};
