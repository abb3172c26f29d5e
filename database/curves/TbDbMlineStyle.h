#pragma once

#include "database/core/TbCmColor.h"
#include "database/core/TbDbObject.h"
#include "database/core/TbDbObjectId.h"
#include "database/core/TbDbObjectImp.h"

#include <string>

class TbDbDwgFiler;
#include <vector>

// Implementation of TbDbMlineStyle: the style's fields and its elements in the order they were
// added.
class TbDbMlineStyleImp : public TbDbObjectImp {
public:
    // One parallel line of a multiline: its offset from the axis (before the multiline's scale),
    // colour and linetype (null allowed).
    struct stuElement {
        double offset = 0.0;
        TbCmColor color;
        TbDbObjectId linetype;
    };

    explicit TbDbMlineStyleImp(TbDbObject* style);
    ~TbDbMlineStyleImp() override;

    // The style's record after the object base's: both texts, the cap and fill fields, the element
    // count (32 bits) and per element its offset, colour and linetype. 0.
    virtual Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    // Reads the same record; a filer that runs short leaves the unread fields at their presets
    // (flags false, angles as they were, no elements). eBadStoredData for an element count beyond
    // what a style can hold.
    virtual Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);

    std::string m_description;
    std::string m_name;
    bool m_showMiters = false;
    bool m_startSquareCap = false;
    bool m_startRoundCap = false;
    bool m_startInnerArcs = false;
    bool m_endSquareCap = false;
    bool m_endRoundCap = false;
    bool m_endInnerArcs = false;
    TbCmColor m_fillColor;
    bool m_filled = false;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    std::vector<stuElement> m_elements;
};

// A multiline style, kept in the multiline-style dictionary ("ACAD_MLINESTYLE") under its name:
// the parallel elements of the multilines that use it, their end caps, miters and fill. Getters
// assert read access, setters write access.
class TbDbMlineStyle : public TbDbObject {
    TB_DECLARE_MEMBERS(TbDbMlineStyle)

public:
    // No elements, no caps, no fill, empty name and description, angles 0.
    TbDbMlineStyle();
    ~TbDbMlineStyle() override;

    // The stored texts, never null; null setters store empty texts. 0.
    const char* name() const;
    Kcad::ErrorStatus setName(const char* name);
    const char* description() const;
    Kcad::ErrorStatus setDescription(const char* description);

    bool showMiters() const;
    void setShowMiters(bool on);
    bool startSquareCap() const;
    void setStartSquareCap(bool on);
    bool startRoundCap() const;
    void setStartRoundCap(bool on);
    bool startInnerArcs() const;
    void setStartInnerArcs(bool on);
    bool endSquareCap() const;
    void setEndSquareCap(bool on);
    bool endRoundCap() const;
    void setEndRoundCap(bool on);
    bool endInnerArcs() const;
    void setEndInnerArcs(bool on);
    bool filled() const;
    void setFilled(bool on);
    const TbCmColor& fillColor() const;
    Kcad::ErrorStatus setFillColor(const TbCmColor& color);
    // Cap angles in radians, stored as given.
    double startAngle() const;
    Kcad::ErrorStatus setStartAngle(double angle);
    double endAngle() const;
    Kcad::ErrorStatus setEndAngle(double angle);

    int numElements() const;
    // Appends an element; index becomes its position. The last argument is accepted for callers
    // and changes nothing. 0.
    Kcad::ErrorStatus addElement(
        int& index, double offset, const TbCmColor& color, TbDbObjectId linetype, bool checkIfReferenced = true);
    // eInvalidInput (outputs untouched) for an index outside the elements; else 0.
    Kcad::ErrorStatus getElementAt(int index, double& offset, TbCmColor& color, TbDbObjectId& linetype) const;
    // Removes the element; the later ones move down by one. eInvalidInput for an index outside the
    // elements; else 0.
    Kcad::ErrorStatus removeElementAt(int index);
    // Replaces the element's three values. eInvalidInput for an index outside the elements; else 0.
    Kcad::ErrorStatus setElement(int index, double offset, const TbCmColor& color, TbDbObjectId linetype);

    // The object base's record, then the style's (see TbDbMlineStyleImp).
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;

    TbDbMlineStyleImp* mlineStyleImp() const;
};

// A new, empty multiline style.
TbRxObject* makeTbDbMlineStyle();
