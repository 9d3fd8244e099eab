// slowfire: the game's program. See --help, or README.md.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Headless.h"
#include "app/Validate.h"
#include "app/Window.h"
#include "platform/Assets.h"

// Turns the arguments, without the program name, into Options and hands control to the runner that
// the mode selects, whose result becomes the exit status. Bad arguments or a rejected assets
// folder put a message on stderr and give 2, while a help request prints the usage and gives 0
// before the mode is looked at.
int main(int argc, char** argv) {
    using namespace sf::app;
    Options options;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "slowfire: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    switch (options.mode) {
        case RunMode::Validate:
            if (!options.assetsRoot.empty()) {
                if (!GameSession::CheckAssetsFolder(options.assetsRoot, error)) {
                    std::fprintf(stderr, "slowfire: %s\n", error.c_str());
                    return 2;
                }
                sf::AssetDatabase::SetRootNamed(options.assetsRoot);
            }
            return RunValidate();
        // Autoplay that must also deliver a screenshot goes through RunWindow, which does the
        // drawing.
        case RunMode::Autoplay: return options.screenshotPath.empty() ? RunAutoplay(options) : RunWindow(options);
        case RunMode::Headless: return RunHeadless(options);
        case RunMode::Window:
        case RunMode::Screenshot: return RunWindow(options);
    }
    return 2;
}
