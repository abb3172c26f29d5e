#include "database/curves/TbDbMlineStyle.h"

#include "database/core/TbDbDwgFiler.h"

TB_DEFINE_MEMBERS(TbDbMlineStyle)

TbDbMlineStyleImp::TbDbMlineStyleImp(TbDbObject* style)
    : TbDbObjectImp(style)
{
}

TbDbMlineStyleImp::~TbDbMlineStyleImp() = default;

namespace {

// Bound of an element count read from outside: a DWG style holds at most 255 elements.
constexpr int kMaxElements = 1024;

} // namespace

Kcad::ErrorStatus TbDbMlineStyleImp::dwgOutFields(TbDbDwgFiler* filer) const
{
    if (filer == nullptr)
        return Kcad::eInvalidInput;
    filer->writeString(KvStringA(m_description));
    filer->writeString(KvStringA(m_name));
    for (bool flag : { m_showMiters, m_startSquareCap, m_startRoundCap, m_startInnerArcs, m_endSquareCap, m_endRoundCap,
             m_endInnerArcs })
        filer->writeBool(flag);
    filer->writeColor(m_fillColor);
    filer->writeBool(m_filled);
    filer->writeDouble(m_startAngle);
    filer->writeDouble(m_endAngle);
    filer->writeInt(static_cast<int>(m_elements.size()));
    for (const stuElement& element : m_elements) {
        filer->writeDouble(element.offset);
        filer->writeColor(element.color);
        filer->writeHardPointerId(element.linetype);
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMlineStyleImp::dwgInFields(TbDbDwgFiler* filer)
{
    if (filer == nullptr)
        return Kcad::eInvalidInput;
    // The first failed read is the record's answer: a cut record never reads as a whole style.
    Kcad::ErrorStatus status = Kcad::eOk;
    const auto keep = [&status](Kcad::ErrorStatus read) {
        if (status == Kcad::eOk)
            status = read;
        return status == Kcad::eOk;
    };
    // The filer keeps the texts it returns; null leaves the field as it was.
    for (std::string* field : { &m_description, &m_name }) {
        const char* text = nullptr;
        if (keep(filer->readString(text)) && text != nullptr)
            *field = text;
    }
    for (bool* flag : { &m_showMiters, &m_startSquareCap, &m_startRoundCap, &m_startInnerArcs, &m_endSquareCap,
             &m_endRoundCap, &m_endInnerArcs }) {
        *flag = false;
        keep(filer->readBool(flag));
    }
    keep(filer->readColor(m_fillColor));
    m_filled = false;
    keep(filer->readBool(&m_filled));
    keep(filer->readDouble(&m_startAngle));
    keep(filer->readDouble(&m_endAngle));
    int count = 0;
    keep(filer->readInt(&count));
    m_elements.clear();
    if (status != Kcad::eOk)
        return status;
    if (count > kMaxElements)
        return Kcad::eBadStoredData;
    // A failed read ends the elements there, keeping those read whole.
    for (int i = 0; i < count; ++i) {
        stuElement element;
        TbDbHardPointerId linetype;
        if (!keep(filer->readDouble(&element.offset)) || !keep(filer->readColor(element.color))
            || !keep(filer->readHardPointerId(&linetype)))
            break;
        element.linetype = linetype;
        m_elements.push_back(element);
    }
    return status;
}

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

Kcad::ErrorStatus TbDbMlineStyle::removeElementAt(int index)
{
    assertWriteEnabled();
    auto& elements = mlineStyleImp()->m_elements;
    if (index < 0 || index >= static_cast<int>(elements.size()))
        return Kcad::eInvalidInput;
    elements.erase(elements.begin() + index);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMlineStyle::setElement(int index, double offset, const TbCmColor& color, TbDbObjectId linetype)
{
    assertWriteEnabled();
    auto& elements = mlineStyleImp()->m_elements;
    if (index < 0 || index >= static_cast<int>(elements.size()))
        return Kcad::eInvalidInput;
    elements[static_cast<size_t>(index)] = { offset, color, linetype };
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMlineStyle::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbObject::dwgOutFields(filer);
    if (status != Kcad::eOk)
        return status;
    return mlineStyleImp()->dwgOutFields(filer);
}

Kcad::ErrorStatus TbDbMlineStyle::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbObject::dwgInFields(filer);
    if (status != Kcad::eOk)
        return status;
    return mlineStyleImp()->dwgInFields(filer);
}

TbRxObject* makeTbDbMlineStyle()
{
    return new TbDbMlineStyle();
}
