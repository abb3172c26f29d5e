#include "app/cli/mainimp.h"
#include "app/cli/IKorvelImp.h"

#include "app/cli/ImpConver.h"
#include "app/cli/ImpConverParam.h"
#include "app/cli/KvConversionRoute.h"
#include "app/cli/KvWriteTarget.h"
#include "app/engine/Korvel.h"
#include "app/engine/KorvelFileOperations.h"
#include "conversion/KvConversionReport.h"
#include "database/core/KcadErrorStatus.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/sutWriteFileParam.h"
#include "fileformat/KvFile7Z.h"
#include "fileformat/KvFileZip.h"
#include "foundation/KvKernel.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvStringA.h"
#include "foundation/KvT.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The line on standard error that names the output path of a conversion.
constexpr const char* kOutputLinePrefix = "kvconvert output: ";

// Standard output carries only the answer of the run, without a line end; it is complete when the
// process ends.
void writeOut(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The version text, the log folder and a line end.
void writeVersionBlock()
{
    writeOut(Kv::GetVersionString(false, false) + "\nlog_path:" + TabrekGetLogPath() + "\n");
}

void logFailure(const char* text, const std::string& path)
{
    Kv::writeLog(text, Kv::kLogError, KvLoss::kFailureMessages);
    Kv::writeLog(path.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
}

std::string fileName(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The plain conversion: the source read into the engine object and written as the target (a web
// drawing, a DWG or DXF file, or a PDF); the result code.
int plainConversion(const std::string& source, const std::string& output, int targetType, KvOcxObject* object)
{
    ImpConverParam* param = ImpConverParam::getInstance();
    // The compressor of a web drawing in the LZMA form is set up beside the read.
    if (targetType == KvT::kFileWeb && !KvFileZip::WritesSnappy())
        KvFile7Z::Warm(param->compression());
    // Each step has its report, which the engine's joins: the failure lines below count in its end
    // line.
    {
        KvConversionReport report("read", source);
        if (!Korvel::ReadFile(source.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true)) {
            logFailure("read file error", source);
            return 1;
        }
    }
    if (targetType == KvT::kFilePdf) {
        double width = 2048.0;
        double height = 2048.0;
        param->getPaperSize(width, height);
        KvConversionReport report("pdf", output);
        // The paper goes height first: the page comes out "width" wide and "height" high.
        if (Korvel::ExprotPdf(object, output.c_str(), height, width, nullptr, 0) == 0) {
            KvConversionReport::OperationFailed("");
            logFailure("write pdf file error", output);
            return 111;
        }
        return 0;
    }
    sutWriteFileParam write;
    write.compression = param->compression();
    KvConversionReport report("write", output);
    if (!Korvel::WriteFile(output.c_str(), object, &write, false, false)) {
        logFailure("write file error", output);
        return 2;
    }
    return 0;
}

// Chooses the conversion by the command and the types of source and target, runs it and answers
// its code. A target the request may not write fails with the road's write-failure code before
// anything is read or written.
int convert(const std::string& source, const std::string& output, KvOcxObject* object)
{
    ImpConverParam* param = ImpConverParam::getInstance();
    const int targetType = KvT::GetFileType(output, nullptr);
    const KvConversionRoute route = ChooseConversion(param->cmd(), KvT::GetFileType(source, nullptr), targetType);
    const std::string fault = KvWriteTarget::Fault(param->outName(), source, output);
    if (!fault.empty()) {
        KvWriteTarget::LogRefusal(fault, param->outName(), output);
        return ImpConver::WriteFailureCode(route, targetType);
    }
    ImpConver conver;
    switch (route) {
    case KvConversionRoute::kPrintWindow:
        conver.PrintToPdf(source, output, object);
        return conver.code();
    case KvConversionRoute::kCutWindow:
        conver.CupDwg(source, output, object);
        return conver.code();
    case KvConversionRoute::kDrawingToPdf:
        conver.DwgToPdf(source, output);
        return conver.code();
    case KvConversionRoute::kDrawingToDrawing:
        conver.DwgDxfInterconvert(source, output);
        return conver.code();
    case KvConversionRoute::kDrawingToSvg:
        conver.DwgToSvg(source, output);
        return conver.code();
    case KvConversionRoute::kPlain:
        break;
    }
    return plainConversion(source, output, targetType, object);
}

} // namespace

std::string TabrekGetLogPath()
{
    return KvT::GetTempPath() + "DiZodADA/";
}

void GetTheOutputFilePathParameters(std::string sourcePath, std::string exeFolder, std::string outPath,
    std::string outName, std::string& resolvedSource, std::string& resolvedOutput, const std::string& webExtension)
{
    const bool absolute = KvT::isAbsolutePath(sourcePath);
    // An unknown executable folder leaves a relative source relative instead of putting it at the root.
    resolvedSource = absolute || exeFolder.empty() ? sourcePath : exeFolder + "/" + sourcePath;

    // The default name of a relative source keeps its folder only when an output folder is given:
    // beside the source the folder is already in the output's folder.
    const std::string appended = "." + webExtension;
    std::string name = (absolute || outPath.empty() ? fileName(sourcePath) : sourcePath) + appended;
    if (!outName.empty()) {
        name = outName;
        if (name.find('.') == std::string::npos)
            name += appended;
    }

    if (!outPath.empty()) {
        resolvedOutput = outPath + "/" + name;
        return;
    }
    KvStringA folder;
    KvStringA baseName;
    KvStringA extension;
    Korvel::SplitPath(resolvedSource, folder, baseName, extension);
    // A source without any folder (relative, executable folder unknown): the output lies beside it.
    const bool hasFolder = resolvedSource.find_first_of("/\\") != std::string::npos;
    resolvedOutput = hasFolder ? folder + "/" + name : name;
}

int mainimp(int argc, char** argv)
{
    if (argc < 2) {
        writeVersionBlock();
        return 0;
    }
    // A shell may have split the JSON text at blanks: the pieces are joined again without them.
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr)
            text += argv[i];
    }
    ImpConverParam* param = ImpConverParam::getInstance();
    if (!param->Init(text.c_str())) {
        writeOut("{\"code\":5,\"message\":false}");
        Kv::writeLog("cmd param error", Kv::kLogError, KvLoss::kFailureMessages);
        return 0;
    }
    if (param->isPrintDebugInfo())
        writeVersionBlock();
    if (param->about()) {
        std::string exeFolder = Kv::GetDllPath();
        std::replace(exeFolder.begin(), exeFolder.end(), '\\', '/');
        KvStringA line;
        line.Format("{\"code\":%d,\"version\":\"%s\",\"logpath\":\"%s\",\"path\":\"%s\"}", 0,
            Kv::GetVersionString(false, false).c_str(), TabrekGetLogPath().c_str(), exeFolder.c_str());
        writeOut(line);
        return 0;
    }

    // Only a job that converts needs the engine (its class registries, kernel and kit): a command
    // answered from the parameters alone, like "about", starts none of it.
    if (!Korvel::IsKorvelStarted())
        Korvel::InitKorvel(new IKorvelImp());
    std::string title;
    KvOcxObject* object = Korvel::CreateKorvel(1700, 1200, title, nullptr, true, 0, 0, nullptr);
    std::string source;
    std::string output;
    GetTheOutputFilePathParameters(
        param->srcPath(), Kv::GetDllPath(), param->outPath(), param->outName(), source, output);
    // The resolved output path, for a caller that did not name it (./run.sh reports it from here).
    std::fprintf(stderr, "%s%s\n", kOutputLinePrefix, output.c_str());
    std::fflush(stderr);
    const int code = convert(source, output, object);

    KvStringA line;
    line.Format("{\"code\":%d,\"message\":\"%s\"}", code, code == 0 ? "true" : "false");
    writeOut(line);
    return 0;
}
