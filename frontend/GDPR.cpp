#include "frontend/GDPR.h"

#include "core/PlayerPrefsHelper.h"
#include "core/SceneNames.h"
#include "platform/Browser.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

namespace sf {

SF_REGISTER_COMPONENT(GDPR)

namespace {
constexpr const char* kTermsPath = "/terms";
constexpr const char* kPolicyPath = "/privacy-policy";
}  // namespace

bool GDPR::InvokeOperation(std::string_view op) {
    return CallOperation<GDPR>(
        op, {{"ShowTerms", &GDPR::ShowTerms}, {"ShowPolicy", &GDPR::ShowPolicy}, {"OnAccept", &GDPR::OnAccept}});
}

void GDPR::Awake() {
    if (PlayerPrefsHelper::ReadInt(GamePrefsKeys::GDPR_Accepted) == 1) {
        MoveOn();
        return;
    }
    if (_screen) _screen->SetActive(true);
}

void GDPR::ShowTerms() {
    Log::Write("Show Terms");
    Open(kTermsPath);
}

void GDPR::ShowPolicy() {
    Log::Write("Show Policy");
    Open(kPolicyPath);
}

// The screen stays whatever the browser does; only a launch that did not start is
// told, since the player would otherwise wait for a page that never comes.
void GDPR::Open(const char* path) {
    if (!site) throw MissingReferenceError("GDPR has no studio site");
    const bool opened = OpenUrl(site->baseAddress + path);
    if (_launchFailed) _launchFailed->SetActive(!opened);
}

void GDPR::OnAccept() { ApplyGdpr(); }

void GDPR::ApplyGdpr() {
    if (leaving_) return;
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::GDPR_Accepted, 1);
    MoveOn();
}

void GDPR::MoveOn() {
    leaving_ = true;
    Scenes().LoadScene(SceneNames::AfterConsent);
}

}  // namespace sf
