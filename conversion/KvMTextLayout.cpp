#include "conversion/KvMTextLayout.h"

#include "conversion/KvOdString.h"
#include "database/text/CMtextParse.h"
#include "database/text/TbDbMText.h"
#include "database/text/MTextFragmentOutput.h"
#include "database/text/TbDbMTextImp.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdCharMapper.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Narrow text of a kit text in a code page; characters the code page lacks become "\U+XXXX" escapes.
std::string narrow(const OdString& text, OdCodePageId codePage)
{
    std::string bytes;
    if (!text.isEmpty())
        OdCharMapper::wideToMultiByte(codePage, text.c_str(), text.getLength(), bytes);
    return bytes;
}

OdString wide(const KvStringVariable& text, OdCodePageId codePage)
{
    const char* bytes = text.GetString();
    if (bytes == nullptr || *bytes == '\0')
        return OdString();
    const size_t length = std::char_traits<char>::length(bytes);
    std::wstring out;
    // ASCII without a backslash (which may open a \U+ or \M+ escape) widens to the same
    // characters in every code page: such text skips the code page converter.
    const auto plain = [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\\'; };
    if (std::all_of(bytes, bytes + length, plain))
        out.assign(bytes, bytes + length);
    else
        OdCharMapper::multiByteToWide(codePage, bytes, static_cast<int>(length), out);
    return OdString(out.c_str());
}

// The fragments of a text mostly share their font names: a name is widened again only when it
// differs from the one before.
class WideName {
public:
    explicit WideName(OdCodePageId codePage)
        : m_codePage(codePage)
    {
    }
    const OdString& of(const KvStringVariable& text)
    {
        const char* bytes = text.GetString();
        const std::string_view now = bytes != nullptr ? bytes : "";
        if (!m_known || now != m_bytes) {
            m_bytes.assign(now);
            m_wide = wide(text, m_codePage);
            m_known = true;
        }
        return m_wide;
    }

private:
    OdCodePageId m_codePage;
    bool m_known = false;
    std::string m_bytes;
    OdString m_wide;
};

// The engine colour word of a kit colour.
TbCmColor engineColour(const OdCmEntityColor& colour)
{
    TbCmColor out;
    switch (colour.colorMethod()) {
    case OdCmEntityColor::kByLayer: out.setColorIndex(256); break;
    case OdCmEntityColor::kByBlock: out.setColorIndex(0); break;
    case OdCmEntityColor::kByACI: out.setColorIndex(colour.colorIndex()); break;
    default:
        out.value = 0x03000000u | (uint32_t(colour.red()) << 16) | (uint32_t(colour.green()) << 8) | colour.blue();
        break;
    }
    return out;
}

OdGePoint3d kitPoint(const TbGePoint3d& p) { return OdGePoint3d(p.x, p.y, p.z); }

// The starting fonts and sizes of a kit text style.
bool kitStyle(const OdDbMText& text, OdCodePageId codePage, KvNewText::CTextFragmentStyle& style)
{
    if (text.textStyle().isNull())
        return false;
    OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(text.textStyle().openObject().get());
    if (record.isNull())
        return false;
    style.fontFile = narrow(record->fileName(), codePage);
    style.bigFontFile = narrow(record->bigFontFileName(), codePage);
    OdString typeface;
    record->font(typeface, style.bold, style.italic, style.charset, style.pitchAndFamily);
    style.typeface = narrow(typeface, codePage);
    style.vertical = record->isVertical() ? 1 : 0;
    style.widthFactor = record->xScale();
    style.obliqueAngle = record->obliquingAngle();
    style.height = record->textSize();
    return true;
}

// The code page the kit text is laid out in: its drawing's, else the bridge's.
OdCodePageId layoutCodePage(const OdDbMText& text)
{
    if (text.database() != nullptr && text.database()->getDWGCODEPAGE() != CP_UNDEFINED)
        return text.database()->getDWGCODEPAGE();
    return KvOdStringCodePage::s_cp;
}

// The engine text laid out in place of a kit text: its contents in codePage and its frame, sizes,
// spacing and colour.
void copyText(const OdDbMText& text, OdCodePageId codePage, TbDbMText& own, const char* asciiContents = nullptr)
{
    if (asciiContents != nullptr)
        own.setContents(asciiContents);
    else
        own.setContents(narrow(text.contents(), codePage).c_str());
    const OdGePoint3d location = text.location();
    own.setLocation(TbGePoint3d(location.x, location.y, location.z));
    const OdGeVector3d direction = text.direction();
    own.setDirection(TbGeVector3d(direction.x, direction.y, direction.z));
    own.setRotation(text.rotation());
    own.setWidth(text.width());
    own.setTextHeight(text.textHeight());
    if (TbDbMText::isValidAttachment(text.attachment()))
        own.setAttachment(static_cast<TbDbMText::AttachmentPoint>(text.attachment()));
    if (TbDbMText::isValidFlowDirection(text.flowDirection()))
        own.setFlowDirection(static_cast<TbDbMText::FlowDirection>(text.flowDirection()));
    if (TbDbMText::isValidLineSpacingStyle(text.lineSpacingStyle()))
        own.setLineSpacingStyle(static_cast<TbDb::LineSpacingStyle>(text.lineSpacingStyle()));
    own.setLineSpacingFactor(text.lineSpacingFactor());
    const OdGeVector3d normal = text.normal();
    own.setNormal(TbGeVector3d(normal.x, normal.y, normal.z));
    own.setColor(engineColour(text.entityColor()));
}

// The kit fragment of a record, all but its texts and names: place, sizes, colour, decorations.
void fillLook(const TbDbMTextFragment& record, bool vertical, OdDbMTextFragment& fragment)
{
    fragment.location = kitPoint(record.location);
    fragment.capsHeight = record.height;
    fragment.widthFactor = record.widthFactor;
    fragment.obliqueAngle = record.obliqueAngle;
    fragment.color = KvMTextLayout::KitColour(record.color);
    fragment.underlined = (record.flags & TbDbMTextFragment::kUnderlined) != 0;
    fragment.overlined = (record.flags & TbDbMTextFragment::kOverlined) != 0;
    fragment.bold = (record.flags & TbDbMTextFragment::kBold) != 0;
    fragment.italic = (record.flags & TbDbMTextFragment::kItalic) != 0;
    fragment.vertical = vertical;
    if (record.decorationPoints != nullptr) {
        const TbDbMTextFragment::DecorationPoints& points = *record.decorationPoints;
        fragment.underPoints[0] = kitPoint(points[0]);
        fragment.underPoints[1] = kitPoint(points[1]);
        fragment.overPoints[0] = kitPoint(points[2]);
        fragment.overPoints[1] = kitPoint(points[3]);
    }
}

// Whether the bytes widen to the same characters in every code page and narrow back to themselves:
// ASCII without a backslash (which may open a \U+ or \M+ escape).
bool keepsItsBytes(const KvStringVariable& text)
{
    const char* bytes = text.Buffer();
    if (bytes == nullptr)
        return true;
    for (; *bytes != '\0'; ++bytes) {
        if (static_cast<unsigned char>(*bytes) >= 0x80 || *bytes == '\\')
            return false;
    }
    return true;
}

// Gives text the bytes a kit fragment's text, widened from codePage, narrows to in the bridge's code
// page (KvOdString).
void toBridgeCodePage(KvStringVariable& text, OdCodePageId codePage)
{
    if (keepsItsBytes(text))
        return;
    const KvOdString bytes(wide(text, codePage));
    text.SetString(bytes.c_str());
}

// Hands each record of the layout, its texts and names in the bridge's code page, to a sink as it
// is laid out.
class RecordOutput : public KvNewText::MTextFragmentOutput {
public:
    RecordOutput(TbDbMText* own, OdCodePageId codePage, KvMTextLayout::RecordSink sink, void* param)
        : MTextFragmentOutput(own)
        , m_codePage(codePage)
        , m_sink(sink)
        , m_param(param)
    {
    }

    void outputFragment(TbDbMTextFragment&& record) override
    {
        toBridgeCodePage(record.text, m_codePage);
        toBridgeCodePage(record.fontFile, m_codePage);
        toBridgeCodePage(record.bigFontFile, m_codePage);
        toBridgeCodePage(record.typeface, m_codePage);
        m_sink(std::move(record), m_param);
    }

private:
    OdCodePageId m_codePage;
    KvMTextLayout::RecordSink m_sink;
    void* m_param;
};

} // namespace

OdCmEntityColor KvMTextLayout::KitColour(const TbCmColor& colour)
{
    OdCmEntityColor out;
    switch (colour.value >> 24) {
    case 1: out.setColorIndex(256); break;
    case 2: out.setColorIndex(0); break;
    default:
        out.setRGB(uint8_t(colour.value >> 16), uint8_t(colour.value >> 8), uint8_t(colour.value));
        break;
    }
    return out;
}

OdResult KvMTextLayout::Layout(const OdDbMText& text, OdGiWorldDraw*, OdDbMTextEnum emit, void* param)
{
    const OdCodePageId codePage = layoutCodePage(text);
    TbDbMText own;
    copyText(text, codePage, own);

    KvNewText::CTextFragmentStyle style;
    const bool styled = kitStyle(text, codePage, style);
    KvNewText::CMtextParse::Do(&own, codePage, styled ? &style : nullptr);
    // Laid out top to bottom, the fragments are drawn so: a character under the one before.
    const bool vertical = KvNewText::CMtextParse::LaysOutVertically(own.flowDirection(), style);

    WideName font(codePage);
    WideName bigFont(codePage);
    WideName typeface(codePage);
    for (const TbDbMTextFragment& record : own.mtextImp()->fragments()) {
        OdDbMTextFragment fragment;
        fillLook(record, vertical, fragment);
        fragment.text = wide(record.text, codePage);
        fragment.font = font.of(record.fontFile);
        fragment.bigfont = bigFont.of(record.bigFontFile);
        fragment.fontname = typeface.of(record.typeface);
        if (emit == nullptr || emit(&fragment, param) == 0)
            break;
    }
    return eOk;
}

void KvMTextLayout::LayOutRecords(const OdDbMText& text, RecordSink sink, void* param, const char* asciiContents)
{
    const OdCodePageId codePage = layoutCodePage(text);
    TbDbMText own;
    copyText(text, codePage, own, asciiContents);

    KvNewText::CTextFragmentStyle style;
    const bool styled = kitStyle(text, codePage, style);
    RecordOutput output(&own, codePage, sink, param);
    KvNewText::CMtextParse::DoImp(output, &own, codePage, styled ? &style : nullptr);
}

bool KvMTextLayout::Installed() { return OdDbMText::layoutHook() == &KvMTextLayout::Layout; }

void KvMTextLayout::Install() { OdDbMText::setLayoutHook(&KvMTextLayout::Layout); }

void KvMTextLayout::Remove() { OdDbMText::setLayoutHook(nullptr); }
