#pragma once

#include "kit/db/OdDbObject.h"
#include "kit/ge/OdCmColor.h"

#include <vector>

// A multiline style: name, description, fill, end caps, and the parallel elements (offset, colour,
// linetype), kept in descending order of offset.
class OdDbMlineStyle : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbMlineStyle)

public:
    // Resets the style to the defaults: no elements, no fill, no caps, angles of 90 degrees.
    void initMlineStyle();
    // Sets the style to the "Standard" multiline style (two elements at +0.5 and -0.5).
    void setDefaultStandard();

    OdString name() const { return m_name; }
    // A name the symbol rules refuse throws OdError(eInvalidSymbolTableName).
    void setName(const OdString& name);
    OdString description() const { return m_description; }
    void setDescription(const OdString& description) { m_description = description; }

    bool showMiters() const { return flag(kShowMiters); }
    void setShowMiters(bool on) { setFlag(kShowMiters, on); }
    bool startSquareCap() const { return flag(kStartSquareCap); }
    void setStartSquareCap(bool on) { setFlag(kStartSquareCap, on); }
    bool startRoundCap() const { return flag(kStartRoundCap); }
    void setStartRoundCap(bool on) { setFlag(kStartRoundCap, on); }
    bool startInnerArcs() const { return flag(kStartInnerArcs); }
    void setStartInnerArcs(bool on) { setFlag(kStartInnerArcs, on); }
    bool endSquareCap() const { return flag(kEndSquareCap); }
    void setEndSquareCap(bool on) { setFlag(kEndSquareCap, on); }
    bool endRoundCap() const { return flag(kEndRoundCap); }
    void setEndRoundCap(bool on) { setFlag(kEndRoundCap, on); }
    bool endInnerArcs() const { return flag(kEndInnerArcs); }
    void setEndInnerArcs(bool on) { setFlag(kEndInnerArcs, on); }
    bool filled() const { return flag(kFilled); }
    void setFilled(bool on) { setFlag(kFilled, on); }
    OdCmColor fillColor() const { return m_fillColor; }
    void setFillColor(const OdCmColor& color) { m_fillColor = color; }
    // Angles of the end caps, 10 to 170 degrees in radians; other values throw OdError(eOutOfRange).
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double angle);
    double endAngle() const { return m_endAngle; }
    void setEndAngle(double angle);
    // The flag word of drawing files.
    OdUInt16 flags() const { return m_flags; }
    void setFlags(OdUInt16 flags) { m_flags = flags; }

    int numElements() const { return static_cast<int>(m_elements.size()); }
    // An index outside the elements throws OdError(eInvalidIndex).
    void getElementAt(int index, double& offset, OdCmColor& color, OdDbObjectId& linetypeId) const;
    // Adds an element at its place by offset and answers its index; more than 16 elements throw
    // OdError(eOutOfRange). checkIfReferenced is accepted for callers; the kit does not refuse
    // changes to styles in use.
    int addElement(double offset, const OdCmColor& color, OdDbObjectId linetypeId, bool checkIfReferenced = true);
    void setElement(int index, double offset, const OdCmColor& color, OdDbObjectId linetypeId);
    void removeElementAt(int index);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbMlineStyle subclass before its elements.
    static std::span<const OdDbDxfField<OdDbMlineStyle>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbMlineStyle();

private:
    enum Flags : OdUInt16 {
        kFilled = 1,
        kShowMiters = 2,
        kStartSquareCap = 16,
        kStartInnerArcs = 32,
        kStartRoundCap = 64,
        kEndSquareCap = 256,
        kEndInnerArcs = 512,
        kEndRoundCap = 1024,
    };
    struct Element {
        double offset = 0.0;
        OdCmColor color;
        OdDbStub* linetype = nullptr;
    };
    bool flag(OdUInt16 bit) const { return (m_flags & bit) != 0; }
    void setFlag(OdUInt16 bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }

    OdString m_name;
    OdString m_description;
    OdCmColor m_fillColor;
    double m_startAngle;
    double m_endAngle;
    std::vector<Element> m_elements;
    OdUInt16 m_flags = 0;
};

typedef OdSmartPtr<OdDbMlineStyle> OdDbMlineStylePtr;
