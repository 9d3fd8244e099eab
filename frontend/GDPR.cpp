#include "frontend/GDPR.h"

#include "core/SceneNames.h"
#include "platform/Browser.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/SceneManager.h"

namespace sf {

SF_REGISTER_COMPONENT(GDPR)

namespace {
constexpr const char* kAcceptedKey = "GDPR_Accepted";
constexpr const char* kTermsPath = "/terms";
constexpr const char* kPolicyPath = "/privacy-policy";
}  // namespace

bool GDPR::InvokeOperation(std::string_view op) {
    return CallOperation<GDPR>(op, {{"ShowTerms", &GDPR::ShowTerms},
                                    {"ShowPolicy", &GDPR::ShowPolicy},
                                    {"OnAccept", &GDPR::OnAccept}});
}

void GDPR::Awake() {
    if (Prefs().GetInt(kAcceptedKey, 0) == 1) {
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
    Prefs().SetInt(kAcceptedKey, 1);
    MoveOn();
}

void GDPR::MoveOn() {
    leaving_ = true;
    Scenes().LoadScene(SceneNames::AfterConsent);
}

}  // namespace sf
