#include "frontend/GDPR.h"

#include "core/SceneNames.h"
#include "platform/Browser.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "flow/PlayerPrefsHelper.h"
#include "platform/SceneManager.h"

namespace sf {

SF_REGISTER_COMPONENT(GDPR)

namespace {
constexpr const char* kTermsPath = "/terms";
constexpr const char* kPolicyPath = "/privacy-policy";
}  // namespace

bool GDPR::InvokeOperation(std::string_view op) {
    return CallOperation<GDPR>(op, {{"ShowTerms", &GDPR::ShowTerms},
                                    {"ShowPolicy", &GDPR::ShowPolicy},
                                    {"OnAccept", &GDPR::OnAccept}});
}

void GDPR::Awake() {
    if (PlayerPrefsHelper::ReadInt(GamePrefsKeys::GDPR_Accepted) == 1) {
        MoveOn();
        return;
    }
    if (_screen) _screen->SetActive(true);
}

// Whether the browser came up is not the screen's business: it stays either way.
void GDPR::ShowTerms() {
    Log::Write("Show Terms");
    if (!site) throw MissingReferenceError("GDPR has no studio site");
    OpenUrl(site->baseAddress + kTermsPath);
}

void GDPR::ShowPolicy() {
    Log::Write("Show Policy");
    if (!site) throw MissingReferenceError("GDPR has no studio site");
    OpenUrl(site->baseAddress + kPolicyPath);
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
