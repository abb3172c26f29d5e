#include "database/text/TbDbMTextImp.h"

#include "database/core/KvFilerStatus.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/TbDbDatabase.h"
#include "database/text/CMtextParse.h"
#include "database/text/TbDbMText.h"
#include "foundation/KvFloat.h"
#include "geometry/facade/TbGeVector3d.h"

#include <string>
#include <utility>

namespace {

// Bits of the packed flag byte of the web drawing file.
constexpr uint8_t kPackedStackTop = 0x01;
constexpr uint8_t kPackedStackBottom = 0x02;
constexpr uint8_t kPackedUnderline = 0x04;
constexpr uint8_t kPackedOverline = 0x08;
constexpr uint8_t kPackedBold = 0x10;
constexpr uint8_t kPackedItalic = 0x20;

// The record flags and their packed bits, in bit order.
constexpr std::pair<uint8_t, uint8_t> kPacking[] = {
    { TbDbMTextFragment::kStackTop, kPackedStackTop },
    { TbDbMTextFragment::kStackBottom, kPackedStackBottom },
    { TbDbMTextFragment::kUnderlined, kPackedUnderline },
    { TbDbMTextFragment::kOverlined, kPackedOverline },
    { TbDbMTextFragment::kBold, kPackedBold },
    { TbDbMTextFragment::kItalic, kPackedItalic },
};

// The flags the copy filers carry as separate 8-bit values, in filing order; bold and italic follow
// later as booleans.
constexpr uint8_t kSeparateFlags[] = { TbDbMTextFragment::kStackTop, TbDbMTextFragment::kStackBottom,
    TbDbMTextFragment::kUnderlined, TbDbMTextFragment::kOverlined };

// The fewest bytes a fragment takes in a web drawing file: six points of two 4-byte reals, two
// vectors of three, four more reals, four empty strings (their 2-byte counts), the colour word and
// the flag byte.
constexpr uint64_t kMinFragmentBytes = 6 * 8 + 2 * 12 + 4 * 4 + 4 * 2 + 4 + 1;

constexpr Kcad::ErrorStatus kBadRecord = Kcad::eBadStoredData;

// Whether a filer of this type carries the fragments; the web drawing file packs their flags.
bool filesFragments(TbDb::FilerType type)
{
    return type == TbDb::kWebFileFiler || type == TbDb::kCopyFiler || type == TbDb::kDeepCloneFiler
        || static_cast<int>(type) == 11;
}

TbGeVector3d widened(const float (&v)[3])
{
    return TbGeVector3d(v[0], v[1], v[2]);
}

void narrowInto(const TbGeVector3d& v, float (&out)[3])
{
    out[0] = KvNarrowToFloat(v.x);
    out[1] = KvNarrowToFloat(v.y);
    out[2] = KvNarrowToFloat(v.z);
}

Kcad::ErrorStatus writeFragment(TbDbDwgFiler* filer, const TbDbMTextFragment& fragment)
{
    const bool web = filer->filerType() == TbDb::kWebFileFiler;
    KvFilerStatus status;
    status << filer->writePoint3d(fragment.location) << filer->writeVector3d(TbGeVector3d(0, 0, 0))
           << filer->writeVector3d(widened(fragment.direction)) << filer->writeStringVar(fragment.text)
           << filer->writeStringVar(fragment.fontFile) << filer->writeStringVar(fragment.bigFontFile)
           << filer->writePoint3d(TbGePoint3d(0, 0, 0)) << filer->writeReal(fragment.height)
           << filer->writeReal(fragment.widthFactor) << filer->writeReal(fragment.obliqueAngle)
           << filer->writeReal(1.0) << filer->writeColor(fragment.color);
    if (!web) {
        for (uint8_t flag : kSeparateFlags)
            status << filer->writeInt8((fragment.flags & flag) != 0 ? 1 : 0);
    }
    for (int i = 0; i < 4; ++i)
        status << filer->writePoint3d(
            fragment.decorationPoints != nullptr ? (*fragment.decorationPoints)[i] : TbGePoint3d(0, 0, 0));
    status << filer->writeStringVar(fragment.typeface);
    if (web) {
        uint8_t packed = 0;
        for (const auto& [flag, bit] : kPacking) {
            if ((fragment.flags & flag) != 0)
                packed |= bit;
        }
        status << filer->writeInt8(static_cast<signed char>(packed));
    } else {
        status << filer->writeBoolean((fragment.flags & TbDbMTextFragment::kBold) != 0)
               << filer->writeBoolean((fragment.flags & TbDbMTextFragment::kItalic) != 0);
    }
    return status;
}

Kcad::ErrorStatus readReal(TbDbDwgFiler* filer, float& out)
{
    double value = 0.0;
    const Kcad::ErrorStatus status = filer->readReal(&value);
    if (status == Kcad::eOk)
        out = KvNarrowToFloat(value);
    return status;
}

Kcad::ErrorStatus readFragment(TbDbDwgFiler* filer, TbDbMTextFragment& fragment)
{
    const bool web = filer->filerType() == TbDb::kWebFileFiler;
    TbGeVector3d placeholderVector;
    TbGeVector3d direction;
    TbGePoint3d placeholderPoint;
    float one = 1.0f;
    KvFilerStatus status;
    status << filer->readPoint3d(&fragment.location) << filer->readVector3d(&placeholderVector)
           << filer->readVector3d(&direction) << filer->readStringVar(fragment.text)
           << filer->readStringVar(fragment.fontFile) << filer->readStringVar(fragment.bigFontFile)
           << filer->readPoint3d(&placeholderPoint) << readReal(filer, fragment.height)
           << readReal(filer, fragment.widthFactor) << readReal(filer, fragment.obliqueAngle) << readReal(filer, one)
           << filer->readColor(fragment.color);
    narrowInto(direction, fragment.direction);
    fragment.flags = 0;
    if (!web) {
        for (uint8_t flag : kSeparateFlags) {
            signed char value = 0;
            status << filer->readInt8(&value);
            if (value != 0)
                fragment.flags |= flag;
        }
    }
    TbDbMTextFragment::DecorationPoints points;
    for (TbGePoint3d& point : points)
        status << filer->readPoint3d(&point);
    status << filer->readStringVar(fragment.typeface);
    if (web) {
        signed char packed = 0;
        status << filer->readInt8(&packed);
        for (const auto& [flag, bit] : kPacking) {
            if ((static_cast<uint8_t>(packed) & bit) != 0)
                fragment.flags |= flag;
        }
    } else {
        bool bold = false;
        bool italic = false;
        status << filer->readBoolean(&bold) << filer->readBoolean(&italic);
        if (bold)
            fragment.flags |= TbDbMTextFragment::kBold;
        if (italic)
            fragment.flags |= TbDbMTextFragment::kItalic;
    }
    if (fragment.hasDecorationLine())
        fragment.setDecorationPoints(points);
    return status;
}

// The fragment texts, each without its leading and trailing spaces, joined.
std::string trimmedText(const std::vector<TbDbMTextFragment>& fragments)
{
    std::string joined;
    for (const TbDbMTextFragment& fragment : fragments) {
        const std::string text = fragment.text.GetString();
        const size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        joined += text.substr(first, text.find_last_not_of(' ') - first + 1);
    }
    return joined;
}

} // namespace

TbDbMTextImp::TbDbMTextImp(TbDbMText* text)
    : TbDbEntityImpODDrawing(text)
{
    SetIsUpTextFragment(true);
}

TbDbMTextImp::~TbDbMTextImp() = default;

void TbDbMTextImp::AddTextFragment(const TbDbMTextFragment& fragment)
{
    m_fragments.push_back(fragment);
}

void TbDbMTextImp::AddTextFragment(TbDbMTextFragment&& fragment)
{
    m_fragments.push_back(std::move(fragment));
}

TbGePoint3d TbDbMTextImp::getOCSPostion() const
{
    return m_fragments.empty() ? m_location : m_fragments.front().location;
}

bool TbDbMTextImp::compareContent(TbDbMText* other) const
{
    if (other == nullptr)
        return true;
    return trimmedText(m_fragments) != trimmedText(other->mtextImp()->fragments());
}

Kcad::ErrorStatus TbDbMTextImp::dwgOutFields(TbDbDwgFiler* filer) const
{
    KvFilerStatus status;
    status << filer->writePoint3d(m_location) << filer->writeVector3d(widened(m_direction))
           << filer->writeReal(m_rotation) << filer->writeReal(m_width) << filer->writeReal(m_textHeight)
           << filer->writeInt8(m_attachment) << filer->writeInt8(m_flowDirection) << filer->writeStringVar(m_contents)
           << filer->writeReal(m_lineSpacingFactor) << filer->writeInt8(m_lineSpacingStyle);
    if (!status.ok() || !filesFragments(filer->filerType()))
        return status;
    // A count the record cannot hold would desynchronise every later field.
    if (m_fragments.size() > kMaxFragments)
        return Kcad::eInvalidInput;
    status << filer->writeInt16(static_cast<short>(m_fragments.size()));
    for (const TbDbMTextFragment& fragment : m_fragments) {
        if (!status.ok())
            break;
        status << writeFragment(filer, fragment);
    }
    return status;
}

Kcad::ErrorStatus TbDbMTextImp::dwgInFields(TbDbDwgFiler* filer)
{
    TbGePoint3d location;
    TbGeVector3d direction;
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float spacingFactor = 0.0f;
    signed char attachment = 0;
    signed char flowDirection = 0;
    signed char spacingStyle = 0;
    KvStringVariable contents;
    KvFilerStatus status;
    status << filer->readPoint3d(&location) << filer->readVector3d(&direction) << readReal(filer, rotation)
           << readReal(filer, width) << readReal(filer, height) << filer->readInt8(&attachment)
           << filer->readInt8(&flowDirection) << filer->readStringVar(contents) << readReal(filer, spacingFactor)
           << filer->readInt8(&spacingStyle);
    if (!status.ok())
        return status;
    if (!TbDbMText::isValidAttachment(attachment) || !TbDbMText::isValidFlowDirection(flowDirection)
        || !TbDbMText::isValidLineSpacingStyle(spacingStyle))
        return kBadRecord;
    m_location = location;
    narrowInto(direction, m_direction);
    m_rotation = rotation;
    m_width = width;
    m_textHeight = height;
    m_attachment = attachment;
    m_flowDirection = flowDirection;
    m_contents = contents;
    m_lineSpacingFactor = spacingFactor;
    m_lineSpacingStyle = spacingStyle;
    if (!filesFragments(filer->filerType()))
        return Kcad::eOk;

    short count = 0;
    if (status << filer->readInt16(&count); !status.ok())
        return status;
    if (count < 0 || static_cast<uint64_t>(count) > filer->GetBytesLeft() / kMinFragmentBytes)
        return kBadRecord;
    std::vector<TbDbMTextFragment> read;
    for (short i = 0; i < count && status.ok(); ++i) {
        read.emplace_back();
        status << readFragment(filer, read.back());
    }
    if (status.ok())
        m_fragments.swap(read);
    return status;
}

bool TbDbMTextImp::ModifyMtextColor(const KvStringA& in, KvStringA& out)
{
    return KvNewText::CMtextParse::ModifyMtextColor(in, out);
}

void TbDbMTextImp::RecomputeMText(TbDbMText* entity, int codePage)
{
    clearFragments();
    if (codePage == 0) {
        TbDbDatabase* database = entity != nullptr ? entity->database() : nullptr;
        codePage = database != nullptr ? database->getCodePage() : CCharCodePage::s_instance.m_defaultCodePage;
    }
    if (entity != nullptr)
        KvNewText::CMtextParse::Do(entity, codePage);
    SetIsUpTextFragment(false);
}
