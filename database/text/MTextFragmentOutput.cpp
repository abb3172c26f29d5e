#include "database/text/MTextFragmentOutput.h"

#include "database/text/TbDbMText.h"
#include "database/text/TbDbMTextFragment.h"
#include "database/text/TbDbMTextImp.h"
#include "foundation/KvIconv.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cstdint>
#include <string>
#include <utility>

namespace KvNewText {

MTextFragmentOutput::MTextFragmentOutput(TbDbMText* mtext)
    : mtext(mtext)
    , codePage(CCharCodePage::s_instance.m_defaultCodePage)
{
}

MTextFragmentOutput::~MTextFragmentOutput() = default;

void MTextFragmentOutput::SetEntMat(const TbGeMatrix3d& m)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            entityMatrix.entry[r][c] = m.entry[r][c];
    }
}

int MTextFragmentOutput::outputMtextFragment(
    double (&position)[3], CTextFragmentStyle& style, const wchar_t* text, double (&lower)[3], double (&upper)[3])
{
    const TbGePoint3d origin(
        style.position[0] + position[0], style.position[1] + position[1], style.position[2] + position[2]);
    TbDbMTextFragment::DecorationPoints lines = {
        TbGePoint3d(origin.x, origin.y + lower[1], origin.z),
        TbGePoint3d(origin.x + lower[0], origin.y + lower[1], origin.z),
        TbGePoint3d(origin.x, origin.y + upper[1], origin.z),
        TbGePoint3d(origin.x + upper[0], origin.y + upper[1], origin.z),
    };
    TbDbMTextFragment record;
    std::string bytes;
    if (text != nullptr && *text != L'\0') {
        // ASCII is the same bytes in every code page.
        const wchar_t* end = text;
        while (*end != L'\0' && static_cast<uint32_t>(*end) < 0x80)
            ++end;
        if (*end == L'\0')
            bytes.assign(text, end);
        else
            KvIconv::wideCharToMultiByte(std::wstring(text), bytes, style.codePage);
    }
    if (!bytes.empty())
        record.text.SetString(bytes.c_str());
    const bool typefaceIsFile = !style.typeface.empty() && style.typeface == style.fontFile;
    if (!typefaceIsFile && !style.fontFile.empty())
        record.fontFile.SetString(style.fontFile.c_str());
    if (!style.bigFontFile.empty())
        record.bigFontFile.SetString(style.bigFontFile.c_str());
    if (!style.typeface.empty())
        record.typeface.SetString(style.typeface.c_str());
    record.height = static_cast<float>(style.height);
    record.widthFactor = static_cast<float>(style.widthFactor);
    record.obliqueAngle = static_cast<float>(style.obliqueAngle);
    // The record's direction is relative to the text's rotation: the zero vector turned by the run's
    // rotation, which stays zero (a run without rotation, as the parser makes them, needs no turn).
    if (style.rotation != 0.0) {
        TbGeVector3d direction(0.0, 0.0, 0.0);
        direction.rotateBy(style.rotation, TbGeVector3d(0.0, 0.0, 1.0));
        record.direction[0] = static_cast<float>(direction.x);
        record.direction[1] = static_cast<float>(direction.y);
        record.direction[2] = static_cast<float>(direction.z);
    }
    if (style.trueColor != -1) {
        uint32_t word = static_cast<uint32_t>(style.trueColor);
        if ((word >> 24) == 0)
            word |= 0x03000000u;
        record.color.value = word;
    } else {
        record.color.setColorIndex(static_cast<uint16_t>(style.colorIndex));
    }
    record.location = origin;
    record.location.transformBy(entityMatrix);
    if ((style.flags & CTextFragmentStyle::kUnderline) != 0)
        record.flags |= TbDbMTextFragment::kUnderlined;
    if ((style.flags & CTextFragmentStyle::kOverline) != 0)
        record.flags |= TbDbMTextFragment::kOverlined;
    if (style.bold)
        record.flags |= TbDbMTextFragment::kBold;
    if (style.italic)
        record.flags |= TbDbMTextFragment::kItalic;
    if (record.hasDecorationLine()) {
        for (TbGePoint3d& p : lines)
            p.transformBy(entityMatrix);
        record.setDecorationPoints(lines);
    }
    outputFragment(std::move(record));
    return 1;
}

void MTextFragmentOutput::outputMtextLine(TbDbMText*, double*, double*) { }

void MTextFragmentOutput::outputFragment(TbDbMTextFragment&& record)
{
    if (mtext != nullptr)
        mtext->mtextImp()->AddTextFragment(std::move(record));
}

} // namespace KvNewText
