#include "conversion/CreatorOdDbMText.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvMTextLayout.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/TbCmColor.h"
#include "database/text/TbDbMText.h"
#include "foundation/KvFloat.h"
#include "kit/db/OdDbAnnotativeObjectPE.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMTextFragment.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdError_NotThatKindOfClass.h"

#include <algorithm>
#include <cctype>
#include <cmath>

double CreatorOdDbMText::s_dGetTextFragWidthScale = 1.0;
const char* CreatorOdDbMText::s_dGetTextFragRelpaceTextStyle = nullptr;
const char* CreatorOdDbMText::s_dGetTextFragRelpaceTextStyleSrc = nullptr;
CreatorOdDbMText::FontFixFunction CreatorOdDbMText::s_fontFix = nullptr;

namespace {

// Texts up to this many characters (or UTF-8 bytes examined) keep the kit's layout when ASCII.
constexpr int kShortText = 159;

// Runs the installed font fix-up at its start and its end, and keeps the fragment statics at their
// resting values around the explosion.
class FontFixScope {
public:
    explicit FontFixScope(CreatorOdDbMText::FontFixFunction function)
        : m_function(function)
    {
        reset();
        if (m_function != nullptr)
            m_function();
    }
    ~FontFixScope()
    {
        reset();
        if (m_function != nullptr)
            m_function();
    }
    FontFixScope(const FontFixScope&) = delete;
    FontFixScope& operator=(const FontFixScope&) = delete;

private:
    static void reset()
    {
        CreatorOdDbMText::s_dGetTextFragWidthScale = 1.0;
        CreatorOdDbMText::s_dGetTextFragRelpaceTextStyle = nullptr;
        CreatorOdDbMText::s_dGetTextFragRelpaceTextStyleSrc = nullptr;
    }

    CreatorOdDbMText::FontFixFunction m_function;
};

// The characters after the last full stop of a file name, lower-cased; empty without one.
std::string extensionOf(const OdString& fileName)
{
    const KvOdString name(fileName);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Contents the engine lays out better than the kit's fragments: long, or not ASCII near the start.
bool isLongOrWide(const OdString& contents)
{
    if (contents.getLength() > kShortText)
        return true;
    OdAnsiCharArray utf8;
    OdCharMapper::unicodeToUtf8(contents.c_str(), contents.getLength(), utf8);
    const unsigned examined = std::min<unsigned>(utf8.length(), kShortText);
    for (unsigned i = 0; i < examined; ++i) {
        if (static_cast<unsigned char>(utf8[i]) >= 0x80)
            return true;
    }
    return false;
}

bool isPlusZ(const OdGeVector3d& normal)
{
    return std::fabs(normal.x) <= 1e-5 && std::fabs(normal.y) <= 1e-5 && std::fabs(normal.z - 1.0) <= 1e-5;
}

// The engine colour of a fragment's colour word: the channels kept, the method by the kit's.
TbCmColor fragmentColour(const OdCmEntityColor& colour)
{
    TbCmColor out;
    out.alpha = 255;
    uint32_t method = 3;
    switch (colour.colorMethod()) {
    case OdCmEntityColor::kByLayer:
        method = 1;
        break;
    case OdCmEntityColor::kByBlock:
        method = 2;
        break;
    case OdCmEntityColor::kForeground:
        method = 6;
        break;
    case OdCmEntityColor::kNone:
        method = 9;
        break;
    default:
        break;
    }
    out.value = (method << 24) | (uint32_t(colour.red()) << 16) | (uint32_t(colour.green()) << 8) | colour.blue();
    if (colour.colorMethod() == OdCmEntityColor::kByACI)
        out.setColorIndex(colour.colorIndex());
    return out;
}

TbGePoint3d ownPoint(const OdGePoint3d& point)
{
    return TbGePoint3d(point.x, point.y, point.z);
}

} // namespace

void CreatorOdDbMText::SetFontFixFunction(FontFixFunction function)
{
    s_fontFix = function;
}

namespace {

// The engine fragment of a kit fragment, all but its text and names.
void fillFragment(const OdDbMTextFragment& fragment, TbDbMTextFragment& out)
{
    out.location = ownPoint(fragment.location);
    // The kit's fragments run along the text's own direction.
    out.direction[0] = 1.0f;
    out.height = KvNarrowToFloat(fragment.capsHeight);
    out.widthFactor = KvNarrowToFloat(fragment.widthFactor * CreatorOdDbMText::s_dGetTextFragWidthScale);
    out.obliqueAngle = KvNarrowToFloat(fragment.obliqueAngle);
    out.color = fragmentColour(fragment.color);
    if (fragment.stackTop)
        out.flags |= TbDbMTextFragment::kStackTop;
    if (fragment.stackBottom)
        out.flags |= TbDbMTextFragment::kStackBottom;
    if (fragment.underlined)
        out.flags |= TbDbMTextFragment::kUnderlined;
    if (fragment.overlined)
        out.flags |= TbDbMTextFragment::kOverlined;
    if (fragment.bold)
        out.flags |= TbDbMTextFragment::kBold;
    if (fragment.italic)
        out.flags |= TbDbMTextFragment::kItalic;
    if (out.hasDecorationLine())
        out.setDecorationPoints({ ownPoint(fragment.underPoints[0]), ownPoint(fragment.underPoints[1]),
            ownPoint(fragment.overPoints[0]), ownPoint(fragment.overPoints[1]) });
}

// A record of the engine's layout of a kit text, made into what GetTextFrag makes of the kit fragment
// Layout hands out for it, and appended to the engine text implementation param: the record keeps
// its place, text and names, its sizes pass through the kit fragment's doubles, the stack flags the
// kit fragment lacks are dropped.
void takeRecord(TbDbMTextFragment&& record, void* param)
{
    record.direction[0] = 1.0f;
    record.direction[1] = 0.0f;
    record.direction[2] = 0.0f;
    record.height = KvNarrowToFloat(static_cast<double>(record.height));
    record.widthFactor
        = KvNarrowToFloat(static_cast<double>(record.widthFactor) * CreatorOdDbMText::s_dGetTextFragWidthScale);
    record.obliqueAngle = KvNarrowToFloat(static_cast<double>(record.obliqueAngle));
    record.color = fragmentColour(KvMTextLayout::KitColour(record.color));
    record.flags &= TbDbMTextFragment::kUnderlined | TbDbMTextFragment::kOverlined | TbDbMTextFragment::kBold
        | TbDbMTextFragment::kItalic;
    if (!record.hasDecorationLine())
        record.decorationPoints.reset();
    else if (record.decorationPoints == nullptr)
        record.setDecorationPoints({});
    static_cast<TbDbMTextImp*>(param)->AddTextFragment(std::move(record));
}

// Whether the kit text is ASCII: its narrow text is then the same bytes in every code page (a
// character a code page lacks narrows to an ASCII escape, which another code page may not need).
bool isAscii(const OdString& text)
{
    const OdChar* characters = text.c_str();
    return std::all_of(characters, characters + text.getLength(),
        [](OdChar c) { return static_cast<unsigned long>(c) < 0x80; });
}

// Lays the kit text out into the engine text's fragments: directly when the engine's layout is the
// kit's (the same fragments without the round trip through kit text; asciiContents, when given, are
// the text's ASCII contents, narrowed already), else through the kit's explosion. A layout that
// throws leaves the text without fragments either way: the kit's explosion hands none before its
// layout is done.
void explodeInto(const OdDbMText& text, const char* asciiContents, TbDbMTextImp& out)
{
    if (!KvMTextLayout::Installed()) {
        text.explodeFragments(&CreatorOdDbMText::GetTextFrag, &out, nullptr);
        return;
    }
    try {
        KvMTextLayout::LayOutRecords(text, &takeRecord, &out, asciiContents);
    } catch (...) {
        out.clearFragments();
        throw;
    }
}

} // namespace

int CreatorOdDbMText::GetTextFrag(OdDbMTextFragment* fragment, void* param)
{
    if (fragment == nullptr || param == nullptr)
        return 1;
    TbDbMTextFragment out;
    fillFragment(*fragment, out);
    out.text.SetString(KvOdString(fragment->text).c_str());
    out.fontFile.SetString(KvOdString(fragment->font).c_str());
    out.bigFontFile.SetString(KvOdString(fragment->bigfont).c_str());
    out.typeface.SetString(KvOdString(fragment->fontname).c_str());
    static_cast<TbDbMTextImp*>(param)->AddTextFragment(std::move(out));
    return 1;
}

TbDbEntity* CreatorOdDbMText::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbMTextPtr text = OdDbMTextPtr(source);
    auto* out = new TbDbMText();
    out->setWidth(text->width());
    out->setTextHeight(text->textHeight());
    if ((text->backgroundFlags() & (OdDbMText::kBackgroundFill | OdDbMText::kTextFrame)) != 0)
        KvConversionReport::Failure("text backgrounds dropped", KvConversionReport::Name(source),
            "the engine's multiline text keeps no background fill or text frame");

    const OdString kitContents = text->contents();
    const KvOdString contents(kitContents);
    bool ownLayout = false;
    {
        FontFixScope fontFix(s_fontFix);
        try {
            OdDbTextStyleTableRecordPtr style = text->textStyle().safeOpenObject();
            if (extensionOf(style->fileName()) == "ttc") {
                // An exception while the contents are examined leaves the engine layout chosen.
                ownLayout = true;
                ownLayout = isLongOrWide(text->contents()) && isPlusZ(text->normal());
            }
            if (!ownLayout) {
                text->upgradeOpen();
                text->setWidth(out->width() * 1.2);
                explodeInto(*text, isAscii(kitContents) ? contents.c_str() : nullptr, *out->mtextImp());
                out->mtextImp()->fitFragments();
            }
        } catch (...) {
            // With the engine layout chosen nothing is lost: the text lays its contents out itself.
            if (!ownLayout) {
                KvConversionReport::Caught("multiline text layout",
                    KvConversionReport::Name(source)
                        + ": the kit's layout failed, the text keeps the fragments it got so far");
            }
        }
    }

    out->setLocation(TbGePoint3d(text->location().x, text->location().y, text->location().z));
    const OdGeVector3d direction = text->direction();
    out->setDirection(TbGeVector3d(direction.x, direction.y, direction.z));
    out->setRotation(text->rotation());
    out->setAttachment(static_cast<TbDbMText::AttachmentPoint>(text->attachment()));
    out->setFlowDirection(static_cast<TbDbMText::FlowDirection>(text->flowDirection()));
    out->setContents(contents.c_str());
    out->setLineSpacingFactor(text->lineSpacingFactor());
    out->setLineSpacingStyle(static_cast<TbDb::LineSpacingStyle>(text->lineSpacingStyle()));

    KvOptDatabase* context = GetOptDatabase();
    if (context != nullptr) {
        auto found = context->m_textStylesOd2Tb.find(text->textStyle());
        if (found != context->m_textStylesOd2Tb.end() && !found->second.isNull())
            out->setTextStyle(found->second);
    }

    const OdGeVector3d normal = text->normal();
    KvEntityProp(out, source, target, TbGeVector3d(normal.x, normal.y, normal.z), false, nullptr, false);

    // A text the kit's layout gave no fragment (none installed, or it failed at once) would arrive
    // empty: the engine lays it out instead.
    if (ownLayout || out->mtextImp()->fragments().empty())
        out->reCompute();
    return out;
}

OdDbEntityPtr CreatorOdDbMText::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbMTextPtr out = OdDbMText::createObject();
    auto* text = static_cast<TbDbMText*>(source);
    KvOptDatabase* context = GetOptDatabase();
    out->setDatabaseDefaults(context != nullptr ? context->GetOdDatabase() : nullptr, false);

    const TbGePoint3d location = text->location();
    out->setLocation(OdGePoint3d(location.x, location.y, location.z));
    out->setRotation(text->rotation());
    const TbGeVector3d direction = text->direction();
    out->setDirection(OdGeVector3d(direction.x, direction.y, direction.z));

    const double height = text->textHeight();
    out->setTextHeight(std::fabs(height) <= 1e-10 ? 1e-9 : height);
    const double width = text->width();
    out->setWidth(std::fabs(width) <= 1e-10 ? 1e-9 : width);
    const double spacing = text->lineSpacingFactor();
    out->setLineSpacingFactor(spacing >= 0.25 && spacing <= 4.0 ? spacing : 1.0);
    const int attachment = text->attachment();
    if (attachment >= 1 && attachment <= 9)
        out->setAttachment(static_cast<OdDbMText::AttachmentPoint>(attachment));
    const int flow = text->flowDirection();
    if (flow >= OdDbMText::kLtoR && flow <= OdDbMText::kByStyle)
        out->setFlowDirection(static_cast<OdDbMText::FlowDirection>(flow));
    const int spacingStyle = text->lineSpacingStyle();
    if (spacingStyle == OdDb::kAtLeast || spacingStyle == OdDb::kExactly)
        out->setLineSpacingStyle(static_cast<OdDb::LineSpacingStyle>(spacingStyle));
    out->setContents(OdString(text->contents().c_str(), KvOdStringCodePage::s_cp));

    if (context != nullptr) {
        auto found = context->m_textStylesTb2Od.find(text->textStyle());
        if (found != context->m_textStylesTb2Od.end() && !found->second.isNull())
            out->setTextStyle(found->second);
    }
    const TbGeVector3d normal = text->normal();
    out->setNormal(OdGeVector3d(normal.x, normal.y, normal.z));

    if (text->isAnnotativeByXdata()) {
        OdDbAnnotativeObjectPEPtr annotative = OdDbAnnotativeObjectPE::cast(out.get());
        if (annotative.isNull())
            throw OdError_NotThatKindOfClass(out->isA(), OdDbAnnotativeObjectPE::desc());
        annotative->setAnnotative(out, true);
    }

    OdEntityProp(source, out, target, true, true);
    return out;
}
