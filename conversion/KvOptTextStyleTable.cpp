/*
 * Copies text styles between the kit database and the engine database in both directions and
 * records each pair of ids in the context maps. Od2Tb also changes the kit side while it reads:
 * outside a pre-pass, a style with a typeface is rewritten there to use SHX fonts, after its
 * original font has been taken for the engine record. Tb2Od finds or creates the kit records, and
 * its map doubles as the list of records already claimed, which FindOrAddUnnamedShapeFile checks.
 * For a PDF print, a final walk fills in missing font names.
 */
#include "conversion/KvOptTextStyleTable.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/KvStringA.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdError.h"

#include <algorithm>

namespace {

// Masks for the engine record's flag byte. Od2Tb builds the byte with them and Tb2Od tests it with
// them, so both directions depend on the same values.
constexpr uint8_t kBackwards = 0x02;
constexpr uint8_t kUpsideDown = 0x04;
// A TrueType style turned into an SHX one keeps its look with this share of its width factor.
constexpr double kTrueTypeWidthShare = 0.75;
constexpr const char* kDefaultFont = "txt.shx";
constexpr const char* kDefaultBigFont = "hztxt.shx";

} // namespace

KvOptTextStyleTable::KvOptTextStyleTable(KvOptDatabase* context)
    : KvOptSymbolTable(context)
{
}

void KvOptTextStyleTable::LoadShxFile(const KvStringA& name, bool isBigFont, KvOptDatabase*)
{
    IKvShxFilesManage::LoadStyleFont(name, isBigFont);
}

bool KvOptTextStyleTable::Od2Tb()
{
    TbDbSymbolTablePointer<TbDbTextStyleTable> table(m_context->GetTbDatabase(), TbDb::kForWrite);
    if (table.openStatus() != Kcad::eOk)
        return false;
    OdDbDatabase* odDatabase = m_context->GetOdDatabase();
    const bool prePass = m_context->IsOdDrawing();
    WalkOdTable(odDatabase->getTextStyleTableId(), [&](OdDbObjectId odId) {
        OdDbTextStyleTableRecordPtr odStyle = odId.safeOpenObject(OdDb::kForRead);
        const KvOdString name(odStyle->getName());
        bool made = false;
        auto* style = static_cast<TbDbTextStyleTableRecord*>(
            OpenOrMakeOwn(table.object(), name.c_str(), TbDbTextStyleTableRecord::desc(), made));
        // A style that could not be added gets no entry in the map, so a later lookup by its kit
        // id finds nothing.
        if (made && AddOwn(table.object(), style, odStyle.get()).isNull())
            return;

        style->setIsShapeFile(odStyle->isShapeFile());
        style->setIsVertical(odStyle->isVertical());
        style->setTextSize(odStyle->textSize());
        style->setObliquingAngle(odStyle->obliquingAngle());
        // The whole byte is replaced, not merged: a style both upside down and backwards gets 0x04
        // | 0x02 = 0x06, a plain one 0, which also clears flags left on a reused record.
        style->setFlagBits(static_cast<uint8_t>(
            (odStyle->isUpsideDown() ? kUpsideDown : 0) | (odStyle->isBackwards() ? kBackwards : 0)));

        KvStringA fileName = KvOdString(odStyle->fileName());
        const KvStringA bigFontFileName = KvOdString(odStyle->bigFontFileName());
        OdString typeface;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitchAndFamily = 0;
        // Typeface and width are read before the block below blanks the one and scales the other
        // on the kit style, because the engine record must get the original values.
        odStyle->font(typeface, bold, italic, charset, pitchAndFamily);
        const KvStringA face = KvOdString(typeface);
        const double xScale = odStyle->xScale();

        // Without a drawing pre-pass the kit draws TrueType styles with an SHX font: the style
        // gets one, and a width that keeps the look of the TrueType text.
        if (!prePass && !face.empty()) {
            try {
                if (fileName.empty())
                    fileName = kDefaultFont;
                // The record was opened for read, so it has to be upgraded before the setters. A
                // kit error in these calls is swallowed, and the engine record is still filled
                // below.
                odStyle->upgradeOpen();
                odStyle->setFileName(ToOd(fileName.c_str()));
                odStyle->setBigFontFileName(ToOd(bigFontFileName.c_str()));
                // With an empty typeface, IsOdTrueTypeStyle answers false for this style from here
                // on.
                odStyle->setFont(OdString(), bold, italic, charset, pitchAndFamily);
                // A width factor of 1.0 becomes 0.75 on the kit style, while the engine record
                // below keeps 1.0.
                odStyle->setXScale(xScale * kTrueTypeWidthShare);
            } catch (const OdError&) {
            }
        }
        style->setXScale(xScale);
        // By now fileName may hold the default font set above, so that is what gets loaded and
        // stored for a TrueType style that named no file.
        LoadShxFile(fileName, false, m_context);
        style->setFileName(fileName.c_str());
        LoadShxFile(bigFontFileName, true, m_context);
        style->setBigFontFileName(bigFontFileName.c_str());
        style->setFont(face.c_str(), bold, italic, charset, pitchAndFamily);

        m_context->m_textStylesOd2Tb.emplace(odId, style->objectId());
        style->close();
    });
    return true;
}

bool KvOptTextStyleTable::Tb2Od()
{
    TbDbSymbolTablePointer<TbDbTextStyleTable> table(m_context->GetTbDatabase(), TbDb::kForRead);
    if (table.openStatus() != Kcad::eOk)
        return false;
    OdDbTextStyleTablePtr odTable = m_context->GetOdDatabase()->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    WalkTbTable(table.object(), TbDbTextStyleTableRecord::desc(), [&](TbDbSymbolTableRecord* record) {
        auto* style = static_cast<TbDbTextStyleTableRecord*>(record);
        KvStringA name;
        style->getName(name);
        // A shape file that drawings keep without a name has a generated anonymous name here; it
        // goes back without one.
        const OdDbObjectId odId = style->isShapeFile() && style->isAnonymity()
            ? FindOrAddUnnamedShapeFile(odTable.get(), style)
            : FindOrAddOd(odTable.get(), style, ToOd(name.c_str()), ToOd(name.c_str()),
                [] { return OdDbTextStyleTableRecord::createObject(); });
        // Entered as soon as the kit record is known, because the next unnamed shape file consults
        // this map to see which records are taken.
        m_context->m_textStylesTb2Od.emplace(style->objectId(), odId);

        OdDbTextStyleTableRecordPtr odStyle = odId.safeOpenObject(OdDb::kForWrite, true);
        odStyle->setIsShapeFile(style->isShapeFile());
        odStyle->setIsVertical(style->isVertical());
        odStyle->setTextSize(style->textSize());
        odStyle->setXScale(style->xScale());
        odStyle->setObliquingAngle(style->obliquingAngle());
        if ((style->flagBits() & kBackwards) != 0)
            odStyle->setIsBackwards(true);
        if ((style->flagBits() & kUpsideDown) != 0)
            odStyle->setIsUpsideDown(true);
        const char* fileName = nullptr;
        if (style->fileName(fileName) == Kcad::eOk && fileName != nullptr)
            odStyle->setFileName(ToOd(fileName));
        const char* bigFontFileName = nullptr;
        if (style->bigFontFileName(bigFontFileName) == Kcad::eOk && bigFontFileName != nullptr)
            odStyle->setBigFontFileName(ToOd(bigFontFileName));
        const char* typeface = nullptr;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitchAndFamily = 0;
        style->font(typeface, bold, italic, charset, pitchAndFamily);
        // An SHX style has no typeface, so setFont is not called for it. A typeface the kit
        // refuses is reported and the walk goes on, with the file names set above still in place.
        if (typeface != nullptr && typeface[0] != '\0') {
            try {
                odStyle->setFont(ToOd(typeface), bold, italic, charset, pitchAndFamily);
            } catch (const OdError&) {
                KvConversionReport::Caught("text style font",
                    KvConversionReport::Name(style) + ": typeface \"" + typeface + "\" refused, left out");
            }
        }
    });
    // Runs after the walk so that it sees the file names just written. It covers the whole kit
    // table, including styles with no engine counterpart.
    if (m_context->IsPrintPdf())
        FixTheWrongTextStyleForOd();
    return true;
}

// Matches by file, as these records have no name to look up. Two engine shape files that both use
// a.shx need two kit records: the first call returns the existing one, Tb2Od enters it in the map,
// and the second call skips it and adds another.
OdDbObjectId KvOptTextStyleTable::FindOrAddUnnamedShapeFile(OdDbTextStyleTable* table, TbDbTextStyleTableRecord* own)
{
    const char* fileName = nullptr;
    // An unreadable file name is treated as empty and so matches an unnamed shape file whose own
    // file name is empty.
    if (own->fileName(fileName) != Kcad::eOk || fileName == nullptr)
        fileName = "";
    const OdString odFileName = ToOd(fileName);
    const auto& written = m_context->m_textStylesTb2Od;
    auto writtenAlready = [&written](OdDbObjectId id) {
        // The map is keyed by engine id, so finding a kit id means scanning its values.
        return std::any_of(written.begin(), written.end(), [id](const auto& pair) { return pair.second == id; });
    };
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbTextStyleTableRecordPtr record = it->getRecordId().safeOpenObject(OdDb::kForRead);
        if (record->getName().isEmpty() && record->isShapeFile() && record->fileName().iCompare(odFileName) == 0
            && !writtenAlready(record->objectId()))
            return record->objectId();
    }
    OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::createObject();
    // Only the shape-file flag and the handle are set here and no name is given; Tb2Od opens the
    // returned id and fills in the file and the other fields.
    record->setIsShapeFile(true);
    m_context->SetOdHandle(own, record.get(), OdDbObjectId::kNull);
    return table->add(record.get());
}

bool KvOptTextStyleTable::IsOdTrueTypeStyle(const OdDbTextStyleTableRecord& style)
{
    OdString typeface;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitchAndFamily = 0;
    style.font(typeface, bold, italic, charset, pitchAndFamily);
    return !typeface.isEmpty();
}

bool KvOptTextStyleTable::FixTheWrongTextStyleForOd()
{
    WalkOdTable(m_context->GetOdDatabase()->getTextStyleTableId(), [](OdDbObjectId odId) {
        OdDbTextStyleTableRecordPtr style = odId.safeOpenObject(OdDb::kForRead);
        if (IsOdTrueTypeStyle(*style))
            return;
        OdString fileName = style->fileName();
        OdString bigFontFileName = style->bigFontFileName();
        // Only the missing half is replaced: simplex.shx with no big font becomes simplex.shx plus
        // hztxt.shx. A style with both names is left without being upgraded to write.
        if (!fileName.isEmpty() && !bigFontFileName.isEmpty())
            return;
        if (fileName.isEmpty())
            fileName = OdString(kDefaultFont, CP_ANSI_1252);
        if (bigFontFileName.isEmpty())
            bigFontFileName = OdString(kDefaultBigFont, CP_ANSI_1252);
        style->upgradeOpen();
        style->setFileName(fileName);
        style->setBigFontFileName(bigFontFileName);
    });
    return true;
}
