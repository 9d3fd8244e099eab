// slowfire: the game's program. See --help, or README.md.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Headless.h"
#include "app/Validate.h"
#include "app/Window.h"
#include "platform/Assets.h"

int main(int argc, char** argv) {
    using namespace sf::app;
    Options options;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "slowfire: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (!options.assetsRoot.empty()) sf::AssetDatabase::SetRoot(options.assetsRoot);
    if (options.validate) return RunValidate();
    if (options.autoplay && options.screenshotPath.empty()) return RunAutoplay(options);
    if (options.headless) return RunHeadless(options);
    return RunWindow(options);
}
