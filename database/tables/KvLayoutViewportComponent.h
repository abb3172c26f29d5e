#pragma once

#include "database/core/TbDbObjectId.h"

// The display side of a layout as the rest of the engine sees it: the display handle that shows
// the layout, made on demand, and the ids of the layout's view record, sheet and drawing
// backgrounds, block record and the layout itself.
class KvLayoutViewportComponent {
public:
    virtual ~KvLayoutViewportComponent() = default;

    virtual void CreateDisplayHandle() = 0;
    virtual void* DisplayHandle() const = 0;
    virtual TbDbObjectId ActiveViewRecordId() const = 0;
    virtual TbDbObjectId LayoutBackgroundId() const = 0;
    virtual TbDbObjectId DwgBackgroundId() const = 0;
    virtual TbDbObjectId getBlockTableRecordId() const = 0;
    virtual TbDbObjectId GeLayoutId() const = 0;
};
