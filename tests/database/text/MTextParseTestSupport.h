#pragma once

#include "../entities/EntityTestSupport.h"

#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "database/text/CMtextParse.h"
#include "database/text/TbDbMText.h"

#include <memory>
#include <string>
#include <vector>

namespace mtexttest {

// A text style record added to the database: its id.
inline TbDbObjectId addTextStyle(TbDbDatabase& db, const char* name, const char* file, const char* bigFont = nullptr,
    const char* typeface = nullptr, double widthFactor = 1.0, double oblique = 0.0, double height = 0.0,
    bool vertical = false)
{
    TbDbTextStyleTable* table = nullptr;
    EXPECT_EQ(db.getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
    auto* style = new TbDbTextStyleTableRecord();
    style->setName(name);
    if (file != nullptr)
        style->setFileName(file);
    if (bigFont != nullptr)
        style->setBigFontFileName(bigFont);
    if (typeface != nullptr)
        style->setFont(typeface, false, false, 0, 0);
    style->setXScale(widthFactor);
    style->setObliquingAngle(oblique);
    style->setTextSize(height);
    style->setIsVertical(vertical);
    TbDbObjectId id;
    EXPECT_EQ(table->add(id, style), Kcad::eOk);
    style->close();
    table->close();
    return id;
}

// The result of one parse.
struct Parsed {
    int result = 0;
    std::vector<KvNewText::CMtextFragment> fragments;
    std::vector<KvNewText::CMtextParagraphStyle> styles;
    std::vector<KvNewText::CMtextParagraph> paragraphs;

    std::vector<std::wstring> texts() const
    {
        std::vector<std::wstring> out;
        for (const KvNewText::CMtextFragment& f : fragments)
            out.push_back(f.text);
        return out;
    }
    std::vector<int> kinds() const
    {
        std::vector<int> out;
        for (const KvNewText::CMtextFragment& f : fragments)
            out.push_back(f.kind);
        return out;
    }
};

inline Parsed parse(TbDbMText& text, int codePage = 39)
{
    Parsed out;
    out.result = KvNewText::gr_mtextparse(out.fragments, out.styles, out.paragraphs, &text, codePage);
    return out;
}

// Parses contents in a text outside any database, at height 2.5.
inline Parsed parse(const std::string& contents, int codePage = 39)
{
    TbDbMText text;
    text.setTextHeight(2.5);
    text.setContents(contents.c_str());
    return parse(text, codePage);
}

} // namespace mtexttest
