// Writes every SHX font fixture of the font tests into the folder given, as seeds of the shxfont fuzzer.
// A fixture opened under a name the fuzzer chooses by its first byte (txt.shx, gbcbig.shx,
// ltypeshp.shx) is written with that byte in front; the others are written as they are.
#include "tools/fixtures/ShxFixtures.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvshxseeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The fuzzer's names by first byte.
    const std::string names[] = { "f.shx", "ltypeshp.shx", "gbcbig.shx", "txt.shx", "tssdeng.shx" };
    for (const ShxFixtures::Named& fixture : ShxFixtures::All()) {
        ShxFixtures::Bytes bytes = fixture.bytes;
        for (size_t selector = 1; selector < std::size(names); ++selector) {
            if (names[selector] == fixture.name)
                bytes.insert(bytes.begin(), uint8_t(selector));
        }
        if (!KvShxWriter::WriteFile((folder / fixture.name).string(), bytes)) {
            std::fprintf(stderr, "kvshxseeds: cannot write %s\n", (folder / fixture.name).string().c_str());
            return 1;
        }
    }
    return 0;
}
