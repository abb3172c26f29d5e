#include "database/curves/TbDbMlineStyle.h"

TB_DEFINE_MEMBERS(TbDbMlineStyle)

TbDbMlineStyleImp::TbDbMlineStyleImp(TbDbObject* style)
    : TbDbObjectImp(style)
{
}

TbDbMlineStyleImp::~TbDbMlineStyleImp() = default;

TbDbMlineStyle::TbDbMlineStyle()
    : TbDbObject(new TbDbMlineStyleImp(this))
{
}

TbDbMlineStyle::~TbDbMlineStyle() = default;

TbDbMlineStyleImp* TbDbMlineStyle::mlineStyleImp() const
{
    return static_cast<TbDbMlineStyleImp*>(m_pImp);
}

const char* TbDbMlineStyle::name() const
{
    assertReadEnabled();
    return mlineStyleImp()->m_name.c_str();
}

Kcad::ErrorStatus TbDbMlineStyle::setName(const char* name)
{
    assertWriteEnabled();
    mlineStyleImp()->m_name = name != nullptr ? name : "";
    return Kcad::eOk;
}

const char* TbDbMlineStyle::description() const
{
    assertReadEnabled();
    return mlineStyleImp()->m_description.c_str();
}

Kcad::ErrorStatus TbDbMlineStyle::setDescription(const char* description)
{
    assertWriteEnabled();
    mlineStyleImp()->m_description = description != nullptr ? description : "";
    return Kcad::eOk;
}

#define KV_MLINESTYLE_FLAG(getter, setter, field)                                                                      \
    bool TbDbMlineStyle::getter() const                                                                                \
    {                                                                                                                  \
        assertReadEnabled();                                                                                           \
        return mlineStyleImp()->field;                                                                                 \
    }                                                                                                                  \
    void TbDbMlineStyle::setter(bool on)                                                                               \
    {                                                                                                                  \
        assertWriteEnabled();                                                                                          \
        mlineStyleImp()->field = on;                                                                                   \
    }

KV_MLINESTYLE_FLAG(showMiters, setShowMiters, m_showMiters)
KV_MLINESTYLE_FLAG(startSquareCap, setStartSquareCap, m_startSquareCap)
KV_MLINESTYLE_FLAG(startRoundCap, setStartRoundCap, m_startRoundCap)
KV_MLINESTYLE_FLAG(startInnerArcs, setStartInnerArcs, m_startInnerArcs)
KV_MLINESTYLE_FLAG(endSquareCap, setEndSquareCap, m_endSquareCap)
KV_MLINESTYLE_FLAG(endRoundCap, setEndRoundCap, m_endRoundCap)
KV_MLINESTYLE_FLAG(endInnerArcs, setEndInnerArcs, m_endInnerArcs)
KV_MLINESTYLE_FLAG(filled, setFilled, m_filled)

#undef KV_MLINESTYLE_FLAG

const TbCmColor& TbDbMlineStyle::fillColor() const
{
    assertReadEnabled();
    return mlineStyleImp()->m_fillColor;
}

Kcad::ErrorStatus TbDbMlineStyle::setFillColor(const TbCmColor& color)
{
    assertWriteEnabled();
    mlineStyleImp()->m_fillColor = color;
    return Kcad::eOk;
}

double TbDbMlineStyle::startAngle() const
{
    assertReadEnabled();
    return mlineStyleImp()->m_startAngle;
}

Kcad::ErrorStatus TbDbMlineStyle::setStartAngle(double angle)
{
    assertWriteEnabled();
    mlineStyleImp()->m_startAngle = angle;
    return Kcad::eOk;
}

double TbDbMlineStyle::endAngle() const
{
    assertReadEnabled();
    return mlineStyleImp()->m_endAngle;
}

Kcad::ErrorStatus TbDbMlineStyle::setEndAngle(double angle)
{
    assertWriteEnabled();
    mlineStyleImp()->m_endAngle = angle;
    return Kcad::eOk;
}

int TbDbMlineStyle::numElements() const
{
    assertReadEnabled();
    return static_cast<int>(mlineStyleImp()->m_elements.size());
}

Kcad::ErrorStatus TbDbMlineStyle::addElement(
    int& index, double offset, const TbCmColor& color, TbDbObjectId linetype, bool /*checkIfReferenced*/)
{
    assertWriteEnabled();
    auto& elements = mlineStyleImp()->m_elements;
    elements.push_back({ offset, color, linetype });
    index = static_cast<int>(elements.size()) - 1;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMlineStyle::getElementAt(
    int index, double& offset, TbCmColor& color, TbDbObjectId& linetype) const
{
    assertReadEnabled();
    const auto& elements = mlineStyleImp()->m_elements;
    if (index < 0 || index >= static_cast<int>(elements.size()))
        return Kcad::eInvalidInput;
    offset = elements[index].offset;
    color = elements[index].color;
    linetype = elements[index].linetype;
    return Kcad::eOk;
}

TbRxObject* makeTbDbMlineStyle()
{
    return new TbDbMlineStyle();
}
