#pragma once

#include "database/core/TbDbObjectId.h"
#include "database/tables/KvLayoutViewportComponent.h"

class KvDocArx;
class TbDbLayoutImp;

// The display component of a layout: it links the layout to the display handle that shows it, to
// its active view record (an unlisted viewport record holding the layout's view window) and to its
// sheet and drawing backgrounds. The layout implementation owns it.
class KvLayoutViewport : public KvLayoutViewportComponent {
public:
    // No display handle yet; document may be null (it is found on demand).
    KvLayoutViewport(TbDbLayoutImp* layout, TbDbObjectId viewRecordId, KvDocArx* document,
        TbDbObjectId layoutBackgroundId, TbDbObjectId dwgBackgroundId);
    // Takes its display handle out of the display table of the document the layout's database has
    // now.
    ~KvLayoutViewport() override;
    KvLayoutViewport(const KvLayoutViewport&) = delete;
    KvLayoutViewport& operator=(const KvLayoutViewport&) = delete;

    // Makes the display handle once, in the display table of the document (found through the view
    // record's database when none was given; without a document nothing is made). With a handle
    // and a block record it fits the view record to the layout's content and, for a paper layout,
    // sizes the sheet: from the page setup when its paper is at least 10 by 10, else around the
    // content. The view record is written without undo records and asks for a display update when
    // the paper is usable.
    void CreateDisplayHandle() override;
    // The handle, null before it is made or when making it failed.
    void* DisplayHandle() const override { return m_displayHandle; }
    TbDbObjectId GeLayoutId() const override;
    TbDbObjectId ActiveViewRecordId() const override { return m_activeViewRecordId; }
    TbDbObjectId LayoutBackgroundId() const override { return m_layoutBackgroundId; }
    TbDbObjectId DwgBackgroundId() const override { return m_dwgBackgroundId; }
    // The block record of the layout.
    TbDbObjectId getBlockTableRecordId() const override;
    KvDocArx* Document() const { return m_document; }

private:
    // The bounds the view record is fitted to (x and y only): false when the view record keeps
    // its window.
    bool fitBounds(double& minX, double& minY, double& maxX, double& maxY, bool& requestDisplay) const;
    // The sheet background's extents as the bounds; false when the sheet cannot be read or has
    // none.
    bool sheetExtents(double& minX, double& minY, double& maxX, double& maxY) const;
    void updateViewRecord(double minX, double minY, double maxX, double maxY, bool requestDisplay) const;

    void* m_displayHandle = nullptr;
    TbDbObjectId m_activeViewRecordId;
    KvDocArx* m_document;
    TbDbLayoutImp* m_layout;
    TbDbObjectId m_layoutBackgroundId;
    TbDbObjectId m_dwgBackgroundId;
};
