#include "database/text/TbDbMText.h"

TB_DEFINE_MEMBERS(TbDbMText)

TbDbMTextImp::TbDbMTextImp(TbDbMText* text)
    : TbDbEntityImp(text)
{
}

TbDbMTextImp::~TbDbMTextImp() = default;

void TbDbMTextImp::AddTextFragment(const TbDbMTextFragment& fragment)
{
    m_fragments.push_back(fragment);
}

TbDbMText::TbDbMText()
    : TbDbEntity(new TbDbMTextImp(this))
{
}

TbDbMText::~TbDbMText() = default;

TbDbMTextImp* TbDbMText::mtextImp() const
{
    return static_cast<TbDbMTextImp*>(m_pImp);
}

TbGePoint3d TbDbMText::location() const
{
    assertReadEnabled();
    return mtextImp()->m_location;
}

Kcad::ErrorStatus TbDbMText::setLocation(const TbGePoint3d& location)
{
    assertWriteEnabled();
    mtextImp()->m_location = location;
    return Kcad::eOk;
}

TbGeVector3d TbDbMText::direction() const
{
    assertReadEnabled();
    return mtextImp()->m_direction;
}

Kcad::ErrorStatus TbDbMText::setDirection(const TbGeVector3d& direction)
{
    assertWriteEnabled();
    mtextImp()->m_direction = direction;
    return Kcad::eOk;
}

double TbDbMText::rotation() const
{
    assertReadEnabled();
    return mtextImp()->m_rotation;
}

Kcad::ErrorStatus TbDbMText::setRotation(double rotation)
{
    assertWriteEnabled();
    mtextImp()->m_rotation = rotation;
    return Kcad::eOk;
}

double TbDbMText::width() const
{
    assertReadEnabled();
    return mtextImp()->m_width;
}

Kcad::ErrorStatus TbDbMText::setWidth(double width)
{
    assertWriteEnabled();
    mtextImp()->m_width = width;
    return Kcad::eOk;
}

double TbDbMText::textHeight() const
{
    assertReadEnabled();
    return mtextImp()->m_textHeight;
}

Kcad::ErrorStatus TbDbMText::setTextHeight(double height)
{
    assertWriteEnabled();
    mtextImp()->m_textHeight = height;
    return Kcad::eOk;
}

int TbDbMText::attachment() const
{
    assertReadEnabled();
    return mtextImp()->m_attachment;
}

Kcad::ErrorStatus TbDbMText::setAttachment(int attachment)
{
    assertWriteEnabled();
    mtextImp()->m_attachment = attachment;
    return Kcad::eOk;
}

int TbDbMText::flowDirection() const
{
    assertReadEnabled();
    return mtextImp()->m_flowDirection;
}

Kcad::ErrorStatus TbDbMText::setFlowDirection(int direction)
{
    assertWriteEnabled();
    mtextImp()->m_flowDirection = direction;
    return Kcad::eOk;
}

KvStringA TbDbMText::contents() const
{
    assertReadEnabled();
    return mtextImp()->m_contents;
}

Kcad::ErrorStatus TbDbMText::setContents(const char* contents)
{
    assertWriteEnabled();
    mtextImp()->m_contents = contents != nullptr ? contents : "";
    return Kcad::eOk;
}

double TbDbMText::lineSpacingFactor() const
{
    assertReadEnabled();
    return mtextImp()->m_lineSpacingFactor;
}

Kcad::ErrorStatus TbDbMText::setLineSpacingFactor(double factor)
{
    assertWriteEnabled();
    mtextImp()->m_lineSpacingFactor = factor;
    return Kcad::eOk;
}

int TbDbMText::lineSpacingStyle() const
{
    assertReadEnabled();
    return mtextImp()->m_lineSpacingStyle;
}

Kcad::ErrorStatus TbDbMText::setLineSpacingStyle(int style)
{
    assertWriteEnabled();
    mtextImp()->m_lineSpacingStyle = style;
    return Kcad::eOk;
}

void TbDbMText::reCompute()
{
    assertWriteEnabled();
    mtextImp()->clearFragments();
}
