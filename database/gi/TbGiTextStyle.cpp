#include "database/gi/TbGiTextStyle.h"

TB_GI_DEFINE_MEMBERS(TbGiTextStyle, TbRxObject)

TbGiTextStyle::TbGiTextStyle()
    : m_imp(new TbGiImpTextStyle())
{
}

TbGiTextStyle::TbGiTextStyle(const char* fileName, const char* bigFontFileName, double textSize, double xScale,
    double obliquingAngle, double trackingPercent, bool backward, bool upsideDown, bool vertical, bool overlined,
    bool underlined, const char* typeface)
    : m_imp(new TbGiImpTextStyle(fileName, bigFontFileName, textSize, xScale, obliquingAngle, trackingPercent, backward,
        upsideDown, vertical, overlined, underlined, typeface))
{
}

TbGiTextStyle::~TbGiTextStyle()
{
    delete m_imp;
}

void TbGiTextStyle::setTextSize(double size)
{
    m_imp->setTextSize(size);
}

void TbGiTextStyle::setXScale(double scale)
{
    m_imp->setXScale(scale);
}

void TbGiTextStyle::setObliquingAngle(double angle)
{
    m_imp->setObliquingAngle(angle);
}

void TbGiTextStyle::setTrackingPercent(double percent)
{
    m_imp->setTrackingPercent(percent);
}

void TbGiTextStyle::setBackward(bool on)
{
    m_imp->setBackward(on);
}

void TbGiTextStyle::setUpsideDown(bool on)
{
    m_imp->setUpsideDown(on);
}

void TbGiTextStyle::setVertical(bool on)
{
    m_imp->setVertical(on);
}

void TbGiTextStyle::setUnderlined(bool on)
{
    m_imp->setUnderlined(on);
}

void TbGiTextStyle::setOverlined(bool on)
{
    m_imp->setOverlined(on);
}

void TbGiTextStyle::setFileName(const char* name)
{
    m_imp->setFileName(name);
}

void TbGiTextStyle::setBigFontFileName(const char* name)
{
    m_imp->setBigFontFileName(name);
}

double TbGiTextStyle::textSize() const
{
    return m_imp->textSize();
}

double TbGiTextStyle::xScale() const
{
    return m_imp->xScale();
}

double TbGiTextStyle::obliquingAngle() const
{
    return m_imp->obliquingAngle();
}

double TbGiTextStyle::trackingPercent() const
{
    return m_imp->trackingPercent();
}

bool TbGiTextStyle::isBackward() const
{
    return m_imp->isBackward();
}

bool TbGiTextStyle::isUpsideDown() const
{
    return m_imp->isUpsideDown();
}

bool TbGiTextStyle::isVertical() const
{
    return m_imp->isVertical();
}

bool TbGiTextStyle::isUnderlined() const
{
    return m_imp->isUnderlined();
}

bool TbGiTextStyle::isOverlined() const
{
    return m_imp->isOverlined();
}

const char* TbGiTextStyle::fileName() const
{
    return m_imp->fileName();
}

const char* TbGiTextStyle::bigFontFileName() const
{
    return m_imp->bigFontFileName();
}

TbGePoint2d TbGiTextStyle::extents(const char* text, bool raw, long length, bool flag, TbGiWorldDraw* worldDraw) const
{
    return m_imp->extents(text, raw, length, flag, worldDraw);
}

int TbGiTextStyle::setFont(const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily)
{
    return m_imp->setFont(typeface, bold, italic, charset, pitchAndFamily);
}

int TbGiTextStyle::font(const char*& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const
{
    return m_imp->font(typeface, bold, italic, charset, pitchAndFamily);
}

const KvStringA& TbGiTextStyle::getBigFontFileName() const
{
    return m_imp->bigFontFileNameString();
}
