#pragma once

#include "database/text/KvShxFile.h"
#include "foundation/KvFileMem.h"
#include "tools/fixtures/ShxFixtures.h"

#include <memory>
#include <string>
#include <vector>

// A font read from the bytes under the file name; opened tells whether OpenImp succeeded.
struct OpenedShxFont {
    std::unique_ptr<KvShxFile> font;
    bool opened = false;
};

inline OpenedShxFont openShxFont(const ShxFixtures::Bytes& bytes, const std::string& name)
{
    OpenedShxFont result { std::make_unique<KvShxFile>(0), false };
    auto* file = new KvFileMem();
    file->InitData(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    result.opened = result.font->OpenImp(file, KvStringA("/fonts/" + name));
    return result;
}

// The strokes of a list, head first.
inline std::vector<std::vector<TbGePoint2d>> strokesOf(const KvShxFile::stuShxPline* list)
{
    std::vector<std::vector<TbGePoint2d>> strokes;
    for (const KvShxFile::stuShxPline* stroke = list; stroke; stroke = stroke->next) {
        std::vector<TbGePoint2d> points;
        for (int i = 0; i < stroke->count; ++i)
            points.push_back(stroke->point(i));
        strokes.push_back(points);
    }
    return strokes;
}
