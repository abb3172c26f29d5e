#pragma once

#include "database/gi/TbGiCommonDraw.h"
#include "database/gi/TbGiScope.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <memory>

class TbGiWorldGeometry;

// The context an entity's worldDraw receives: the geometry to draw through, a caller's flag and a
// current position.
class TbGiWorldDraw : public TbGiCommonDraw {
    TB_GI_DECLARE_MEMBERS(TbGiWorldDraw)

public:
    ~TbGiWorldDraw() override;

    virtual TbGiWorldGeometry* geometry() const = 0;
    virtual unsigned short flag() const = 0;
    virtual void setCurrentPostion(double x, double y) = 0;
    virtual TbGePoint2d getCurrentPostion() const = 0;

    // Whether the context is a drawing pass of the display, which turns what is drawn into graph
    // units; false here.
    virtual bool buildsGraphUnits() const;
    // Maps everything drawn through geometry() by the entity matrix (drawing coordinates = matrix x
    // part coordinates) for the life of the scope; uniformScale: the matrix keeps circles circular,
    // scale: the factor by which it scales lengths. composed, when given, receives the matrix
    // composed with the mappings already in place. A context that cannot map hands out no scope and
    // gives the matrix itself as composed; so does this one.
    virtual std::unique_ptr<TbGiScope> pushEcs(
        const TbGeMatrix3d& matrix, bool uniformScale, double scale, TbGeMatrix3d* composed = nullptr);
    // Whether the view the context draws for shows block references through block-record display
    // spaces (the reference then draws a selection line only); false here.
    virtual bool HasBlockRecordDisplaySpaces() const;
};
