#pragma once

#include "database/core/TbDbObjectId.h"

class TbApDocument;
class TbDbDatabase;

// Zoom entry points. A zoom never moves a view directly: it rewrites the window of the database's
// current viewport record, whose display update on close zooms the view data of its layout viewport
// and, when the logic frame had to be rebuilt and regeneration is allowed, regenerates. A document
// passed as null is the active one; without an engine document, view or current viewport record the
// functions answer false and change nothing. Window corners are document coordinates in any order;
// z is ignored.
namespace Kv {

// Shows the window of the corners through the view of the display handle. A window with a corner
// that is not finite, or without width and height as the view sees it, is refused (false) before
// the record is opened. With margin the side
// that limits the fit grows by a tenth of itself, at most two pixels. With regenNow a needed
// regeneration runs during the update and needRegen stays false; without it the regeneration is
// left to the caller and needRegen says whether one is needed.
bool ZoomWImp(double x1, double y1, double x2, double y2, void* handle, bool& needRegen, bool margin, bool regenNow);
bool ZoomWImp(double x1, double y1, double z1, double x2, double y2, double z2, void* handle, bool& needRegen,
    bool margin, bool regenNow);
// ZoomWImp on the current display handle of the document's view, without margin; the flag is copied
// to *needRegen when given.
bool ZoomW(double x1, double y1, double z1, double x2, double y2, double z2, TbApDocument* doc, bool* needRegen,
    bool regenNow);
// Zooms to the extents of a space of db (a null space: the current one); a side of at most 1e-4
// grows by 1e-4 at both ends. False, without zooming, for a space without extents.
bool ZoomE(void* handle, TbDbObjectId space, bool& needRegen, TbDbDatabase* db, bool margin, bool regenNow);
// The same on the document's current display handle and the current space of its database.
bool ZoomE(TbApDocument* doc, bool& needRegen, bool margin, bool regenNow);
bool ZoomE(TbApDocument* doc, bool margin, bool regenNow);

// Shows scale times the visible width and height about the same centre (a scale above 1 shows more of
// the drawing); true once the zoom was asked for. False for a scale below 1e-5 or not finite, or
// without a database or current display handle.
bool ZoomScale(double scale, TbApDocument* doc, bool* needRegen, bool regenNow);
// Centres the view on the document point (x, y) at the same scale, regenerating at once when
// needed. False for a point that is not finite, or without a database or current display handle.
bool ZoomCenter(double x, double y, TbApDocument* doc);
// Centres the view on the point shown dx, dy pixels from the centre (positive dy moves up the
// drawing); false as ZoomCenter.
bool ZoomOffset(double dx, double dy, TbApDocument* doc);

} // namespace Kv
