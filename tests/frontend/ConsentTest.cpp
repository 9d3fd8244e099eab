// The consent screen: accepting records the consent and opens the start screen; the
// two pages open in the browser at the studio's address and record nothing; a base
// address that is not a bare https address refuses to load.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "frontend/GDPR.h"
#include "frontend/SceneFlow.h"
#include "frontend/StudioSite.h"
#include "platform/Browser.h"
#include "platform/PrefsStore.h"
#include "platform/TempFolder.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Drives the consent screen through its widgets and checks the stored consent, the active scene,
// the addresses handed to the browser and the check on the configured base address. Scene changes
// asked for by a tap take effect when the engine steps, so tests step before they look at the
// active scene. The page tests replace the browser with a script that leaves one file per address,
// which Pages waits for and reads. The address tests use the asset database alone, pointing it at
// a temporary root and then back at the real one.
class Consent : public test::SceneFlow {};

struct AcceptCase {
    const char* name;
    std::optional<int> stored;  // "GDPR_Accepted" before the screen opens; none: absent
};

class ConsentAccept : public Consent, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(ConsentAccept, StoresOneAndOpensTheStartScreen) {
    const AcceptCase c = GetParam();
    // An empty optional leaves the key unwritten, which is a different start from a stored 0.
    if (c.stored) prefs().SetInt("GDPR_Accepted", *c.stored);
    Open("Consent");
    // A stored 7 must still show the screen: being non-zero does not make it an accepted consent.
    ASSERT_EQ(Active(), "Consent") << "only an accepted consent skips the screen";
    TapWidget("Canvas/Accept");
    engine().Step();
    EXPECT_EQ(prefs().GetInt("GDPR_Accepted", -1), 1);
    EXPECT_EQ(Active(), "StartScreen");
}

INSTANTIATE_TEST_SUITE_P(Stored, ConsentAccept,
                         ::testing::Values(AcceptCase{"absent", std::nullopt}, AcceptCase{"zero", 0},
                                           AcceptCase{"seven", 7}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Consent, TwoAcceptsInOneFrameLoadTheStartScreenOnce) {
    Open("Consent");
    GDPR* gdpr = engine().scene().FindObjectOfType<GDPR>();
    ASSERT_NE(gdpr, nullptr);
    gdpr->OnAccept();
    // Called again before any step, while the consent scene is still the active one.
    gdpr->OnAccept();
    // More than one frame, so that a second load still waiting would have time to run and show up
    // in the log count.
    engine().Step(3);
    EXPECT_EQ(Active(), "StartScreen");
    EXPECT_EQ(Log::Count("scene 'StartScreen' loaded"), 1);
}

TEST_F(Consent, AUserWhoAcceptedBeforeGoesStraightToTheStartScreen) {
    prefs().SetInt("GDPR_Accepted", 1);
    ASSERT_TRUE(Scenes().LoadSceneNow("Consent"));
    // Checked before the first step, so the canvas is already off when the scene has just loaded.
    EXPECT_FALSE(Object("Canvas").activeSelf()) << "the screen never shows";
    engine().Step();
    EXPECT_EQ(Active(), "StartScreen");
}

// A stand-in browser that writes each address it is given to a file of its own.
class ConsentPages : public Consent {
protected:
    void SetUp() override {
        Consent::SetUp();
        const fs::path script = folder / "browser.sh";
        // The address is written to a temporary name and then renamed, so a finished "page." file
        // always holds the whole address. The shell replaces $$ with its process number, which
        // keeps two launches from writing to the same file; it stands outside the single quotes
        // because it would not be expanded inside them.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (folder / "page").string() << "'.tmp.$$ && mv '"
                              << (folder / "page").string() << "'.tmp.$$ '" << (folder / "page").string() << "'.$$\n";
        // The script needs the execute permission before it can be started as a program.
        fs::permissions(script, fs::perms::owner_all);
        Browser::SetLauncher(script.string());
    }
    void TearDown() override {
        // The launcher is set on the class, not on this fixture, so it would otherwise carry over
        // into later tests.
        Browser::SetLauncher("xdg-open");
        Consent::TearDown();
    }
    // The addresses opened so far (waits a little for the launcher to write them).
    std::vector<std::string> Pages(size_t expected) const {
        std::vector<std::string> pages;
        // Gives up after 200 tries of 10 ms, about two seconds, and then returns whatever has been
        // found.
        for (int tries = 0; tries < 200 && pages.size() < expected; ++tries) {
            // Each pass lists the whole folder again, so keeping earlier results would count a
            // page twice.
            pages.clear();
            for (const auto& entry : fs::directory_iterator(folder.Path())) {
                const std::string name = entry.path().filename().string();
                // Skips the script itself and files that are not yet renamed.
                if (!name.starts_with("page.") || name.find(".tmp.") != std::string::npos) continue;
                std::ifstream in(entry.path());
                pages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            if (pages.size() < expected) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Neither the folder listing nor the two launches have a fixed order. Sorting by length
        // gives one: "/terms" is shorter than "/privacy-policy" after the same base address.
        std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
        return pages;
    }
    test::TempFolder folder;
};

TEST_F(ConsentPages, TermsAndPolicyOpenTheStudioPagesAndRecordNoConsent) {
    Open("Consent");
    TapWidget("Canvas/Terms");
    TapWidget("Canvas/Policy");
    engine().Step();
    const auto site = AssetDatabase::LoadOrThrow<StudioSite>("config/studio_site.json");
    const std::vector<std::string> pages = Pages(2);
    // Stops the test here if a page is missing, since the lines below index both entries.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], site->baseAddress + "/terms");
    EXPECT_EQ(pages[1], site->baseAddress + "/privacy-policy");
    EXPECT_TRUE(Log::Contains("Show Terms"));
    EXPECT_TRUE(Log::Contains("Show Policy"));
    EXPECT_FALSE(prefs().HasKey("GDPR_Accepted"));
    EXPECT_EQ(Active(), "Consent");
}

struct AddressCase {
    const char* address;
    bool accepted;
};

class StudioAddress : public ::testing::TestWithParam<AddressCase> {};

// The setting is read from a file like the shipped one; a refused address fails the
// load, naming the file and the field.
TEST_P(StudioAddress, LoadsOnlyABareHttpsAddress) {
    const AddressCase c = GetParam();
    test::TempFolder root;
    fs::create_directories(root / "config");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(root / "config/site.json") << R"({"type": "StudioSite", "baseAddress": ")" << c.address << R"("})";
    AssetDatabase::SetRoot(root.Path().string());
    // Every case uses the same path, so an asset cached from an earlier case could be returned in
    // place of this file.
    AssetDatabase::ClearCache();
    std::string refusal;
    try {
        AssetDatabase::LoadOrThrow<StudioSite>("config/site.json");
    } catch (const std::exception& e) {
        refusal = e.what();
    }
    // The root and the cache are shared by all tests, so they are put back before the expectations
    // are checked.
    AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
    AssetDatabase::ClearCache();
    if (c.accepted) {
        EXPECT_EQ(refusal, "") << c.address;
    } else {
        // The message must point to both file and field; an address wrongly accepted leaves the
        // text empty and fails here too.
        EXPECT_NE(refusal.find("config/site.json: /baseAddress"), std::string::npos) << c.address << ": " << refusal;
    }
}

// Pages are made by appending "/terms" or "/privacy-policy" to the address, so even a single
// trailing slash is refused. A port is fine (8443) as long as it is within 65535, which 99999 is
// not. Cases are named by index because test names cannot hold the punctuation found in addresses.
INSTANTIATE_TEST_SUITE_P(
    Addresses, StudioAddress,
    ::testing::Values(AddressCase{"https://www.slowfire.example", true}, AddressCase{"https://a-b.example:8443", true},
                      AddressCase{"http://www.slowfire.example", false},
                      AddressCase{"https://www.slowfire.example/", false},
                      AddressCase{"https://www.slowfire.example/terms", false},
                      AddressCase{"https://user@slowfire.example", false},
                      AddressCase{"https://slowfire.example?x=1", false}, AddressCase{"https://", false},
                      AddressCase{"https://slowfire..example", false},
                      AddressCase{"https://slowfire.example:99999", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"https://slow fire.example", false}, AddressCase{"", false}),
    [](const auto& tested) { return "case" + std::to_string(tested.index); });

}  // namespace
}  // namespace sf
