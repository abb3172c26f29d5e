// Converts drawings into plain web drawings (the inner stream written without compression), as
// seeds of the fuzzer of the web drawing's stream reader: kvwebseeds FOLDER DRAWING... writes
// FOLDER/<drawing's file name>.kvweb for each drawing. A drawing that does not convert is named on
// standard error and skipped; the status is 1 when none converted.
#include "app/cli/IKorvelImp.h"
#include "app/engine/Korvel.h"
#include "database/core/KcadErrorStatus.h"
#include "database/core/sutWriteFileParam.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kvwebseeds FOLDER DRAWING...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Korvel::InitKorvel(new IKorvelImp());
    std::string title;
    KvOcxObject* object = Korvel::CreateKorvel(1700, 1200, title, nullptr, true, 0, 0, nullptr);
    int written = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string output = (folder / (std::filesystem::path(argv[i]).filename().string() + ".kvweb")).string();
        sutWriteFileParam plain;
        plain.compression = 0;
        if (Korvel::ReadFile(argv[i], object, Kcad::kReadContentStandard, false, nullptr, false, true)
            && Korvel::WriteFile(output.c_str(), object, &plain, false, false))
            ++written;
        else
            std::fprintf(stderr, "kvwebseeds: %s not converted\n", argv[i]);
    }
    Korvel::UnInitKorvel();
    return written > 0 ? 0 : 1;
}
