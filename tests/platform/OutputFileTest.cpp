// Files the user asked for (reports, pictures, statistics) are written whole or the
// failure is said: a full device, a folder in the way, a missing folder.
#include "platform/OutputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "TempFolder.h"
#include "platform/render/Image.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

TEST(OutputFile, AFailureIsSaidWithThePathNeverTakenForSuccess) {
    test::TempFolder dir;
    fs::create_directory(dir / "a-folder");
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/full", "/dev/full: cannot write: No space left on device"},
        {(dir / "a-folder").string(), (dir / "a-folder").string() + ": cannot write: it is a folder, not a file"},
        {(dir / "no-such" / "r.json").string(),
         (dir / "no-such" / "r.json").string() + ": cannot write: No such file or directory"},
    };
    for (const auto& [path, says] : cases) {
        std::string error;
        EXPECT_FALSE(WriteOutputFile(path, "{}\n", error)) << path;
        EXPECT_EQ(error, says);
    }
    EXPECT_FALSE(fs::exists(dir / "no-such"));
}

TEST(OutputFile, AFileIsWrittenWholeWithNothingLeftBeside) {
    test::TempFolder dir;
    const std::string path = (dir / "report.json").string();
    test::WriteBytes(path, "old");
    std::string error;
    ASSERT_TRUE(WriteOutputFile(path, "new text\n", error)) << error;
    EXPECT_EQ(test::ReadBytes(path), "new text\n");
    EXPECT_FALSE(fs::exists(path + ".partial"));
}

// The picture writer checked neither its writes nor its close: on a full device it
// said nothing and the run printed "wrote".
TEST(OutputFile, APictureToAFullDeviceIsRefused) {
    Image image(4, 4);
    try {
        image.WritePng("/dev/full");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "/dev/full: cannot write: No space left on device");
    }
}

}  // namespace
}  // namespace sf
