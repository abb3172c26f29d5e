#pragma once

#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "database/text/TbDbMTextFragment.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <vector>

class TbDbMText;

// Implementation of TbDbMText: the placement and look of the text, its contents and the laid-out
// fragments it is drawn from.
class TbDbMTextImp : public TbDbEntityImp {
public:
    explicit TbDbMTextImp(TbDbMText* text);
    ~TbDbMTextImp() override;

    // Appends a copy of the fragment; the caller keeps its record.
    void AddTextFragment(const TbDbMTextFragment& fragment);
    const std::vector<TbDbMTextFragment>& fragments() const { return m_fragments; }
    void clearFragments() { m_fragments.clear(); }

    TbGePoint3d m_location;
    TbGeVector3d m_direction = TbGeVector3d::kXAxis;
    KvStringA m_contents;
    double m_rotation = 0.0;
    double m_width = 0.0;
    double m_textHeight = 1.0;
    double m_lineSpacingFactor = 1.0;
    int m_attachment = 1;
    int m_flowDirection = 1;
    int m_lineSpacingStyle = 1;

private:
    std::vector<TbDbMTextFragment> m_fragments;
};

// A multiline text ("MTEXT"): formatted contents laid out in a reference rectangle of a width at a
// location, along a direction. Attachment 1 to 9 as the drawing formats number it (1 top left to
// 9 bottom right); flow direction 1 left to right, 3 top to bottom, 5 by style; line spacing style
// 1 at least, 2 exactly.
//
// Getters declare the read and setters the write.
class TbDbMText : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbMText)

public:
    TbDbMText();
    ~TbDbMText() override;

    TbGePoint3d location() const;
    Kcad::ErrorStatus setLocation(const TbGePoint3d& location);
    TbGeVector3d direction() const;
    Kcad::ErrorStatus setDirection(const TbGeVector3d& direction);
    double rotation() const;
    Kcad::ErrorStatus setRotation(double rotation);
    double width() const;
    Kcad::ErrorStatus setWidth(double width);
    double textHeight() const;
    Kcad::ErrorStatus setTextHeight(double height);
    int attachment() const;
    Kcad::ErrorStatus setAttachment(int attachment);
    int flowDirection() const;
    Kcad::ErrorStatus setFlowDirection(int direction);
    KvStringA contents() const;
    // Narrow text in the drawing's code page; null gives empty contents.
    Kcad::ErrorStatus setContents(const char* contents);
    double lineSpacingFactor() const;
    Kcad::ErrorStatus setLineSpacingFactor(double factor);
    int lineSpacingStyle() const;
    Kcad::ErrorStatus setLineSpacingStyle(int style);

    // Lays the contents out again into fragments. The fragments held are dropped; no layout of the
    // contents is installed yet, so none take their place.
    void reCompute();

    TbDbMTextImp* mtextImp() const;
};
