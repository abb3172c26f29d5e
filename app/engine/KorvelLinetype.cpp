/*
 * Builds linetype table records from list texts. LoadLinetype takes plain dash lengths and scales
 * them. LoadLinetypeEx also accepts nested lists for text and shapes: each item becomes a
 * stuLineUnit, applyKeys fills it from the keyed values, and the units are then written to the
 * record by index. Without a text style it leaves the parsing to Kv::CreateLinetypeRecord. Both
 * return a new record that the caller owns, or null when nothing usable was found.
 */
#include "app/engine/KorvelLinetype.h"

#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "foundation/CStrList.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeVector2d.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The items of a list text; none for a text too long to read.
std::vector<KvStringA> listItems(const KvStringA& text)
{
    std::vector<KvStringA> items;
    // A text over the limit yields no items, which the callers treat like an empty definition and
    // answer with null.
    if (text.size() <= Korvel::kMaxLinetypeListLength)
        CStrList(text).GetAllItem(items, 1);
    return items;
}

// The sub-items of a nested list "(T=GAS S=0.1 ...)": the words between its parentheses, separated
// by blanks or commas.
std::vector<KvStringA> subItems(const KvStringA& list)
{
    std::vector<KvStringA> words;
    KvStringA word;
    // Starts after the opening parenthesis and stops before the closing one; writing the test as i
    // + 1 avoids the wrap of size() - 1 on an empty text. "(T=GAS S=0.1)" gives "T=GAS" and
    // "S=0.1". Quotes have no special meaning, so a text value cannot contain a blank or a comma.
    for (size_t i = 1; i + 1 < list.size(); ++i) {
        const char c = list[i];
        if (c == ' ' || c == '\t' || c == ',') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no separator behind it and is added here.
    if (!word.empty())
        words.push_back(word);
    return words;
}

// A number text of a finite value (a length or angle out of the range of double is no number).
bool isNumber(const KvStringA& text)
{
    // strtod turns an overflowing text such as "1e999" into infinity, which the last test rejects.
    return !text.empty() && KvT::IsNumerical(text.c_str()) && std::isfinite(std::strtod(text.c_str(), nullptr));
}

double toDouble(const KvStringA& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// The value as a decimal integer, held to the range of int.
int toInt(const KvStringA& text)
{
    errno = 0;
    // Reading stops at the first character that is not a digit, so "132.7" gives 132. Where long
    // is wider than int, the checks below hold the value to the range of int.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Applies the keyed values of a nested list to the unit; true when they make it a text or a shape.
bool applyKeys(const KvStringA& list, Korvel::stuLineUnit& unit)
{
    bool content = false;
    for (const KvStringA& item : subItems(list)) {
        // A bare key such as "X=" has no value and is skipped, as is any shorter word.
        if (item.size() <= 2)
            continue;
        KvStringA key = item.substr(0, 2);
        // Only the key is folded to upper case; the value keeps its case. The cast to unsigned
        // char is needed because toupper is undefined for negative char values.
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const KvStringA value = item.substr(2);
        const bool number = isNumber(value);
        // Text and shape exclude each other, and the later key wins: "T=GAS I=132" ends as shape
        // 132 with the text cleared, "I=132 T=GAS" as the text GAS with shape number 0.
        if (key == "T=") {
            unit.text = value;
            unit.kind = 2;
            unit.shapeNumber = 0;
            content = true;
        } else if (key == "I=") {
            if (number) {
                unit.shapeNumber = toInt(value);
                if (unit.shapeNumber > 0) {
                    unit.text.clear();
                    unit.kind = 3;
                    content = true;
                }
            }
        } else if (key == "X=") {
            if (number)
                unit.offsetX = toDouble(value);
        } else if (key == "Y=") {
            if (number)
                unit.offsetY = toDouble(value);
        } else if (key == "S=") {
            if (number)
                unit.scale = toDouble(value);
        } else if (key == "R=") {
            // R= and A= write the same rotation, so the later one wins. They differ in
            // rotationKind, where 0 makes the element UCS oriented in the record. R=90 stores
            // about 1.5708 radians.
            if (number) {
                unit.rotationKind = 1;
                unit.rotation = toDouble(value) * kDegree;
            }
        } else if (key == "A=") {
            if (number) {
                unit.rotationKind = 0;
                unit.rotation = toDouble(value) * kDegree;
            }
        } else if (key == "L=") {
            if (number)
                unit.length = toDouble(value);
        }
    }
    return content;
}

// The text style's id, or null when the database lacks a live style of that name.
TbDbObjectId textStyleId(TbDbDatabase* db, const char* name)
{
    TbDbObjectId id;
    if (db == nullptr)
        return id;
    TbDbSymbolTablePointer<TbDbTextStyleTable> table(db, TbDb::kForRead);
    // A fresh null id is returned on failure, so whatever getAt may have left in id is not passed
    // on.
    if (table.openStatus() != Kcad::eOk || table->getAt(name, id, false) != Kcad::eOk)
        return TbDbObjectId();
    return id;
}

} // namespace

TbDbLinetypeTableRecord* Korvel::LoadLinetype(const KvStringA& name, const KvStringA& dashes, double scale)
{
    std::vector<double> lengths;
    for (const KvStringA& item : listItems(dashes)) {
        const double value = CStrList::GetDoubleAt(item, true);
        // Unreadable items come back as kBadDouble and are left out; the remaining lengths close
        // up without a gap.
        if (!KvT::IsEqual(value, CStrList::kBadDouble, 1e-10) && std::isfinite(value))
            lengths.push_back(value);
    }
    // Tested before the record is allocated, so there is nothing to free on this path.
    if (lengths.empty())
        return nullptr;
    auto* record = new TbDbLinetypeTableRecord();
    record->setName(name.c_str());
    record->setNumDashes(static_cast<int>(lengths.size()));
    // With scale 2, the lengths 12.7 and -6.35 become 25.4 and -12.7; a positive scale keeps the
    // signs.
    for (size_t i = 0; i < lengths.size(); ++i)
        record->setDashLengthAt(static_cast<int>(i), scale * lengths[i]);
    return record;
}

TbDbLinetypeTableRecord* Korvel::LoadLinetypeEx(
    const char* name, const char* definition, const char* textStyle, TbDbDatabase* db)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    if (textStyle == nullptr || *textStyle == '\0') {
        TbDbLinetypeTableRecord* record = Kv::CreateLinetypeRecord(definition, db);
        if (record != nullptr)
            record->setName(name);
        return record;
    }
    const TbDbObjectId style = textStyleId(db, textStyle);
    // An unknown style fails the whole call, even for a definition of plain lengths that would not
    // use it.
    if (style.isNull())
        return nullptr;

    std::vector<stuLineUnit> units;
    for (const KvStringA& item : listItems(KvStringA(definition != nullptr ? definition : ""))) {
        stuLineUnit unit;
        unit.style = style;
        // A number is a plain dash length and a parenthesised item a text or shape; other items,
        // such as a leading "A", are ignored.
        if (isNumber(item)) {
            unit.length = toDouble(item);
            units.push_back(unit);
        } else if (item.size() >= 2 && item.front() == '(' && item.back() == ')') {
            // A nested list without T= or a positive I= is dropped as a whole, including any L= in
            // it.
            if (applyKeys(item, unit))
                units.push_back(unit);
        }
    }
    if (units.empty())
        return nullptr;

    auto* record = new TbDbLinetypeTableRecord();
    record->setName(name);
    // The dash count is set before the loop writes the elements by index.
    record->setNumDashes(static_cast<int>(units.size()));
    for (size_t n = 0; n < units.size(); ++n) {
        const int i = static_cast<int>(n);
        const stuLineUnit& unit = units[n];
        record->setDashLengthAt(i, unit.length);
        // Plain lengths carry no style, shape or text. For "(T=GAS X=-2 S=0.1 R=90)" the lines
        // below set the text GAS, x offset -2, scale 0.1 and a quarter turn that is not UCS
        // oriented.
        if (unit.kind == 1)
            continue;
        record->setShapeStyleAt(i, unit.style);
        record->setShapeNumberAt(i, unit.shapeNumber);
        record->setShapeOffsetAt(i, TbGeVector2d(unit.offsetX, unit.offsetY));
        record->setShapeScaleAt(i, unit.scale);
        record->setShapeRotationAt(i, unit.rotation);
        record->setShapeIsUcsOrientedAt(i, unit.rotationKind == 0);
        record->setTextAt(i, unit.text.c_str());
    }
    return record;
}
