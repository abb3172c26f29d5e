#pragma once

#include "database/core/TbDbObjectId.h"
#include "foundation/KvStringA.h"

class TbDbDatabase;
class TbDbLinetypeTableRecord;

namespace Korvel {

// One unit of a linetype pattern that LoadLinetypeEx collects.
struct stuLineUnit {
    int kind = 1; // 1 dash, 2 text, 3 shape
    double length = 0.0; // negative for a gap
    KvStringA text;
    TbDbObjectId style;
    double scale = 1.0;
    int rotationKind = 1; // 1 relative to the line, 0 absolute
    double rotation = 0.0; // radians
    double offsetX = 0.0;
    double offsetY = 0.0;
    int shapeNumber = 0;
};

// The longest list text the two loaders read; a longer one gives no linetype.
constexpr size_t kMaxLinetypeListLength = 4096;

// A new linetype record, in no database and owned by the caller, named name, whose dashes are the
// numbers of the list text dashes (for example "(0.5 -0.25 0)") times scale; items that are not
// numbers are passed over. Null when the list holds no number.
TbDbLinetypeTableRecord* LoadLinetype(const KvStringA& name, const KvStringA& dashes, double scale);

// A new linetype record, in no database and owned by the caller, named name. Without a text style
// the definition is a comma-separated linetype definition line (Kv::CreateLinetypeRecord).
// With one, which must exist in db, it is a list text of dash lengths and nested lists of keyed
// values that make a text or a shape unit, e.g. "(0.5 (T=GAS S=0.1 X=-0.1 Y=-0.05) -0.2)":
// T= text, I= shape number, X= and Y= offset, S= scale, R= rotation relative to the line and A=
// absolute rotation in degrees, L= length; keys in any case, applied in their order. A nested list
// without a text or a positive shape number gives no unit. Null for a null or empty name, a missing
// style or when no unit could be made.
TbDbLinetypeTableRecord* LoadLinetypeEx(const char* name, const char* definition, const char* textStyle, TbDbDatabase* db);

} // namespace Korvel
