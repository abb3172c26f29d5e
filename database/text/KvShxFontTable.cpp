#include "database/text/KvShxFontTable.h"

namespace {

constexpr double kUnset = KvShxFontTable::kUnset;

// Code pages: 38 "ansi_932", 39 "ansi_936", 40 "ansi_949", 41 "ansi_950".
constexpr KvShxFontTable::Row kRows[] = {
    { "gbcbig.shx", 92.0, 134.0, 0.95, 39 },
    { "gbcbig0.shx", 96.5, 128.5, 0.9, 0 },
    { "dazuror.shx", 9.0, 19.962, 0.4, 0 },
    { "wlc-c.shx", 96.0, 130.0, kUnset, 0 },
    { "txt.shx", kUnset, kUnset, 1.0, 0 },
    { "hztxt.shx", kUnset, kUnset, 0.5, 39 },
    { "@extfont2.shx", kUnset, kUnset, kUnset, 38 },
    { "bigfont.shx", kUnset, kUnset, kUnset, 38 },
    { "extfont.shx", kUnset, kUnset, kUnset, 38 },
    { "extfont2.shx", kUnset, kUnset, kUnset, 38 },
    { "chineset.shx", kUnset, kUnset, kUnset, 41 },
    { "whgdtxt.shx", kUnset, kUnset, kUnset, 40 },
    { "whgtxt.shx", kUnset, kUnset, kUnset, 40 },
    { "whtgtxt.shx", kUnset, kUnset, kUnset, 40 },
    { "whtmtxt.shx", kUnset, kUnset, kUnset, 40 },
};

const KvShxFontTable::Row* find(const KvStringA& name)
{
    for (const KvShxFontTable::Row& row : kRows) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

bool value(const KvStringA& name, double KvShxFontTable::Row::*field, double& out)
{
    const KvShxFontTable::Row* row = find(name);
    if (!row || row->*field == kUnset)
        return false;
    out = row->*field;
    return true;
}

} // namespace

std::span<const KvShxFontTable::Row> KvShxFontTable::Rows()
{
    return kRows;
}

bool KvShxFontTable::Height(const KvStringA& name, double& height)
{
    return value(name, &Row::height, height);
}

bool KvShxFontTable::FixedAdvance(const KvStringA& name, double& advance)
{
    return value(name, &Row::fixedAdvance, advance);
}

bool KvShxFontTable::SpaceWidth(const KvStringA& name, double& width)
{
    return value(name, &Row::spaceWidth, width);
}

int KvShxFontTable::CodePage(const KvStringA& name)
{
    const Row* row = find(name);
    return row ? row->codePage : 0;
}
