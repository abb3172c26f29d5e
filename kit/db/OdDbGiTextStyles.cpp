#include "kit/db/OdDbGiTextStyles.h"

#include "kit/db/OdDbDatabaseImpl.h"
#include "kit/db/OdDbShapeFile.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdRxClass.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Appends a number of up to 64 bits as four 16-bit units: numbers take a fixed width after the
// texts, so that no two looks share a key.
void appendBits(std::wstring& key, std::uint64_t bits)
{
    for (int shift = 0; shift < 64; shift += 16)
        key.push_back(static_cast<wchar_t>((bits >> shift) & 0xffffu));
}

// A key of every field of a look; doubles by their bits. Texts draw their fragments through it each
// time they are drawn, so it is built without formatting numbers.
std::wstring lookKey(const OdGiTextStyle& style)
{
    thread_local OdString typeface;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitch = 0;
    style.font(typeface, bold, italic, charset, pitch);
    const OdString* const texts[] = { &style.fileName(), &style.bigFontFileName(), &typeface, &style.styleName() };
    std::wstring key;
    std::size_t length = 0;
    for (const OdString* text : texts)
        length += static_cast<std::size_t>(text->getLength()) + 1;
    key.reserve(length + 4 * 6 + 1);
    for (const OdString* text : texts) {
        key.append(text->c_str());
        key.push_back(L'\x1');
    }
    for (double value : { style.textSize(), style.xScale(), style.obliquingAngle(), style.trackingPercent() }) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        appendBits(key, bits);
    }
    appendBits(key, static_cast<std::uint32_t>(charset));
    appendBits(key, static_cast<std::uint32_t>(pitch));
    const bool flags[] = { bold, italic, style.isShape(), style.isVertical(), style.isBackward(), style.isUpsideDown(),
        style.isUnderlined(), style.isOverlined(), style.isStriked() };
    wchar_t mask = 0;
    for (std::size_t i = 0; i < sizeof flags / sizeof flags[0]; ++i)
        if (flags[i])
            mask = static_cast<wchar_t>(mask | (1u << i));
    key.push_back(mask);
    return key;
}

void loadRecord(OdGiTextStyle& style, const OdDbTextStyleTableRecord& record)
{
    OdString typeface;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitch = 0;
    record.font(typeface, bold, italic, charset, pitch);
    style = OdGiTextStyle();
    style.setFont(typeface, bold, italic, charset, pitch);
    style.setFileName(record.fileName());
    style.setBigFontFileName(record.bigFontFileName());
    style.setStyleName(record.getName());
    style.setShape(record.isShapeFile());
    style.setTextSize(record.textSize());
    style.setXScale(record.xScale());
    style.setObliquingAngle(record.obliquingAngle());
    style.setVertical(record.isVertical());
    style.setBackward(record.isBackwards());
    style.setUpsideDown(record.isUpsideDown());
}

OdDbGiTextStyles& threadStyles()
{
    thread_local OdDbGiTextStyles styles;
    return styles;
}

} // namespace

OdDbGiTextStyles::OdDbGiTextStyles() = default;
OdDbGiTextStyles::~OdDbGiTextStyles() = default;

OdGiTextStyle& OdDbGiTextStyles::forRecord(OdDbStub* record)
{
    std::unique_ptr<OdGiTextStyle>& style = m_records[record];
    if (!style)
        style = std::make_unique<OdGiTextStyle>();
    const OdDbObjectId id(record);
    OdDbTextStyleTableRecordPtr object = OdDbTextStyleTableRecord::cast(id.openObject(OdDb::kForRead, true).get());
    if (!object.isNull())
        loadRecord(*style, *object);
    return *style;
}

const OdGiTextStyle& OdDbGiTextStyles::intern(const OdGiTextStyle& style)
{
    std::unique_ptr<OdGiTextStyle>& stored = m_looks[lookKey(style)];
    if (!stored)
        stored = std::make_unique<OdGiTextStyle>(style);
    return *stored;
}

const std::map<std::wstring, int>& OdDbGiTextStyles::shapeNumbers(const OdString& path)
{
    auto [entry, added] = m_shapeFiles.try_emplace(path.str());
    if (added)
        entry->second = OdDbShapeFile::numbersOfFile(path);
    return entry->second;
}

OdGiTextStyle& odDbGiTextStyle(OdDbObjectId styleId)
{
    OdDbDatabase* database = styleId.database();
    OdRxClass* cls = styleId.objectClass();
    if (database != nullptr && cls != nullptr && cls->isDerivedFrom(OdDbTextStyleTableRecord::desc()))
        return database->impl().giTextStyles.forRecord(styleId);
    thread_local OdGiTextStyle fallback;
    fallback = OdGiTextStyle();
    fallback.setFileName(OdString(L"txt"));
    fallback.setStyleName(OdString(L"Standard"));
    return fallback;
}

const OdGiTextStyle& odDbGiInternTextStyle(OdDbDatabase* database, const OdGiTextStyle& style)
{
    return database != nullptr ? database->impl().giTextStyles.intern(style) : threadStyles().intern(style);
}
