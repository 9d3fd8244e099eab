#pragma once
// The consent screen: the user reads the studio's terms of use and privacy policy in
// the system's browser, then accepts. Accepting stores GamePrefsKeys::GDPR_Accepted = 1 and moves
// on to build scene number 1 (the start screen). A user who accepted before does not
// see the screen again: it moves on by itself when it opens, before its widgets show.
//
// The three operations are bound to the screen's buttons in content. The pages are
// the studio site's address (StudioSite) followed by "/terms" and "/privacy-policy",
// handed to the platform's browser launch, which runs no shell. When the launch
// fails (no browser, a blocked pop-up) one short line on the screen says so; the
// next launch that works takes it away.
#include <string_view>

#include "frontend/StudioSite.h"
#include "platform/Component.h"

namespace sf {

class GDPR : public Component {
    SF_COMPONENT(GDPR)
public:
    Asset<StudioSite> site;         // the studio's web site
    Ref<GameObject> _screen;        // the screen's widgets, hidden until consent is asked for
    Ref<GameObject> _launchFailed;  // the line saying a page could not be opened

    template <class V>
    void Visit(V& v) {
        v("site", site);
        v("_screen", _screen);
        v("_launchFailed", _launchFailed);
    }

    void ShowTerms();
    void ShowPolicy();
    void OnAccept();
    // Stores the consent and leaves for the next scene, once however often it is asked.
    void ApplyGdpr();

    void Awake() override;
    bool InvokeOperation(std::string_view op) override;

private:
    void MoveOn();
    void Open(const char* path);

    bool leaving_ = false;  // the next scene is on its way
};

}  // namespace sf
