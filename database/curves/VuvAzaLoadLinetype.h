#pragma once

#include "database/core/TbDbObjectId.h"
#include "foundation/KvStringA.h"

#include <string>
#include <vector>

class TbDbDatabase;
class TbDbLinetypeTableRecord;

// Reader of one linetype definition line in the comma-separated linetype syntax, e.g.
// "12,-3,0" or ".5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25": dash lengths (positive),
// gaps (negative) and dots (0), each field read as a number (an alignment letter is a length of 0),
// and text or shape elements in brackets, which belong to the dash or gap before them.
class VuvAzaLoadLinetype {
public:
    // The longest part of a definition that is read; the rest is ignored.
    static constexpr size_t kMaxDefinitionLength = 2048;

    enum : int { kPlainUnit = 0, kTextUnit = 1, kShapeUnit = 2 };
    // One unit of the pattern as the reader builds it.
    struct stuDashData {
        int kind = kPlainUnit;
        int shapeNumber = 0;
        double xOffset = 0.0;
        double yOffset = 0.0;
        double scale = 1.0;
        double rotation = 0.0; // radians
        KvStringA text;
        double length = 0.0;
        TbDbObjectId styleId; // the text style of a text unit, the shape-file style of a shape unit
    };

    // A new linetype record of the definition's units, not named, in no table and owned by the
    // caller, or null when the definition holds no unit or a modifier of an unknown letter.
    // Fields are split at commas (runs of commas separate once) and trimmed of blanks. A field
    // beginning with "[\"" opens a text element, any other "[" a shape element (the rest is the
    // shape's name); the next field names the text style (found in the database) or the shape font
    // file, then modifiers S (scale), X and Y (offsets), R or A (rotation in degrees) follow. A
    // bracket closes at a "]" written directly before a single comma or the end; an element is
    // attached to the last unit (keeping its length), or stored with length 0 when it comes first.
    // The shape font is taken from the font folder only (the file-name part of the name); a font
    // that cannot be had, or a shape it does not hold, leaves the unit a plain dash. The database
    // may be null: then no style is found or made.
    static TbDbLinetypeTableRecord* CreateLinetypeRecord(KvStringA definition, TbDbDatabase* database);

    // The shape-file text style of the font file: the first such style of the drawing whose file
    // name is the name in any letter case, or a new anonymous one when the font registry loads the
    // file; the null id for an empty name, a null database or a font that does not load.
    static TbDbObjectId GetShapeTypeRecordId(KvStringA fileName, TbDbDatabase* database);

    // The name a shape font of a definition is looked up, loaded and stored under: the file-name part
    // (after the last "/" or "\"), empty for an empty rest, ".." or a name holding a NUL.
    static KvStringA FontFileName(const KvStringA& fileName);

    // Loading whole linetype files is not provided: reads nothing, 0.
    static int GetLinetypeFileContent(
        KvStringA fileName, std::vector<KvStringA>& names, std::vector<KvStringA>& descriptions, std::vector<KvStringA>& definitions);

    // The fields between commas, trimmed of blanks (spaces only); runs of commas separate once, and
    // leading or trailing commas give no field.
    static std::vector<std::string> SplitFields(const std::string& text);

    // The number at the start of a field: blanks skipped, an optional sign, digits, an optional
    // fraction and exponent; what follows is ignored, and a field without a number reads as 0.
    static double ReadNumber(const char* field);
};
