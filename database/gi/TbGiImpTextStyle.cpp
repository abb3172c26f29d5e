#include "database/gi/TbGiImpTextStyle.h"

#include "database/text/KvShxFilesManage.h"

namespace {

// Scales this close to zero (or below it) would collapse the text.
double validXScale(double scale)
{
    return scale > 1e-8 ? scale : 1.0;
}

const char* orEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

TbGiImpTextStyle::TbGiImpTextStyle()
    : m_fileName(KvShxFilesManage::GetDefTxtShx())
    , m_bigFontFileName(KvShxFilesManage::GetDefBigTxtShx())
{
}

TbGiImpTextStyle::TbGiImpTextStyle(const char* fileName, const char* bigFontFileName, double textSize, double xScale,
    double obliquingAngle, double trackingPercent, bool backward, bool upsideDown, bool vertical, bool overlined,
    bool underlined, const char*)
    : m_fileName(orEmpty(fileName))
    , m_bigFontFileName(orEmpty(bigFontFileName))
    , m_textSize(textSize)
    , m_xScale(validXScale(xScale))
    , m_obliquingAngle(obliquingAngle)
    , m_trackingPercent(trackingPercent)
    , m_backward(backward)
    , m_upsideDown(upsideDown)
    , m_vertical(vertical)
    , m_overlined(overlined)
    , m_underlined(underlined)
{
}

TbGiImpTextStyle::~TbGiImpTextStyle() = default;

void TbGiImpTextStyle::setTextSize(double size)
{
    m_textSize = size;
}

void TbGiImpTextStyle::setXScale(double scale)
{
    m_xScale = validXScale(scale);
}

void TbGiImpTextStyle::setObliquingAngle(double angle)
{
    m_obliquingAngle = angle;
}

void TbGiImpTextStyle::setTrackingPercent(double percent)
{
    m_trackingPercent = percent;
}

void TbGiImpTextStyle::setBackward(bool on)
{
    m_backward = on;
}

void TbGiImpTextStyle::setUpsideDown(bool on)
{
    m_upsideDown = on;
}

void TbGiImpTextStyle::setVertical(bool on)
{
    m_vertical = on;
}

void TbGiImpTextStyle::setUnderlined(bool on)
{
    m_underlined = on;
}

void TbGiImpTextStyle::setOverlined(bool on)
{
    m_overlined = on;
}

void TbGiImpTextStyle::setFileName(const char* name)
{
    m_fileName = orEmpty(name);
}

void TbGiImpTextStyle::setBigFontFileName(const char* name)
{
    m_bigFontFileName = orEmpty(name);
}

double TbGiImpTextStyle::textSize() const
{
    return m_textSize;
}

double TbGiImpTextStyle::xScale() const
{
    return m_xScale;
}

double TbGiImpTextStyle::obliquingAngle() const
{
    return m_obliquingAngle;
}

double TbGiImpTextStyle::trackingPercent() const
{
    return m_trackingPercent;
}

bool TbGiImpTextStyle::isBackward() const
{
    return m_backward;
}

bool TbGiImpTextStyle::isUpsideDown() const
{
    return m_upsideDown;
}

bool TbGiImpTextStyle::isVertical() const
{
    return m_vertical;
}

bool TbGiImpTextStyle::isUnderlined() const
{
    return m_underlined;
}

bool TbGiImpTextStyle::isOverlined() const
{
    return m_overlined;
}

const char* TbGiImpTextStyle::fileName() const
{
    return m_fileName.c_str();
}

const char* TbGiImpTextStyle::bigFontFileName() const
{
    return m_bigFontFileName.c_str();
}

TbGePoint2d TbGiImpTextStyle::extents(const char* text, bool, long, bool, TbGiWorldDraw*) const
{
    const KvStringA processed = KvShxFilesManage::ProcUnicode(KvStringA(orEmpty(text)), 0);
    double width = 0.0;
    if (KvShxFilesManage* registry = KvShxFilesManage::Instance()) {
        const long long font = registry->GetIdForShxFileName(m_fileName, nullptr, false, false);
        const long long bigFont = registry->GetIdForShxFileName(m_bigFontFileName, nullptr, false, false);
        width = registry->ComputeShxTextWidth(processed.c_str(), font, bigFont, m_textSize, m_xScale, true);
    }
    return { width, m_textSize };
}

int TbGiImpTextStyle::setFont(const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily)
{
    m_typeface = orEmpty(typeface);
    m_bold = bold;
    m_italic = italic;
    m_charset = charset;
    m_pitchAndFamily = pitchAndFamily;
    return 0;
}

int TbGiImpTextStyle::font(const char*& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const
{
    typeface = m_typeface.c_str();
    bold = m_bold;
    italic = m_italic;
    charset = m_charset;
    pitchAndFamily = m_pitchAndFamily;
    return 0;
}
