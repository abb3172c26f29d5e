/*
 * Runs the example system and host services against real files and checks what they answer, down
 * to the error codes. Streams are opened by access mode, sharing and disposition, and the file is
 * then read back through the C library, separately from the stream, so the end of a stream's scope
 * or a flush decides what is visible. A small helper turns thrown errors into result codes, which
 * lets one line check a call that must fail. The host tests cover font lookup, hooks for a
 * database layer and progress output on stderr.
 */
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/ExSystemServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdResultMessage.h"
#include "kit/runtime/OdRxObjectImpl.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// A scratch file in the working folder, removed at the end of the test.
class ScratchFile {
public:
    // The process id in the name keeps test programs running side by side apart. The remove clears
    // a leftover of the same name, so the file does not exist until a test writes it.
    explicit ScratchFile(const char* name)
        : m_path(std::string(name) + "." + std::to_string(getpid()))
    {
        std::remove(m_path.c_str());
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }
    OdString name() const { return OdString(m_path.c_str()); }
    // Opens the file anew, so it sees only bytes that have left a stream's buffer. A missing file
    // reads as empty text, the same as an empty file.
    std::string read() const
    {
        std::string data;
        if (std::FILE* f = std::fopen(m_path.c_str(), "rb")) {
            int c = 0;
            while ((c = std::fgetc(f)) != EOF)
                data += static_cast<char>(c);
            std::fclose(f);
        }
        return data;
    }
    void write(const std::string& data) const
    {
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }

private:
    std::string m_path;
};

// Answers eOk when nothing is thrown. Only OdError is caught, so another exception passes on and
// fails the test.
OdResult codeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const OdError& e) {
        return e.code();
    }
    return eOk;
}

} // namespace

TEST(SystemServices, CreateFileFollowsTheDisposition)
{
    OdStaticRxObject<ExSystemServices> services;
    ScratchFile file("services_create");
    file.write("old contents");

    // Create-always replaces the existing file.
    {
        // The block ends the stream before the file is read back below.
        OdStreamBufPtr stream = services.createFile(file.name(), Oda::FileAccessMode(Oda::kFileRead | Oda::kFileWrite),
            Oda::kShareDenyReadWrite, Oda::kCreateAlways);
        EXPECT_EQ(stream->length(), 0u);
        stream->putBytes("abcdef", 6);
        // From the end of the 6 bytes, -4 is offset 2, the 'c'. Reading it moves to offset 3,
        // where X then replaces 'd'.
        stream->seek(-4, OdDb::kSeekFromEnd);
        EXPECT_EQ(stream->getByte(), 'c');
        // C streams opened for update need a repositioning between a read and a write, so the
        // stream class has to see to it here.
        stream->putByte('X'); // a write right after a read
        stream->rewind();
        char head[4] = {};
        stream->getBytes(head, 3);
        EXPECT_EQ(std::string(head, 3), "abc");
        EXPECT_EQ(codeOf([&] { stream->getBytes(head, 4); }), eEndOfFile); // three bytes are left
    }
    EXPECT_EQ(file.read(), "abcXef");

    EXPECT_EQ(codeOf([&] { services.createFile(file.name(), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateNew); }),
        eFileExists);
    {
        OdStreamBufPtr stream = services.createFile(file.name(), Oda::kFileRead);
        EXPECT_EQ(stream->length(), 6u);
        // Offset 6 equals the length: the position is allowed, and isEof is true without a failed
        // read first.
        stream->seek(6, OdDb::kSeekFromStart);
        EXPECT_TRUE(stream->isEof());
        EXPECT_EQ(codeOf([&] { stream->getByte(); }), eEndOfFile);
        EXPECT_EQ(codeOf([&] { stream->putByte(1); }), eFileAccessErr);
    }
    {
        OdStreamBufPtr stream
            = services.createFile(file.name(), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kTruncateExisting);
        stream->putBytes("z", 1);
    }
    // Without the truncation the old tail would remain, as "zbcXef".
    EXPECT_EQ(file.read(), "z");
}

TEST(SystemServices, FlushPushesBufferedBytesToTheFile)
{
    OdStaticRxObject<ExSystemServices> services;
    ScratchFile file("services_flush");
    OdStreamBufPtr stream = services.createFile(file.name(), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
    stream->putBytes("buffered", 8);
    EXPECT_EQ(file.read(), ""); // still in the C library's buffer
    // The stream stays open, so the bytes arrive through flush and not through closing.
    stream->flush();
    EXPECT_EQ(file.read(), "buffered");
    // A stream opened for reading has nothing to push.
    OdStreamBufPtr reader = services.createFile(file.name(), Oda::kFileRead);
    EXPECT_NO_THROW(reader->flush());
}

TEST(SystemServices, MissingFilesAndFolders)
{
    OdStaticRxObject<ExSystemServices> services;
    ScratchFile missing("services_missing");
    EXPECT_FALSE(services.accessFile(missing.name(), Oda::kFileRead));
    EXPECT_FALSE(services.accessFile(L".", Oda::kFileRead)); // a folder is no file
    EXPECT_EQ(codeOf([&] { services.createFile(missing.name()); }), eFileNotFound);
    EXPECT_EQ(codeOf([&] { services.createFile(L"."); }), eCantOpenFile);
    // Create-always makes a file but no folder, so a missing parent folder is reported as a
    // missing file and not as a failure to open.
    EXPECT_EQ(codeOf([&] {
        services.createFile(L"no_such_folder/x.dwg", Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
    }),
        eFileNotFound);

    missing.write("x");
    EXPECT_TRUE(services.accessFile(missing.name(), Oda::kFileRead));
    EXPECT_TRUE(services.accessFile(missing.name(), Oda::kFileRead | Oda::kFileWrite));
}

TEST(SystemServices, MessagesAndErrorDescriptions)
{
    OdStaticRxObject<ExHostAppServices> host;
    EXPECT_EQ(host.formatMessage(0), OdString(L"No error"));
    EXPECT_EQ(host.getErrorDescription(3), OdString(L"Not implemented yet"));
    EXPECT_EQ(host.formatMessage(907), OdString(L"null object id(s) found"));
    // Code 908 has no text of its own: formatMessage makes one up from the number, while
    // odResultMessage below answers null.
    EXPECT_EQ(host.formatMessage(908), OdString(L"Unknown message (code: 908)"));
    // The text of one code, made alone, is the table's.
    for (unsigned code = 0; code < kOdResultMessageCount; ++code) {
        // The null check must come before the comparison, which reads the text behind the pointer.
        ASSERT_NE(odResultMessage(code), nullptr);
        ASSERT_EQ(odResultText(code), odResultMessage(code)) << code;
    }
    EXPECT_EQ(odResultText(5), "Invalid input");
    EXPECT_EQ(odResultText(600), "Reserved result code 600");
    EXPECT_STREQ(odResultMessage(1), "Make me proxy");
    EXPECT_STREQ(odResultMessage(2), "Invalid Drawing");
    EXPECT_EQ(odResultMessage(908), nullptr);

    EXPECT_EQ(OdError(eInvalidLayoutName).code(), 0xEC);
    EXPECT_EQ(OdError(eInvalidDrawing).description(), OdString(L"Invalid Drawing"));
    // An error made from text alone gets the general code eExtendedError and keeps the text as
    // given.
    const OdError text(OdString(L"OdDbOdDbHatchis not loaded"));
    EXPECT_EQ(text.code(), eExtendedError);
    EXPECT_EQ(text.description(), OdString(L"OdDbOdDbHatchis not loaded"));
}

TEST(HostServices, DefaultLookupsAndHooks)
{
    OdStaticRxObject<ExHostAppServices> host;
    ScratchFile font("services_font.shx");
    char folder[4096];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    const OdString absolute = OdString(folder) + L"/" + font.name();
    // Nothing has been written yet, so even the full path finds no file.
    EXPECT_TRUE(host.findFile(absolute).isEmpty());
    font.write("font");
    EXPECT_EQ(host.findFile(absolute, nullptr, OdDbBaseHostAppServices::kFontFile), absolute);
    // A name from a drawing is not looked for in the working folder, though a file there has it.
    EXPECT_TRUE(host.findFile(font.name(), nullptr, OdDbBaseHostAppServices::kFontFile).isEmpty());

    OdString path(L"unchanged");
    // A failed lookup must leave the output argument as it was.
    EXPECT_FALSE(host.ttfFileNameByDescriptor(OdTtfDescriptor(L"Arial", false, false, 0, 0), path));
    EXPECT_EQ(path, OdString(L"unchanged"));
    EXPECT_EQ(host.getSubstituteFont(L"missing.shx", kFontTypeShx), OdString(L"simplex.shx"));
    EXPECT_TRUE(host.getSubstituteFont(L"Missing Sans", kFontTypeTrueType).isEmpty());

    EXPECT_EQ(host.getMtMode(), 0);
    host.setMtMode(host.getMtMode() | OdDbHostAppServices::kMtLoading);
    EXPECT_EQ(host.getMtMode(), 1);
    host.setRecomputeDimBlocksRequired(false);
    EXPECT_FALSE(host.getRecomputeDimBlocksRequired());

    // Without a database layer the database hooks answer "not implemented".
    EXPECT_EQ(codeOf([&] { host.readFile(font.name()); }), eNotImplementedYet);
    EXPECT_EQ(codeOf([&] { host.createDatabase(true, OdDb::kEnglish); }), eNotImplementedYet);
    // Static, so the lambda can set it without a capture.
    static bool asked = false;
    OdDbHostAppServices::setCreateDatabaseFunc(
        [](OdDbHostAppServices&, bool, OdDb::MeasurementValue measurement) -> OdDbDatabasePtr {
            asked = measurement == OdDb::kMetric;
            return OdDbDatabasePtr();
        });
    EXPECT_TRUE(host.createDatabase(true, OdDb::kMetric).isNull());
    EXPECT_TRUE(asked);
    // The hook belongs to the class and not to this host, so leaving it set would reach later
    // tests.
    OdDbHostAppServices::setCreateDatabaseFunc(nullptr);
}

TEST(HostServices, ProgressIsSilentUntilOutputIsEnabled)
{
    OdStaticRxObject<ExHostAppServices> host;
    EXPECT_TRUE(host.isOutputDisabled());
    EXPECT_EQ(host.newProgressMeter(), static_cast<OdDbHostAppProgressMeter*>(&host));
    testing::internal::CaptureStderr();
    // Five steps against a limit of 4 also go one past the end while output is off.
    host.start(L"reading");
    host.setLimit(4);
    for (int i = 0; i < 5; ++i)
        host.meterProgress();
    host.stop();
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());

    host.disableOutput(false);
    testing::internal::CaptureStderr();
    host.start(L"reading");
    // With a limit of 2 a step is worth one half, so the two calls report 50% and 100%.
    host.setLimit(2);
    host.meterProgress();
    host.meterProgress();
    host.stop();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "reading\n50%\n100%\n");
}
