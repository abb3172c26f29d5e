// Drawing, extents, grips, transforms, mirror and explode of multiline texts: everything works on the
// stored fragments, rebuilt first where the text is out of date (drawing and explode only).
#include "database/core/ArxData.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/curves/XxxMirror.h"
#include "database/entities/KvWorldDrawInitOCS.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbText.h"
#include "database/gi/TbGiSubEntityTraits.h"
#include "database/gi/TbGiTextStyle.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "database/text/KvShxFilesManage.h"
#include "database/text/TbDbMText.h"
#include "foundation/CCharCodePage.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cmath>
#include <numbers>
#include <string>
#include <strings.h>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The status of a text whose style is missing or not a text style record.
constexpr Kcad::ErrorStatus kInvalidTextStyle = static_cast<Kcad::ErrorStatus>(163);

// The fonts, size and angle one fragment is drawn and measured with.
struct FontChoice {
    std::string fontFile;
    std::string bigFont;
    std::string face;
    double height = 0.0;
    double widthMultiplier = 1.0;
    // Counter-clockwise angle of the fragment's direction, in [0, 2 pi).
    double angle = 0.0;
    bool trueType() const { return !face.empty(); }
};

// What the text style record gives the font choice.
struct StyleFonts {
    std::string fileName;
    std::string bigFontFileName;
    std::string typeface;
    int charset = 0;
    int pitchAndFamily = 0;

    explicit StyleFonts(const TbDbTextStyleTableRecord& style)
    {
        const char* name = "";
        if (style.fileName(name) == Kcad::eOk && name != nullptr)
            fileName = name;
        name = "";
        if (style.bigFontFileName(name) == Kcad::eOk && name != nullptr)
            bigFontFileName = name;
        const char* face = "";
        bool bold = false;
        bool italic = false;
        if (style.font(face, bold, italic, charset, pitchAndFamily) == Kcad::eOk && face != nullptr)
            typeface = face;
    }
};

bool equalNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool isShxName(const std::string& name)
{
    const std::string tail = name.size() > 4 ? name.substr(name.size() - 4) : name;
    return equalNoCase(tail, ".shx");
}

double fragmentAngle(const TbDbMTextFragment& fragment)
{
    const double x = fragment.direction[0];
    const double y = fragment.direction[1];
    if (x == 0.0 && y == 0.0)
        return 0.0;
    double angle = std::atan2(y, x);
    if (angle < 0.0)
        angle += kTwoPi;
    return angle >= kTwoPi ? 0.0 : angle;
}

FontChoice chooseFont(const TbDbMTextFragment& fragment, const StyleFonts& style)
{
    FontChoice choice;
    choice.fontFile = fragment.fontFile.GetString() != nullptr ? fragment.fontFile.GetString() : "";
    if (choice.fontFile.empty())
        choice.fontFile = style.fileName;
    const std::string ownBigFont = fragment.bigFontFile.GetString() != nullptr ? fragment.bigFontFile.GetString() : "";
    choice.bigFont = ownBigFont.empty() ? style.bigFontFileName : ownBigFont;
    choice.face = fragment.typeface.GetString() != nullptr ? fragment.typeface.GetString() : "";
    if (isShxName(choice.fontFile)) {
        if (strcasecmp(choice.fontFile.c_str(), choice.face.c_str()) == 0)
            choice.face.clear();
    } else if (choice.face.empty() && !style.typeface.empty() && ownBigFont.empty()) {
        choice.face = style.typeface;
    }
    choice.height = fragment.height;
    if ((equalNoCase(choice.bigFont, "dazuror.shx") || equalNoCase(choice.bigFont, "dazuror"))
        && (equalNoCase(choice.fontFile, "isocp.shx") || equalNoCase(choice.fontFile, "isocp")))
        choice.widthMultiplier = 1.1;
    if (choice.face.empty() && (equalNoCase(choice.bigFont, "bigfont.shx") || equalNoCase(choice.bigFont, "bigfont"))) {
        choice.bigFont = "gbcbig.shx";
        choice.height *= 1.2;
        choice.widthMultiplier = 1.0;
    }
    choice.angle = fragmentAngle(fragment);
    return choice;
}

bool isBlank(const KvStringA& contents) { return contents.find_first_not_of(' ') == std::string::npos; }

TbGePoint3d flat(const TbGePoint3d& p) { return TbGePoint3d(p.x, p.y, 0.0); }

} // namespace

// ---- Implementation --------------------------------------------------------------------------------

bool TbDbMTextImp::worldDraw(TbGiWorldDraw* draw, TbDbObjectId textStyle, TbDbMText* entity)
{
    if (textStyle.isNull() || draw == nullptr || entity == nullptr)
        return false;
    TbGiSubEntityTraits* traits = draw->subEntityTraits();
    if (isUpTextFragment())
        RecomputeMText(entity, traits != nullptr ? traits->getCodePage() : 0);
    TbDbObjectPointer<TbDbTextStyleTableRecord> style(textStyle, TbDb::kForRead);
    if (style.object() == nullptr)
        return false;
    const StyleFonts fonts(*style.object());
    const TbGePoint3d origin = m_fragments.empty() ? m_location : m_fragments.front().location;
    KvWorldDrawInitOCS ocs(entity->normal(), draw, origin);
    TbGiWorldGeometry* geometry = draw->geometry();
    if (geometry == nullptr || !geometry->buildsGraphUnits())
        return false;
    const double scaledHeight = m_textHeight * geometry->getScaleValue();
    for (const TbDbMTextFragment& fragment : m_fragments) {
        const FontChoice choice = chooseFont(fragment, fonts);
        TbGiTextStyle look(choice.fontFile.c_str(), choice.bigFont.c_str(), choice.height,
            fragment.widthFactor * choice.widthMultiplier, 0.0, 1.0, false, false, false, false, false, nullptr);
        look.setFont(choice.face.c_str(), (fragment.flags & TbDbMTextFragment::kBold) != 0,
            (fragment.flags & TbDbMTextFragment::kItalic) != 0, fonts.charset, fonts.pitchAndFamily);
        if (traits != nullptr)
            traits->setTrueColor(fragment.color);
        const char* text = fragment.text.GetString() != nullptr ? fragment.text.GetString() : "";
        geometry->MText(flat(fragment.location), TbGeVector3d::kZAxis, m_rotation + choice.angle, text, -1, true, look,
            TbDb::kTextLeft, TbDb::kTextBottom, nullptr, scaledHeight);
        if (fragment.decorationPoints != nullptr) {
            const TbDbMTextFragment::DecorationPoints& points = *fragment.decorationPoints;
            if ((fragment.flags & TbDbMTextFragment::kUnderlined) != 0)
                geometry->line(flat(points[0]), flat(points[1]));
            if ((fragment.flags & TbDbMTextFragment::kOverlined) != 0)
                geometry->line(flat(points[2]), flat(points[3]));
        }
    }
    return true;
}

Kcad::ErrorStatus TbDbMTextImp::getGeomExtents(TbDbExtents& ext, TbDbObjectId textStyle, int trimLast,
    bool blankGivesPoint, bool useDatabaseCodePage) const
{
    if (isBlank(KvStringA(m_contents.GetString() != nullptr ? m_contents.GetString() : ""))) {
        if (!blankGivesPoint)
            return Kcad::eNotApplicable;
        ext.set(m_location, m_location);
        return Kcad::eOk;
    }
    if (textStyle.isNull())
        return kInvalidTextStyle;
    TbDbObjectPointer<TbDbTextStyleTableRecord> style(textStyle, TbDb::kForRead);
    if (style.object() == nullptr)
        return kInvalidTextStyle;
    const StyleFonts fonts(*style.object());
    int codePage = 46;
    if (useDatabaseCodePage) {
        TbDbDatabase* database = publicObject() != nullptr ? publicObject()->database() : nullptr;
        codePage = database != nullptr ? database->getCodePage() : CCharCodePage::s_instance.m_defaultCodePage;
    }
    KvShxFilesManage* registry = KvShxFilesManage::Instance();
    KvExtents box;
    for (const TbDbMTextFragment& fragment : m_fragments) {
        const FontChoice choice = chooseFont(fragment, fonts);
        long long textFont = KvShxFilesManage::kInvalidShxId;
        long long bigFont = KvShxFilesManage::kInvalidShxId;
        if (!choice.trueType() && registry != nullptr) {
            textFont = registry->GetIdForShxFileName(KvStringA(choice.fontFile), nullptr, false, true);
            bigFont = registry->GetIdForShxFileName(
                KvStringA(choice.bigFont), nullptr, true, !fonts.bigFontFileName.empty());
        }
        KvExtents measured;
        const TbGePoint3d& at = fragment.location;
        if (KvT::CalcTextWidth(measured, flat(at), TbGeVector3d::kZAxis, m_rotation + choice.angle, choice.height,
                fragment.widthFactor * choice.widthMultiplier, 0.0,
                fragment.text.GetString() != nullptr ? fragment.text.GetString() : "", false, false, false,
                KvTextPlacement::kTextLeft, KvTextPlacement::kTextBottom, textFont, bigFont, nullptr,
                choice.face.c_str(), (fragment.flags & TbDbMTextFragment::kBold) != 0,
                (fragment.flags & TbDbMTextFragment::kItalic) != 0, fonts.charset, fonts.pitchAndFamily, trimLast != 0,
                useDatabaseCodePage, codePage)) {
            box.addExt(measured);
        }
    }
    if (!box.xSet || !box.ySet)
        return Kcad::eNotApplicable;
    ext.set(TbGePoint3d(box.minX, box.minY, 0.0), TbGePoint3d(box.maxX, box.maxY, 0.0));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMTextImp::InnerTransformBy(const TbGeMatrix3d& transform)
{
    const TbGePoint3d p0 = TbGePoint3d(0.0, 0.0, 0.0).transformBy(transform);
    const TbGePoint3d p1 = TbGePoint3d(10.0, 0.0, 0.0).transformBy(transform);
    const TbGeVector3d along = p1 - p0;
    double turn = std::atan2(along.y, along.x);
    if (along.x == 0.0 && along.y == 0.0)
        turn = 0.0;
    const double scale = along.length() / 10.0;
    m_location.transformBy(transform);
    const double oldDirection = std::atan2(m_direction[1], m_direction[0]);
    m_direction[0] = static_cast<float>(std::cos(turn + oldDirection));
    m_direction[1] = static_cast<float>(std::sin(turn + oldDirection));
    m_direction[2] = 0.0f;
    m_rotation = static_cast<float>(m_rotation + turn);
    m_width = static_cast<float>(m_width * scale);
    m_textHeight = static_cast<float>(m_textHeight * scale);
    for (TbDbMTextFragment& fragment : m_fragments) {
        fragment.location.transformBy(transform);
        fragment.height = static_cast<float>(fragment.height * scale);
        if (fragment.decorationPoints != nullptr) {
            for (TbGePoint3d& p : *fragment.decorationPoints)
                p.transformBy(transform);
        }
    }
    if (!m_fragments.empty())
        SetIsUpTextFragment(false);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMTextImp::explode(TbArray<void*>& out, TbDbObjectId textStyle, TbDbMText* entity)
{
    if (isUpTextFragment())
        RecomputeMText(entity, 0);
    const int before = out.length();
    for (const TbDbMTextFragment& fragment : m_fragments) {
        const double rotation = m_rotation + fragmentAngle(fragment);
        TbGeVector3d offset(0.2 * m_textHeight, 0.0, 0.0);
        offset.rotateBy(rotation, TbGeVector3d::kZAxis);
        auto* text = new TbDbText();
        text->setWidthFactor(fragment.widthFactor * 0.975);
        text->setColor(fragment.color, true);
        text->setTextString(fragment.text.GetString() != nullptr ? fragment.text.GetString() : "");
        text->setTextStyle(textStyle);
        // On the fragment's baseline: a drawing's bottom alignment would sit the descenders there.
        text->setHorizontalMode(TbDb::kTextLeft);
        text->setVerticalMode(TbDb::kTextBase);
        text->setRotation(rotation);
        text->setHeight(fragment.height);
        // The fragment's elevation is kept: the single-line text stands where the fragment stood.
        const TbGePoint3d at(
            fragment.location.x + offset.x, fragment.location.y + offset.y, fragment.location.z + offset.z);
        text->setPosition(at);
        text->setAlignmentPoint(at);
        // The single-line text's setters keep their own elevation; it takes the fragment's.
        text->textImp()->m_position.z = at.z;
        text->textImp()->m_alignmentPoint.z = at.z;
        out.append(text);
    }
    return out.length() == before ? Kcad::eInvalidInput : Kcad::eOk;
}

// ---- Entity ----------------------------------------------------------------------------------------

bool TbDbMText::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if (draw == nullptr)
        return false;
    if (draw->geometry() != nullptr
        && worldDrawForODDrawingEntity(draw, true, textHeight() * draw->geometry()->getScaleValue()))
        return true;
    return mtextImp()->worldDraw(draw, textStyle(), this);
}

Kcad::ErrorStatus TbDbMText::getGeomExtents(TbDbExtents& box, bool quick) const
{
    assertReadEnabled();
    if (!quick)
        return mtextImp()->getGeomExtents(box, textStyle(), -1, true, false);
    const TbDbMTextImp* imp = mtextImp();
    if (visibility() == TbDb::kInvisible || textStyle().isNull() || isBlank(contents()) || !is2d()
        || (imp->getInternalOpenGLData() == nullptr && imp->getInternalOpenGLSimplifyData2d() == nullptr
            && imp->fragments().empty()))
        return Kcad::eNotApplicable;
    const TbGePoint3d at = location();
    const double h = textHeight();
    box.set(TbGePoint3d(at.x - h, at.y - h, 0.0), TbGePoint3d(at.x + h, at.y + h, 0.0));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMText::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    points.append(location());
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMText::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    if (indices.isEmpty() || indices[0] != 0)
        return Kcad::eOk;
    assertWriteEnabled();
    return mtextImp()->InnerTransformBy(TbGeMatrix3d::translation(offset));
}

Kcad::ErrorStatus TbDbMText::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    return mtextImp()->InnerTransformBy(transform);
}

Kcad::ErrorStatus TbDbMText::Mirror(TbGePoint3d first, TbGePoint3d second)
{
    assertWriteEnabled();
    if (first.isEqualTo(second))
        return Kcad::eInvalidInput;
    XxxMirror::DoMText(first, second, this);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMText::explode(TbArray<void*>& pieces) const
{
    assertReadEnabled();
    return mtextImp()->explode(pieces, textStyle(), const_cast<TbDbMText*>(this));
}

Kcad::ErrorStatus TbDbMText::getOsnapPoints(TbDb::OsnapMode, int, const TbGePoint3d&, const TbGePoint3d&,
    const TbGeMatrix3d&, TbArray<TbGePoint3d>&, TbArray<int>&) const
{
    assertReadEnabled();
    return Kcad::eOk;
}

void TbDbMText::objectClose(const TbDbObject* object)
{
    TbDbEntity::objectClose(object);
    if (ArxData::Instance()->readCallOption)
        mtextImp()->SetIsUpTextFragment(false);
}
