#include "database/curves/VuvAzaLoadLinetype.h"

#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "database/tables/TbDbSymbolTableIterator.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/KvKernel.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

double VuvAzaLoadLinetype::ReadNumber(const char* field)
{
    if (field == nullptr)
        return 0.0;
    const char* p = field;
    while (*p == ' ')
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    while (isDigit(*p))
        ++p;
    bool any = p != digits;
    if (*p == '.') {
        ++p;
        const char* fraction = p;
        while (isDigit(*p))
            ++p;
        any = any || p != fraction;
    }
    if (!any)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (isDigit(*exponent)) {
            p = exponent;
            while (isDigit(*p))
                ++p;
        }
    }
    // Only the matched digits reach the conversion: no hexadecimal, infinity or NaN forms.
    const std::string number(start, p);
    const double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

namespace {

// One field of the work copy: its text trimmed of blanks, where it begins in the copy (after the
// comma before it, blanks included) and the character written last before the next comma or the end.
struct Field {
    std::string text;
    size_t start = 0;
    char lastWritten = '\0';
};

// The fields between commas, blanks (spaces) trimmed at both ends, with their places in the copy;
// runs of commas separate once and leading or trailing commas give no field.
std::vector<Field> placedFields(const std::string& work)
{
    std::vector<Field> fields;
    size_t start = 0;
    while (start < work.size()) {
        size_t end = work.find(',', start);
        if (end == std::string::npos)
            end = work.size();
        const size_t first = work.find_first_not_of(' ', start);
        if (first != std::string::npos && first < end) {
            const size_t last = work.find_last_not_of(' ', end - 1);
            fields.push_back({ work.substr(first, last - first + 1), start, work[end - 1] });
        }
        start = end + 1;
    }
    return fields;
}

bool EqualNoCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

} // namespace

std::vector<std::string> VuvAzaLoadLinetype::SplitFields(const std::string& text)
{
    std::vector<std::string> fields;
    for (Field& field : placedFields(text))
        fields.push_back(std::move(field.text));
    return fields;
}

TbDbLinetypeTableRecord* VuvAzaLoadLinetype::CreateLinetypeRecord(KvStringA definition, TbDbDatabase* database)
{
    if (definition.size() > kMaxDefinitionLength)
        definition.resize(kMaxDefinitionLength);
    const std::string work(definition.c_str());
    std::vector<stuDashData> units;
    stuDashData unit;
    enum class State { kOutside, kFirstField, kModifiers };
    State state = State::kOutside;
    KvStringA shapeName;
    bool closed = false; // a modifier ended with "]"
    const auto attach = [&] {
        if (units.empty()) {
            unit.length = 0.0;
            units.push_back(unit);
        } else {
            const double length = units.back().length;
            units.back() = unit;
            units.back().length = length;
        }
        unit = stuDashData();
        state = State::kOutside;
        closed = false;
    };
    for (const Field& field : placedFields(work)) {
        std::string text = field.text;
        // A bracket closed by the field before ("]" directly before its single comma).
        if (state != State::kOutside && field.start >= 2 && work[field.start - 2] == ']')
            attach();
        if (state == State::kOutside) {
            if (text[0] == '[' && text.size() >= 2 && text[1] == '"') {
                unit.kind = kTextUnit;
                unit.text = text.size() > 3 ? KvStringA(text.substr(2, text.size() - 3)) : KvStringA();
                state = State::kFirstField;
            } else if (text[0] == '[') {
                unit.kind = kShapeUnit;
                unit.shapeNumber = 0;
                shapeName = KvStringA(text.substr(1));
                state = State::kFirstField;
            } else {
                stuDashData plain;
                plain.length = ReadNumber(text.c_str());
                units.push_back(plain);
            }
        } else if (state == State::kFirstField) {
            const bool closes = text.back() == ']';
            if (closes)
                text.pop_back();
            if (unit.kind == kTextUnit) {
                if (database != nullptr) {
                    TbDbObjectPointer<TbDbTextStyleTable> styles(database->textStyleTableId(), TbDb::kForRead);
                    TbDbObjectId id;
                    if (styles.openStatus() == Kcad::eOk && styles->getAt(text.c_str(), id) == Kcad::eOk)
                        unit.styleId = id;
                }
            } else {
                const KvStringA file = FontFileName(KvStringA(text));
                unit.styleId = GetShapeTypeRecordId(file, database);
                unsigned short number = 0;
                IKvShxFilesManage* fonts = Kv::ShxFilesManager();
                if (unit.styleId.isValid() && fonts != nullptr)
                    fonts->GetQwmFormSymbolName(fonts->GetIdForShxFileName(file, nullptr, false, false), shapeName, number);
                unit.shapeNumber = number;
            }
            if (closes)
                attach();
            else
                state = State::kModifiers;
        } else {
            // A letter, "=" and the value from the third character on.
            const double value = text.size() > 2 ? ReadNumber(text.c_str() + 2) : 0.0;
            switch (std::toupper(static_cast<unsigned char>(text[0]))) {
            case 'S':
                unit.scale = value;
                break;
            case 'X':
                unit.xOffset = value;
                break;
            case 'Y':
                unit.yOffset = value;
                break;
            case 'R':
            case 'A':
                unit.rotation = value * 0.017453292519943295;
                break;
            default:
                return nullptr;
            }
            closed = field.lastWritten == ']';
        }
    }
    // A bracket its last modifier closed is attached; one still open is dropped.
    if (state == State::kModifiers && closed)
        attach();
    if (units.empty())
        return nullptr;
    auto* record = new TbDbLinetypeTableRecord();
    record->setNumDashes(static_cast<int>(units.size()));
    record->setIsScaledToFit(false);
    for (size_t k = 0; k < units.size(); ++k) {
        const int i = static_cast<int>(k);
        const stuDashData& u = units[k];
        record->setDashLengthAt(i, u.length);
        if (u.kind == kPlainUnit)
            continue;
        if (!u.styleId.isNull())
            record->setShapeStyleAt(i, u.styleId);
        if (u.kind == kTextUnit)
            record->setTextAt(i, u.text.c_str());
        else
            record->setShapeNumberAt(i, u.shapeNumber);
        record->setShapeOffsetAt(i, TbGeVector2d(u.xOffset, u.yOffset));
        record->setShapeScaleAt(i, u.scale);
        record->setShapeIsUcsOrientedAt(i, false);
        record->setShapeRotationAt(i, u.rotation);
    }
    return record;
}

KvStringA VuvAzaLoadLinetype::FontFileName(const KvStringA& fileName)
{
    const KvStringA name = IKvShxFilesManage::FontFolderName(fileName);
    return name.find('\0') == std::string::npos ? name : KvStringA();
}

TbDbObjectId VuvAzaLoadLinetype::GetShapeTypeRecordId(KvStringA fileName, TbDbDatabase* database)
{
    if (fileName.empty() || database == nullptr)
        return TbDbObjectId();
    TbDbObjectPointer<TbDbTextStyleTable> styles(database->textStyleTableId(), TbDb::kForRead);
    if (styles.openStatus() != Kcad::eOk)
        return TbDbObjectId();
    {
        TbDbSymbolTableIterator* raw = nullptr;
        if (styles->newIterator(raw) == Kcad::eOk) {
            std::unique_ptr<TbDbSymbolTableIterator> it(raw);
            for (; !it->done(); it->step()) {
                TbDbObjectId id;
                if (it->getRecordId(id) != Kcad::eOk)
                    continue;
                TbDbObjectPointer<TbDbTextStyleTableRecord> style(id, TbDb::kForRead);
                const char* file = nullptr;
                if (style.openStatus() == Kcad::eOk && style->isShapeFile() && style->fileName(file) == Kcad::eOk
                    && file != nullptr && EqualNoCase(file, fileName.c_str()))
                    return id;
            }
        }
    }
    IKvShxFilesManage* fonts = Kv::ShxFilesManager();
    if (fonts == nullptr || fonts->LoadShxFile(fileName, false, false, nullptr, nullptr) == 0)
        return TbDbObjectId();
    auto* style = new TbDbTextStyleTableRecord();
    style->setIsShapeFile(true);
    style->setFileName(fileName.c_str());
    TbDbObjectId id;
    if (styles->upgradeOpen() != Kcad::eOk || styles->add(id, style) != Kcad::eOk) {
        delete style;
        return TbDbObjectId();
    }
    style->close();
    return id;
}

int VuvAzaLoadLinetype::GetLinetypeFileContent(
    KvStringA, std::vector<KvStringA>&, std::vector<KvStringA>&, std::vector<KvStringA>&)
{
    return 0;
}
