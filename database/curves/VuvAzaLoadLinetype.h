#pragma once

#include "foundation/KvStringA.h"

class TbDbDatabase;
class TbDbLinetypeTableRecord;

// Reader of one linetype definition line in the comma-separated linetype syntax, e.g. "12,-3,0".
//
// This form reads the plain pattern only: the fields are dash lengths (positive), gaps (negative)
// and dots (0); a field that does not begin with a number, such as an alignment letter, is a
// length of 0. Text and shape elements in brackets are not read yet: a definition holding one
// gives no record.
class VuvAzaLoadLinetype {
public:
    // The longest part of a definition that is read; the rest is ignored.
    static constexpr size_t kMaxDefinitionLength = 2048;

    // A new linetype record of the definition's units, not named, in no table and owned by the
    // caller, or null when the definition holds no unit (or an element this form does not read).
    // The database is where text styles and shape files will be found; it may be null.
    static TbDbLinetypeTableRecord* CreateLinetypeRecord(KvStringA definition, TbDbDatabase* database);

    // The number at the start of a field: blanks skipped, an optional sign, digits, an optional
    // fraction and exponent; what follows is ignored, and a field without a number reads as 0.
    static double ReadNumber(const char* field);
};
