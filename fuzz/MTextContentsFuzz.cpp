// The multiline text parser on any contents: the input bytes are the contents of a text in the drawing
// code page 39 and then in UTF-8 (45), parsed into runs, paragraph styles and paragraphs. Every run must
// name a paragraph of the list and every paragraph a paragraph style; nothing else (a crash, a sanitizer
// report, a leak, an exception, a timeout) is allowed.
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/text/CMtextParse.h"
#include "database/text/TbDbMText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = (Kv::InitArx(), true);
    (void)started;
    // A new drawing has the text style "Standard", which gives the starting format.
    static TbDbDatabase* database = new TbDbDatabase();
    const std::string contents(reinterpret_cast<const char*>(data), size);
    TbDbMText text;
    text.setTextStyle(database->textstyle());
    text.setTextHeight(2.5);
    text.setContents(contents.c_str());
    for (const int codePage : { 39, 45 }) {
        std::vector<KvNewText::CMtextFragment> fragments;
        std::vector<KvNewText::CMtextParagraphStyle> styles;
        std::vector<KvNewText::CMtextParagraph> paragraphs;
        const int result = KvNewText::gr_mtextparse(fragments, styles, paragraphs, &text, codePage);
        if ((result != 0) != !fragments.empty())
            std::abort();
        for (const KvNewText::CMtextFragment& fragment : fragments) {
            if (fragment.paragraph < 0 || static_cast<size_t>(fragment.paragraph) >= paragraphs.size())
                std::abort();
        }
        for (const KvNewText::CMtextParagraph& paragraph : paragraphs) {
            if (paragraph.styleIndex < 0 || static_cast<size_t>(paragraph.styleIndex) >= styles.size())
                std::abort();
        }
    }
    return 0;
}
